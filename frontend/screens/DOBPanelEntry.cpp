/*
 * Turns a typed year into one pass or fail. HandleSubmitDOB parses the text, compares the age with
 * the limits and ends in handleSuccess or handleFail, which lock the panel, report the result and
 * raise the event. From Start until it is disabled, the panel also replaces the current screen
 * name.
 */
#include "frontend/screens/DOBPanelEntry.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "gameplay/GameManager.h"

void DOBPanelEntry::Start() {
    _storedScreen = GameManager::CurrentActiveScreen;
    GameManager::CurrentActiveScreen = "Parental_Gate";
}

void DOBPanelEntry::OnDisable() {
    // Only a panel that took the name over gives it back.
    if (_storedScreen) GameManager::CurrentActiveScreen = *_storedScreen;
}

int DOBPanelEntry::CurrentYear() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

std::optional<int> DOBPanelEntry::ParseYear(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // from_chars takes a minus but not a plus, so a plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "1990x" stops at the x and gives none, as does a number
    // too large for int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void DOBPanelEntry::HandleSubmitDOB() {
    // One outcome per panel: a second submit (a double tap) cannot pass it again.
    if (_decided) return;
    const std::string text = DOBInput ? DOBInput->text() : std::string();
    if (text.empty()) {
        handleFail();
        return;
    }
    const std::optional<int> year = ParseYear(text);
    // Text that is no number decides nothing, so the user can correct it; an empty field has
    // already failed.
    if (!year) return;
    // Wide arithmetic: no year the field can hold overflows the age.
    const long long age = static_cast<long long>(CurrentYear()) - *year;
    // Whole years only, birthdays ignored: with the default limits in 2020, 2002 gives 18 and
    // passes, 2003 gives 17 and fails.
    if (age >= minAge && age <= maxAge)
        handleSuccess();
    else
        handleFail();
}

void DOBPanelEntry::handleSuccess() {
    _decided = true;
    GameManager::TrackEvent("parental_gate", "Parental_Gate", "Success");
    OnSuccess.Raise();
}

void DOBPanelEntry::handleFail() {
    _decided = true;
    GameManager::TrackEvent("parental_gate", "Parental_Gate", "Fail");
    OnFail.Raise();
}

/*
 * Converts between UTC times in whole seconds and a fixed 19-character text. Formatting and
 * parsing mirror each other, and text that fails a check becomes the earliest time, so a caller
 * gets a usable value instead of an error.
 */
#include "monetisation/StoredDate.h"

#include <cstdio>
#include <optional>

namespace Orvex::MonetisationManager {
namespace chr = std::chrono;
namespace {

// Has no bounds check, so the caller must check the length first. A sign or blank gives nullopt;
// "07" gives 0, then 0 * 10 + 7 = 7.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

StoredTime SystemMonetisationClock::UtcNow() const {
    return chr::floor<chr::seconds>(chr::system_clock::now());
}

StoredTime EarliestStoredTime() {
    return chr::sys_days{chr::year{1} / chr::January / 1};
}

std::string FormatStoredDate(StoredTime time) {
    // Rounding down keeps times before 1970 on the right day: one second before the epoch is
    // 31/12/1969 with 23:59:59 left over.
    const chr::sys_days day = chr::floor<chr::days>(time);
    const chr::year_month_day ymd{day};
    const chr::hh_mm_ss hms{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return text;
}

StoredTime ParseStoredDate(std::string_view text) {
    // dd/MM/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return EarliestStoredTime();
    const auto d = Digits(text, 0, 2), mo = Digits(text, 3, 2), y = Digits(text, 6, 4);
    const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (!d || !mo || !y || !h || !mi || !s || *y < 1 || *h > 23 || *mi > 59 || *s > 59) return EarliestStoredTime();
    const chr::year_month_day ymd{chr::year{*y}, chr::month{static_cast<unsigned>(*mo)},
                                  chr::day{static_cast<unsigned>(*d)}};
    // Catches bad days and months, leap years included: 29/02/2024 passes, 29/02/2025 does not.
    if (!ymd.ok()) return EarliestStoredTime();
    return chr::sys_days{ymd} + chr::hours{*h} + chr::minutes{*mi} + chr::seconds{*s};
}

long long SecondsBetween(StoredTime from, StoredTime to) {
    return (to - from).count();
}

} // namespace Orvex::MonetisationManager

/*
 * Keeps settings as a JSON object in memory, backed by one file. The constructor loads the file,
 * getters read only the memory, and a change goes to memory first and then writes the whole store
 * through Save. Load sets `unreadable_` when the file holds something that could be neither read
 * nor kept aside; Save then refuses for the life of the object, while getters and setters go on
 * working in memory.
 */
#include "engine/platform/Preferences.h"
#include "engine/core/Json.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <cmath>
#include <limits>
#include <system_error>

namespace engine::platform {
namespace fs = std::filesystem;

Preferences::Preferences(fs::path file) : file_(std::move(file)) { Load(); }

void Preferences::Load() {
    values_ = nlohmann::json::object();
    unreadable_ = false;
    std::error_code ec;
    // Comes before the existence check and the read, so the file is looked at only once the
    // background writer has been waited for.
    BackgroundFileWriter::WaitFor(file_);
    // No file means an empty store that may be saved, unlike a file that exists but cannot be
    // read.
    if (!fs::exists(file_, ec)) return;
    auto text = ReadFile(file_);
    if (!text) {
        // It may hold the player's settings: never written over this run.
        unreadable_ = true;
        Log::Error("Preferences: could not read " + file_.string() + "; using defaults, not saved over it");
        return;
    }
    nlohmann::json parsed = ParseJson(*text);
    if (parsed.is_discarded()) {
        KeepCorruptFileAside("is not valid JSON");
        return;
    }
    if (!parsed.is_object()) {
        KeepCorruptFileAside("does not hold a JSON object");
        return;
    }
    // Values of other kinds are dropped one by one; the rest of the store survives.
    std::string dropped;
    // For {"a": 1, "b": true} the store gets "a", and "b" is listed as dropped. The 200-byte limit
    // only shortens the log line: the first dropped key is always listed, so the copy below is
    // still made.
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number() || v.is_string()) values_[it.key()] = v;
        else if (dropped.size() < 200) dropped += (dropped.empty() ? "\"" : ", \"") + it.key() + "\"";
    }
    // The next save leaves the dropped values out: the file as it was is kept first.
    if (!dropped.empty()) {
        if (std::optional<fs::path> copy = KeepCopyAside(file_, *text, ".corrupt", ".")) {
            Log::Error("Preferences: " + dropped + " in " + file_.string() +
                       " held no int, float or string and were dropped; the original is kept as " +
                       copy->string());
        } else {
            // The good values stay loaded; only saving stops.
            unreadable_ = true;
            Log::Error("Preferences: " + file_.string() + " could not be kept aside; not saved over it");
        }
    }
}

// Runs while `values_` is still empty, so every getter returns its fallback. After a successful
// move the next Save creates a new file at the old path.
void Preferences::KeepCorruptFileAside(const std::string& reason) {
    // A fresh name every time (".corrupt", ".corrupt.1", ...): no earlier copy is replaced.
    if (std::optional<fs::path> backup = MoveAside(file_, ".corrupt", ".")) {
        Log::Error("Preferences: " + file_.string() + " " + reason + "; kept as " + backup->string() +
                   "; using defaults");
    } else {
        unreadable_ = true;
        Log::Error("Preferences: " + file_.string() + " " + reason +
                   " and could not be kept aside; using defaults, not saved over it");
    }
}

// The JSON library keeps parsed non-negative integers as unsigned and negative ones as signed, so
// each kind has its own range check. A stored 3000000000 gives the fallback instead of wrapping.
int Preferences::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return fallback;
    if (it->is_number_unsigned()) {
        auto u = it->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? fallback : static_cast<int>(u);
    }
    auto i = it->get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(i);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    // A stored integer 3 gives the fallback. SetFloat's 3.0 is written with its decimal point and
    // so is still a float after a reload.
    if (it == values_.end() || !it->is_number_float()) return fallback;
    return static_cast<float>(it->get<double>());
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::string(fallback);
    return it->get<std::string>();
}

// True for a value of whatever kind, so a getter of another type may still return its fallback.
bool Preferences::HasKey(std::string_view key) const { return values_.contains(key); }

void Preferences::SetInt(std::string_view key, int value) {
    // Replaces an earlier value even of another type. If the save fails, the new value still holds
    // in memory.
    values_[std::string(key)] = value;
    Save();
}

void Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; such a value would make the file unreadable.
    if (!std::isfinite(value)) {
        Log::Warning("Preferences: float for \"" + std::string(key) + "\" is not finite; not stored");
        return;
    }
    values_[std::string(key)] = static_cast<double>(value);
    Save();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    Save();
}

void Preferences::DeleteKey(std::string_view key) {
    // Deleting a key that is not there writes nothing.
    if (values_.erase(std::string(key)) > 0) Save();
}

void Preferences::DeleteAll() {
    values_ = nlohmann::json::object();
    Save();
}

bool Preferences::Save() {
    if (unreadable_) return false;
    // Invalid UTF-8 in a string is replaced rather than failing the whole write.
    std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    return SaveFileAtomic(file_, std::move(text));
}

} // namespace engine::platform

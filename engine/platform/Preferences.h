#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::platform {

// The key-value preferences store: int, float and string values by key, kept as one JSON
// object in a file. Every change is written at once, atomically, so a crash keeps either
// the old or the new file. A file that cannot be parsed is logged, moved aside as a backup
// ("<file>.corrupt", numbered when taken) and the store starts empty. Main thread only.
class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";

    // Reads `file` now (a missing file is an empty store).
    explicit Preferences(std::filesystem::path file);
    virtual ~Preferences() = default;

    // A value stored under another type reads as the default.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store again (changes are already written); false when the write failed.
    bool Save();

    const std::filesystem::path& File() const { return file_; }

private:
    void Load();
    void KeepCorruptFileAside(const std::string& reason);

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool unreadable_ = false;   // the file exists but could not be read: never saved over
};

} // namespace engine::platform

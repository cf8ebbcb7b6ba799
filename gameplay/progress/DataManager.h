#pragma once
#include "gameplay/progress/LevelDataCollection.h"
#include "gameplay/progress/ProgressFormat.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Owns the run's one progress collection. Reads the progress file on first use and
// writes the whole file again after every change: at once outside a frame, on the writer
// thread when saved during a frame (flushed on quit, on going to the background and when
// the World ends). Main thread only.
class DataManager final {
public:
    static constexpr const char* FILE_NAME = "leveldatacollection.json";

    DataManager() = delete;

    // The cached collection; the first use reads the file. The object stays the same for
    // the whole run (a reset or conversion replaces its contents), so references stay valid.
    static LevelDataCollection& LDC();
    static LevelDataCollection& saveLevelDataCollection();
    static LevelDataCollection& loadLevelDataCollection();
    static LevelDataCollection& resetSavedData();

    // The stored record; a level without one gets a new record, stored and written at once.
    static std::shared_ptr<LevelData> loadLevelData(const std::string& levelID);
    // Stores the record under its ID (adding or replacing) and writes the file.
    static LevelDataCollection& saveLevelData(const LevelData& levelData);

    // chapterNr 0 to 3; others are logged and ignored (answer false).
    static void saveUnlockedChapterBonus(GameCharacter character, int chapterNr);
    static bool hasUnlockedChapterBonus(GameCharacter character, int chapterNr);

    // The last level started by the hero in that chapter, resolved through the active
    // catalogue; none when not recorded, empty, stale or out of range.
    static const GameLevel* getLastLevelPlayed(GameCharacter character, int chapter);
    // The hero's whole stored value as one ID.
    static const GameLevel* getLastLevelPlayed(GameCharacter character);
    // Records the level for the hero and chapter (0 to 3) and writes the file.
    static void setLastLevelPlayed(GameCharacter character, const std::string& level_id, int chapter);
    static void setLastLevelPlayed(GameCharacter character, const std::string& level_id);

    // Writes `data` atomically in the progress file's format; false (logged) on failure.
    // Inside a frame it is queued for the writer thread and answers true.
    static bool _save(const std::filesystem::path& path, const LevelDataCollection& data);
    // Nullopt when no file exists or it cannot be read; logs "LOADING : " and the text.
    static std::optional<ProgressFormat::ReadResult> _load(const std::filesystem::path& path);

    // The progress file: the persistent data folder and FILE_NAME, fixed on first use.
    static const std::filesystem::path& FilePath();

    // Waits until every queued save is on the disk.
    static void Flush();

    // Forgets the cache and the path so that the next use reads the file again (tests, tools).
    static void ResetForTests();
};

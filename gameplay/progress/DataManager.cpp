/*
 * Keeps the player's progress in one in-memory collection and mirrors it to a file. Readers and
 * setters go through LDC(), which loads the file on first use; setters change the collection and
 * then write all of it through _save. Loading also converts other layouts, backs up damaged files
 * and marks a file it could not read, which _save then refuses to touch. The path, the collection
 * and that mark live together in one State, so they must be reset together.
 */
#include "gameplay/progress/DataManager.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "gameplay/progress/LevelCatalogue.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

struct State {
    std::optional<fs::path> path;
    std::unique_ptr<LevelDataCollection> cache;
    // A progress file that exists but could not be read: never written over this run.
    std::optional<fs::path> unreadable;
};

// A function-local static is built on first call, so use during another file's static
// initialisation finds it ready.
State& S() {
    static State state;
    return state;
}

// Keeps empty parts, because a part's position is its chapter number: "a,,c" gives "a", "" and
// "c", and an empty text gives one empty part.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The inverse of SplitAtCommas as long as no part contains a comma.
std::string JoinWithCommas(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += ',';
        text += parts[i];
    }
    return text;
}

bool IsChapter(int chapter) { return chapter >= 0 && chapter < static_cast<int>(LevelDataCollection::CHAPTER_COUNT); }

// Only the records survive a change of layout; a "2.0.0" file also brings its
// chapter-two bonus flags.
LevelDataCollection ConvertFromOtherVersion(const LevelDataCollection& old, const std::optional<std::string>& version) {
    LevelDataCollection converted;
    for (const auto& [key, record] : old.LevelData) converted.LevelData.set(key, record);
    // An absent version also compares unequal to "2.0.0", so such a file brings its records alone.
    if (version == "2.0.0") {
        converted.ChapterBonusUnlocked[1] = old.ChapterTwoBonusUnlocked;
        converted.ChapterBonusAdvertised[1] = old.ChapterTwoBonusAdvertised;
    }
    return converted;
}

// Keeps the damaged file next to the progress file under a fresh backup name.
std::optional<fs::path> KeepBackup(const fs::path& path, const std::string& text) {
    return engine::KeepCopyAside(path, text, ".bad");
}

// Creates an empty collection when there is none but does not read the file; callers that need the
// stored progress use LDC().
LevelDataCollection& Cache() {
    State& s = S();
    if (!s.cache) s.cache = std::make_unique<LevelDataCollection>();
    return *s.cache;
}

} // namespace

const fs::path& DataManager::FilePath() {
    State& s = S();
    if (!s.path) s.path = engine::Paths::PersistentDataDir() / FILE_NAME;
    return *s.path;
}

void DataManager::ResetForTests() {
    // Queued saves must reach the disk before the path and cache go, or the next load could read
    // older progress. Resetting the cache destroys the collection, so references from LDC() must
    // not be kept past this call.
    Flush();
    S().path.reset();
    S().cache.reset();
    S().unreadable.reset();
}

LevelDataCollection& DataManager::LDC() {
    // Tests the pointer itself: calling Cache() here would create an empty collection, and the
    // file would then not be loaded.
    if (S().cache) return *S().cache;
    return loadLevelDataCollection();
}

// Later calls read the file again and replace the contents of the same object, dropping changes
// that were made in memory but not saved.
LevelDataCollection& DataManager::loadLevelDataCollection() {
    const fs::path& path = FilePath();
    LevelDataCollection& cache = Cache();
    // Each load judges the file afresh, so one that has become readable can be saved to again.
    S().unreadable.reset();
    std::optional<ProgressFormat::ReadResult> loaded = _load(path);
    std::error_code ec;
    // _load answers nullopt both for a missing file and for one it cannot read; this check tells
    // them apart.
    if (!loaded && fs::exists(path, ec)) {
        // There is a file, but it cannot be read now (permissions, not a regular file): it may
        // hold the player's progress, so this run plays on in memory and never writes over it.
        engine::Log::Error("Could not read the progress file " + path.string() +
                           "; playing on with new progress, which is not saved over that file");
        S().unreadable = path;
        cache = LevelDataCollection();
        return cache;
    }
    // With no file, or a text that holds no collection, play starts from defaults and these are
    // written at once.
    if (!loaded || !loaded->hasCollection) {
        cache = LevelDataCollection();
        _save(path, cache);
        return cache;
    }
    ProgressFormat::ReadResult& result = *loaded;
    // Conversion alone does not write the file; the new layout reaches it with the next save.
    if (result.version != LevelDataCollection::LEVEL_DATA_VERSION) {
        cache = ConvertFromOtherVersion(result.collection, result.version);
    } else {
        cache = std::move(result.collection);
    }
    if (!result.problems.empty()) {
        // Reads the raw text again, since the copy has to hold what was on the disk and not the
        // parsed result.
        std::optional<std::string> text = engine::ReadFile(path);
        std::optional<fs::path> backup = text ? KeepBackup(path, *text) : std::nullopt;
        std::string summary = result.problems.front();
        // Three problems are logged as the first one followed by "(and 2 more)".
        if (result.problems.size() > 1) summary += " (and " + std::to_string(result.problems.size() - 1) + " more)";
        engine::Log::Error("The progress file " + path.string() + " is damaged: " + summary + "; " +
                           (backup ? "kept a copy as " + backup->string() : std::string("could not keep a copy")) +
                           " and went on with what could be read");
        // Replace the damaged file only once a copy of it is safe.
        if (backup) _save(path, cache);
    }
    return cache;
}

LevelDataCollection& DataManager::saveLevelDataCollection() {
    LevelDataCollection& cache = LDC();
    _save(FilePath(), cache);
    return cache;
}

LevelDataCollection& DataManager::resetSavedData() {
    // Uses Cache() and not LDC(), as there is no point in reading a file whose contents are about
    // to be replaced.
    LevelDataCollection& cache = Cache();
    cache = LevelDataCollection();
    _save(FilePath(), cache);
    return cache;
}

std::shared_ptr<LevelData> DataManager::loadLevelData(const std::string& levelID) {
    if (std::shared_ptr<LevelData> stored = LDC().FindLevelData(levelID)) return stored;
    auto record = std::make_shared<LevelData>(levelID);
    // Stores a copy of the record, which is why it has to be looked up again afterwards.
    saveLevelData(*record);
    // Hand out the stored object, so that the caller's changes are the collection's.
    std::shared_ptr<LevelData> stored = LDC().FindLevelData(levelID);
    // An empty ID is refused by saveLevelData, so the caller then gets a record that is not part
    // of the collection.
    return stored ? stored : record;
}

LevelDataCollection& DataManager::saveLevelData(const LevelData& levelData) {
    LevelDataCollection& cache = LDC();
    if (levelData.ID.empty()) {
        engine::Log::Error("A level record without an ID was not saved");
        return cache;
    }
    // A key holding a null pointer is treated like a missing one and gets a new record.
    if (std::shared_ptr<LevelData>* stored = cache.LevelData.find(levelData.ID); stored && *stored) {
        // Copies into the existing object, so pointers handed out by loadLevelData see the new
        // values. The copy is skipped when the caller passes the stored record itself.
        if (stored->get() != &levelData) **stored = levelData;
    } else {
        cache.LevelData.set(levelData.ID, std::make_shared<LevelData>(levelData));
    }
    return saveLevelDataCollection();
}

void DataManager::saveUnlockedChapterBonus(GameCharacter character, int chapterNr) {
    LevelDataCollection& cache = LDC();
    if (chapterNr < 0 || static_cast<size_t>(chapterNr) >= cache.ChapterBonusUnlocked.size()) {
        engine::Log::Error("No chapter " + std::to_string(chapterNr) + " to record a bonus unlock in");
        return;
    }
    CharacterFlags& unlocked = cache.ChapterBonusUnlocked[static_cast<size_t>(chapterNr)];
    // The presence of the hero's key counts as unlocked, whatever its value; a repeated unlock
    // causes no write.
    if (unlocked.contains(character)) return;
    unlocked.set(character, true);
    saveLevelDataCollection();
}

bool DataManager::hasUnlockedChapterBonus(GameCharacter character, int chapterNr) {
    const LevelDataCollection& cache = LDC();
    if (chapterNr < 0 || static_cast<size_t>(chapterNr) >= cache.ChapterBonusUnlocked.size()) return false;
    return cache.ChapterBonusUnlocked[static_cast<size_t>(chapterNr)].contains(character);
}

const GameLevel* DataManager::getLastLevelPlayed(GameCharacter character, int chapter) {
    const LevelDataCollection& cache = LDC();
    for (const auto& [hero, value] : cache.LastLevelPlayed) engine::Log::Info(value);
    const std::string* stored = cache.LastLevelPlayed.find(character);
    if (!stored || chapter < 0) return nullptr;
    // The stored value holds one ID per chapter: from "level3w,,level18w", chapter 2 gives
    // "level18w", chapter 1 is empty and chapter 3 is out of range, both answering null.
    std::vector<std::string> parts = SplitAtCommas(*stored);
    if (static_cast<size_t>(chapter) >= parts.size()) return nullptr;
    const std::string& id = parts[static_cast<size_t>(chapter)];
    const LevelCatalogue* catalogue = LevelCatalogue::Active();
    if (id.empty() || !catalogue) return nullptr;
    return catalogue->GetCharacterLevelById(character, id);
}

const GameLevel* DataManager::getLastLevelPlayed(GameCharacter character) {
    const LevelDataCollection& cache = LDC();
    for (const auto& [hero, value] : cache.LastLevelPlayed) engine::Log::Info(value);
    const std::string* stored = cache.LastLevelPlayed.find(character);
    const LevelCatalogue* catalogue = LevelCatalogue::Active();
    if (!stored || !catalogue) return nullptr;
    // Looks up the value unsplit, so a value with commas is compared as one ID.
    return catalogue->GetCharacterLevelById(character, *stored);
}

void DataManager::setLastLevelPlayed(GameCharacter character, const std::string& level_id, int chapter) {
    if (!IsChapter(chapter)) {
        engine::Log::Error("No chapter " + std::to_string(chapter) + " to record the last level played in");
        return;
    }
    LevelDataCollection& cache = LDC();
    std::vector<std::string> parts;
    if (const std::string* stored = cache.LastLevelPlayed.find(character)) {
        engine::Log::Info("Stored: " + *stored);
        parts = SplitAtCommas(*stored);
    }
    // One part per chapter; shorter lists come from earlier builds.
    if (parts.size() < LevelDataCollection::CHAPTER_COUNT) parts.resize(LevelDataCollection::CHAPTER_COUNT);
    // Only this chapter's part changes. For a hero with nothing stored, "level7w" in chapter 1 of
    // four gives ",level7w,,". The ID must not contain a comma, or later chapters would shift.
    parts[static_cast<size_t>(chapter)] = level_id;
    std::string joined = JoinWithCommas(parts);
    cache.LastLevelPlayed.set(character, joined);
    engine::Log::Info("SETTING LAST LEVEL PLAYED : " + joined);
    saveLevelDataCollection();
}

void DataManager::setLastLevelPlayed(GameCharacter character, const std::string& level_id) {
    // Replaces the hero's whole value, including any list kept per chapter.
    LDC().LastLevelPlayed.set(character, level_id);
    engine::Log::Info("SETTING LAST LEVEL PLAYED : " + level_id);
    saveLevelDataCollection();
}

bool DataManager::_save(const fs::path& path, const LevelDataCollection& data) {
    // Comes before both ways of writing, so the unreadable file is protected from queued saves
    // too.
    if (S().unreadable && *S().unreadable == path) return false;
    // Inside a frame the text goes to the writer thread (a later save of the same file
    // replaces it while it waits); the frame never waits on the disk.
    if (engine::FrameIo::InFrame()) {
        // The text is built on the calling thread, so the writer never touches the live
        // collection. True means queued here, not yet written.
        engine::BackgroundFileWriter::Post(path, ProgressFormat::Write(data));
        return true;
    }
    // Outside a frame the write is done on return, after any still waiting.
    engine::BackgroundFileWriter::Flush();
    // Flushing first keeps an older queued text from landing on top of this newer one.
    return engine::WriteFileAtomic(path, ProgressFormat::Write(data));
}

void DataManager::Flush() { engine::BackgroundFileWriter::Flush(); }

std::optional<ProgressFormat::ReadResult> DataManager::_load(const fs::path& path) {
    // Only this file's own pending save matters; others (settings written at start-up) may
    // still be on their way to the disk.
    engine::BackgroundFileWriter::WaitFor(path);
    std::error_code ec;
    // The overload with an error code reports a filesystem error without throwing.
    if (!fs::exists(path, ec)) return std::nullopt;
    std::optional<std::string> text = engine::ReadFile(path);
    if (!text) return std::nullopt;
    engine::Log::Info("LOADING : " + *text);
    return ProgressFormat::Read(*text);
}

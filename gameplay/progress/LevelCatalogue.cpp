/*
 * Generates the full list of regular and bonus levels for the three heroes from naming rules and
 * threshold tables, then answers lookups by hero, chapter, ID or scene. The constructor fills
 * fixed arrays, and the lookups return spans and pointers into them, so results last only as long
 * as the catalogue. Bonus lookups by hero or ID also depend on the chapter selected in
 * GameManagerStatics. One catalogue can be registered as active for code that has no reference to
 * it.
 */
#include "gameplay/progress/LevelCatalogue.h"

#include "gameplay/GameManagerStatics.h"

namespace {

// How a hero's names are spelled in IDs, scenes and covers.
struct HeroWords {
    // Ends the IDs of regular levels: 'w' makes "Tutorialw" and "level3w".
    char letter;
    const char* scene;
    // Used only for the covers of regular levels 15 and 16; bonus covers take the word in bonus.
    const char* coverSuffix;
    const char* bonus;
    const char* bonusScene;
    // The number after "scene_b." for a hero's first bonus level; the next field serves the
    // second.
    int firstBonusSceneNumber;
    int secondBonusSceneNumber;
};

const HeroWords& WordsOf(GameCharacter character) {
    static const HeroWords swiftail{'w', "swiftail", "swiftail", "swiftail", "swiftail", 1, 4};
    static const HeroWords skywyn{'k', "skywyn", "skywren", "skywyn", "skywren", 2, 5};
    static const HeroWords grappo{'p', "grappo", "grapplo", "grappo", "grappo", 3, 6};
    switch (character) {
    case GameCharacter::SKYWYN: return skywyn;
    case GameCharacter::GRAPPO: return grappo;
    // A value outside the enumeration gets Swiftail's words, so the result is a usable reference
    // in any case.
    default: return swiftail;
    }
}

struct Thresholds {
    float two;
    float three;
};

// Thresholds TWO / THREE of the second and third chapters (indexes 7 to 26), per hero in
// enumeration order. The first chapter uses FIRST_CHAPTER, the fourth FOURTH_CHAPTER.
constexpr int FIRST_TABLED_INDEX = 7;
// Rows start at index 7, so level 9 reads row 2. StarRating compares strictly, so a third
// threshold of 1.0 or more needs a coin fraction above 1, that is, more coins collected than
// counted as available.
constexpr std::array<std::array<Thresholds, 3>, 20> MIDDLE_CHAPTERS = {{
    {{{0.65f, 0.85f}, {0.65f, 0.85f}, {0.7f, 1.0f}}},   // 7
    {{{0.65f, 0.85f}, {0.65f, 0.82f}, {0.7f, 1.04f}}},  // 8
    {{{0.8f, 1.0f}, {0.65f, 0.87f}, {0.6f, 0.8f}}},     // 9
    {{{0.73f, 0.93f}, {0.65f, 0.8f}, {0.6f, 0.83f}}},   // 10
    {{{0.6f, 0.84f}, {0.65f, 0.9f}, {0.65f, 0.8f}}},    // 11
    {{{0.65f, 1.02f}, {0.65f, 0.85f}, {0.65f, 0.85f}}}, // 12
    {{{0.65f, 0.97f}, {0.65f, 0.8f}, {0.6f, 0.8f}}},    // 13
    {{{0.65f, 0.85f}, {0.6f, 0.8f}, {0.7f, 0.85f}}},    // 14
    {{{0.65f, 0.85f}, {0.6f, 0.85f}, {0.7f, 0.9f}}},    // 15
    {{{0.65f, 0.85f}, {0.6f, 0.85f}, {0.6f, 0.98f}}},   // 16
    {{{0.8f, 1.1f}, {0.7f, 1.0f}, {0.8f, 1.1f}}},       // 17
    {{{0.75f, 0.95f}, {0.7f, 1.0f}, {0.7f, 1.0f}}},     // 18
    {{{0.65f, 0.95f}, {0.8f, 1.1f}, {0.9f, 1.2f}}},     // 19
    {{{0.65f, 0.85f}, {0.65f, 0.85f}, {0.65f, 0.9f}}},  // 20
    {{{0.8f, 1.1f}, {0.85f, 1.15f}, {0.8f, 1.1f}}},     // 21
    {{{0.65f, 0.95f}, {0.7f, 1.0f}, {0.65f, 0.95f}}},   // 22
    {{{0.7f, 1.0f}, {0.65f, 0.95f}, {0.85f, 1.1f}}},    // 23
    {{{0.85f, 1.1f}, {0.8f, 1.1f}, {0.65f, 0.9f}}},     // 24
    {{{0.7f, 1.0f}, {0.7f, 0.9f}, {0.6f, 0.85f}}},      // 25
    {{{0.7f, 1.0f}, {0.7f, 0.9f}, {0.7f, 1.0f}}},       // 26
}};
constexpr std::array<Thresholds, 3> FIRST_CHAPTER = {{{0.7f, 0.92f}, {0.7f, 0.92f}, {0.6f, 0.8f}}};
constexpr std::array<Thresholds, 3> FOURTH_CHAPTER = {{{0.7f, 1.0f}, {0.7f, 0.9f}, {0.7f, 1.0f}}};

// First index and length of each chapter in a hero's regular list.
struct ChapterRange {
    size_t first;
    size_t count;
};
// The ranges must join without gaps: 0 to 6, 7 to 16, 17 to 26 and 27 to 36. Changing one also
// means changing the threshold table, whose 20 rows cover exactly the two middle ranges.
constexpr std::array<ChapterRange, 4> CHAPTER_RANGES = {{{0, 7}, {7, 10}, {17, 10}, {27, 10}}};

int ChapterOfIndex(size_t index) {
    // Goes from the last chapter down, so the first start not above the index decides: 16 is below
    // 27 and 17 but not below 7, giving chapter 1.
    for (int chapter = 3; chapter > 0; --chapter) {
        if (index >= CHAPTER_RANGES[static_cast<size_t>(chapter)].first) return chapter;
    }
    return 0;
}

std::string TwoDigits(size_t number) {
    // Built in place: GCC 12 at -O3 warns falsely (-Wrestrict) about "0" + to_string().
    std::string digits = std::to_string(number);
    // Pads a single digit only: 7 gives "07", 12 stays "12".
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return digits;
}

GameLevel RegularLevel(GameCharacter character, size_t index) {
    const HeroWords& words = WordsOf(character);
    auto hero = static_cast<size_t>(character);
    GameLevel level;
    level.Character = character;
    // IDs count from 0 while scenes and covers count from 1. For Skywyn, index 15 gives
    // "level15k", "level_skywyn_16" and "levelselect_16_skywren"; index 0 gives "Tutorialk".
    level.ID = index == 0 ? std::string("Tutorial") + words.letter
                          : "level" + std::to_string(index) + words.letter;
    level.Scene = std::string("level_") + words.scene + "_" + TwoDigits(index + 1);
    level.cover = "levelselect_" + std::to_string(index + 1);
    if (index == 15 || index == 16) level.cover += std::string("_") + words.coverSuffix;
    int chapter = ChapterOfIndex(index);
    level.chapterid = std::string(LevelCatalogue::CHAPTER_IDS[static_cast<size_t>(chapter)]);
    // Only chapters 1 and 2 reach the table, which keeps index - 7 within 0 to 19; the first and
    // last chapters have one pair per hero for all their levels.
    Thresholds thresholds = chapter == 0   ? FIRST_CHAPTER[hero]
                            : chapter == 3 ? FOURTH_CHAPTER[hero]
                                           : MIDDLE_CHAPTERS[index - FIRST_TABLED_INDEX][hero];
    level.starPercentageONE = 0.05f;
    level.starPercentageTWO = thresholds.two;
    level.starPercentageTHREE = thresholds.three;
    return level;
}

// The parameter which is 0 or 1. For Grappo, 1 gives the ID "levelb2_grappo", scene
// "scene_b.6_grappo" and cover "levelselect_bonus3_grappo". Star thresholds keep the defaults of
// GameLevel.
GameLevel BonusLevel(GameCharacter character, int which) {
    const HeroWords& words = WordsOf(character);
    GameLevel level;
    level.Character = character;
    level.isBonus = true;
    level.ID = "levelb" + std::to_string(which + 1) + "_" + words.bonus;
    int sceneNumber = which == 0 ? words.firstBonusSceneNumber : words.secondBonusSceneNumber;
    level.Scene = "scene_b." + std::to_string(sceneNumber) + "_" + words.bonusScene;
    level.cover = std::string(which == 0 ? "levelselect_bonus_" : "levelselect_bonus3_") + words.bonus;
    // Shifted by one because the first chapter has no bonus level: bonus 0 belongs to chapter 1
    // and bonus 1 to chapter 2.
    level.chapterid = std::string(LevelCatalogue::CHAPTER_IDS[static_cast<size_t>(which + 1)]);
    return level;
}

// Returns a reference to the pointer itself, so SetActive can assign through it and Active can
// read it.
const LevelCatalogue*& ActiveCatalogue() {
    static const LevelCatalogue* active = nullptr;
    return active;
}

} // namespace

LevelCatalogue::LevelCatalogue() {
    for (size_t i = 0; i < LEVELS_PER_CHARACTER; ++i) {
        _levelsSwiftail[i] = RegularLevel(GameCharacter::SWIFTAIL, i);
        _levelsSkywyn[i] = RegularLevel(GameCharacter::SKYWYN, i);
        _levelsGrappo[i] = RegularLevel(GameCharacter::GRAPPO, i);
    }
    for (int i = 0; i < BONUS_LEVELS_PER_CHARACTER; ++i) {
        auto slot = static_cast<size_t>(i);
        _levelBonusSwiftail[slot] = BonusLevel(GameCharacter::SWIFTAIL, i);
        _levelBonusSkywyn[slot] = BonusLevel(GameCharacter::SKYWYN, i);
        _levelBonusGrappo[slot] = BonusLevel(GameCharacter::GRAPPO, i);
    }
}

std::span<const GameLevel> LevelCatalogue::GetCharacterLevels(GameCharacter character) const {
    switch (character) {
    case GameCharacter::SWIFTAIL: return _levelsSwiftail;
    case GameCharacter::SKYWYN: return _levelsSkywyn;
    case GameCharacter::GRAPPO: return _levelsGrappo;
    }
    // A value outside the enumeration gives an empty span, which callers must check before
    // indexing or slicing.
    return {};
}

std::span<const GameLevel> LevelCatalogue::GetCharacterBonusLevels(GameCharacter character) const {
    switch (character) {
    case GameCharacter::SWIFTAIL: return _levelBonusSwiftail;
    case GameCharacter::SKYWYN: return _levelBonusSkywyn;
    case GameCharacter::GRAPPO: return _levelBonusGrappo;
    }
    return {};
}

std::span<const GameLevel> LevelCatalogue::GetCharacterLevelsByChapterNr(GameCharacter character,
                                                                         int chapterNr) const {
    std::span<const GameLevel> levels = GetCharacterLevels(character);
    // Slicing an empty span at a chapter's range would be undefined behaviour.
    if (levels.empty()) return levels;
    // Any number outside 1 to 3, negative ones included, falls back to the first chapter.
    ChapterRange range = (chapterNr >= 1 && chapterNr <= 3) ? CHAPTER_RANGES[static_cast<size_t>(chapterNr)]
                                                            : CHAPTER_RANGES[0];
    return levels.subspan(range.first, range.count);
}

const GameLevel* LevelCatalogue::GetCharacterBonusLevel(GameCharacter character) const {
    std::span<const GameLevel> bonus = GetCharacterBonusLevels(character);
    if (bonus.empty()) return nullptr;
    // The answer follows the currently selected chapter, not an argument: 2 gives the second bonus
    // level, 3 gives none, and other values, 0 included, give the first.
    switch (GameManagerStatics::SELECTED_CHAPTER) {
    case 2: return &bonus[1];
    case 3: return nullptr; // the fourth chapter has no bonus level
    default: return &bonus[0];
    }
}

const GameLevel* LevelCatalogue::GetCharacterLevelById(GameCharacter character, std::string_view levelID) const {
    for (const GameLevel& level : GetCharacterLevels(character)) {
        if (level.ID == levelID) return &level;
    }
    // Only the bonus level of the selected chapter is considered, so "levelb2_swiftail" is found
    // only while chapter 2 is selected. DataManager's getLastLevelPlayed resolves stored IDs here
    // and depends on that too.
    const GameLevel* bonus = GetCharacterBonusLevel(character);
    return bonus && bonus->ID == levelID ? bonus : nullptr;
}

const GameLevel* LevelCatalogue::GetGameLevelBySceneName(std::string_view sceneName) const {
    // Scene names carry the hero's word, so the order of heroes does not affect which level
    // matches.
    for (GameCharacter character : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO}) {
        for (const GameLevel& level : GetCharacterLevels(character)) {
            if (level.Scene == sceneName) return &level;
        }
    }
    return nullptr;
}

// Searches both bonus levels of each hero and, unlike the lookup by ID, ignores the selected
// chapter.
const GameLevel* LevelCatalogue::GetBonusGameLevelBySceneName(std::string_view sceneName) const {
    for (GameCharacter character : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO}) {
        for (const GameLevel& level : GetCharacterBonusLevels(character)) {
            if (level.Scene == sceneName) return &level;
        }
    }
    return nullptr;
}

std::optional<std::string> LevelCatalogue::GetCharacterLevelIndexAsString(GameCharacter character,
                                                                          const GameLevel& level) const {
    // Comes first because bonus levels are not in the regular list and would end as nullopt.
    if (level.isBonus) return std::string("Bonus");
    std::span<const GameLevel> levels = GetCharacterLevels(character);
    for (size_t i = 0; i < levels.size(); ++i) {
        // Compares IDs and not addresses, so a copy of a level works as well. The number counts
        // from 1: "level3w" sits at index 3 and gives "04".
        if (levels[i].ID == level.ID) return TwoDigits(i + 1);
    }
    return std::nullopt;
}

std::string LevelCatalogue::GetCharacterString(GameCharacter character) {
    switch (character) {
    case GameCharacter::SKYWYN: return "Skywren";
    case GameCharacter::GRAPPO: return "Grapplo";
    // Values outside the enumeration read as "Swiftail", the same fallback as in WordsOf.
    default: return "Swiftail";
    }
}

std::string LevelCatalogue::GetActiveCharacterString() {
    return GetCharacterString(GameManagerStatics::userSelectedCharacter);
}

// Stores the pointer without taking ownership: the catalogue must outlive its time as the active
// one, and passing null clears it. Active answers null until one is set, so callers have to check.
void LevelCatalogue::SetActive(const LevelCatalogue* catalogue) { ActiveCatalogue() = catalogue; }
const LevelCatalogue* LevelCatalogue::Active() { return ActiveCatalogue(); }

#pragma once
#include "gameplay/level/Collectables.h"
#include "gameplay/progress/GameLevel.h"
#include "gameplay/progress/LevelData.h"
#include "gameplay/progress/OrderedMap.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A flag per hero: presence of the key is what counts.
using CharacterFlags = OrderedMap<GameCharacter, bool>;

// The root of the progress file. Field order is the file's member order. Records are
// shared: whoever holds one sees later changes. No operation here writes the file;
// a caller that changes the collection saves it with DataManager::saveLevelDataCollection.
class LevelDataCollection final {
public:
    static constexpr std::string_view LEVEL_DATA_VERSION = "3.0.0";
    static constexpr size_t CHAPTER_COUNT = 4;

    std::string LevelDataVersion{LEVEL_DATA_VERSION};
    // Records keyed by level ID, in the order they were added. Never holds null.
    OrderedMap<std::string, std::shared_ptr<::LevelData>> LevelData;
    // The "2.0.0" layout; only the conversion of such a file reads it.
    CharacterFlags ChapterTwoBonusUnlocked;
    // The level list's bonus hint has been shown to the hero (all chapters).
    CharacterFlags ChapterTwoBonusAdvertised;
    // Per chapter number: the hero's bonus level of that chapter is unlocked.
    std::vector<CharacterFlags> ChapterBonusUnlocked = std::vector<CharacterFlags>(CHAPTER_COUNT);
    // Filled only by the conversion of a "2.0.0" file; nothing reads it.
    std::vector<CharacterFlags> ChapterBonusAdvertised = std::vector<CharacterFlags>(CHAPTER_COUNT);
    CharacterFlags GameCompleteDisplayed;
    // Per hero, the last level started per chapter: level IDs joined with ",", part [c] for chapter c.
    OrderedMap<GameCharacter, std::string> LastLevelPlayed;
    // A pick-up type's key: one of its kind has been collected at least once.
    OrderedMap<Collectables, bool> CollectedPowerUp;

    bool hasPlayedLevel(const GameLevel& gameLevel) const;
    // Every regular level of the hero in that chapter has a record. False without a catalogue.
    bool areCharacterLevelsComplete(GameCharacter character, int chapterNr) const;
    // Every regular level of the hero in chapter 1 or 2 has the hero's amulet; false for other chapters.
    bool areCharacterAmuletsCollected(GameCharacter character, int chapterNr) const;
    // Logs "CHAPTER NUMBER<n> <length>" at error level on every call.
    bool hasUnlockedBonus(GameCharacter character, int chapterNr) const;

    void SetCollectedPickup(Collectables type);
    bool HasCollectedPickUp(Collectables type) const;
    void setAdvertisedBonusLevel(GameCharacter character);
    bool hasAdvertisedBonusLevel(GameCharacter character) const;
    void setCharacterGameCompleteDisplayed(GameCharacter character);
    void resetCharacterCompleteDisplayed();
    bool hasDisplayedCharacterComplete(GameCharacter character) const;

    // The stored record, or null.
    std::shared_ptr<::LevelData> FindLevelData(std::string_view levelID) const;
};

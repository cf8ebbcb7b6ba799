/*
 * Answers questions about the stored progress and sets its per-hero and per-pickup flags. The
 * chapter checks take the list of levels from the active LevelCatalogue and look up each level's
 * record here by ID. Flags work by presence of a key: setters store true, queries test only
 * whether the key exists.
 */
#include "gameplay/progress/LevelDataCollection.h"

#include "engine/core/Log.h"
#include "gameplay/progress/LevelCatalogue.h"

namespace {

// Reads the flag kept over all runs, not the one of the last run.
bool HasAmuletOf(const LevelData& record, GameCharacter character) {
    switch (character) {
    case GameCharacter::SWIFTAIL: return record.SwyftBonus;
    case GameCharacter::SKYWYN: return record.WrynBonus;
    case GameCharacter::GRAPPO: return record.GrapploBonus;
    }
    return false;
}

} // namespace

// Hands out the shared record itself, so a change made through the result changes the collection.
std::shared_ptr<LevelData> LevelDataCollection::FindLevelData(std::string_view levelID) const {
    const auto* found = LevelData.find(std::string(levelID));
    return found ? *found : nullptr;
}

bool LevelDataCollection::hasPlayedLevel(const GameLevel& gameLevel) const {
    return LevelData.contains(gameLevel.ID);
}

// A record's existence is what counts; its Complete field is not consulted. An empty chapter list
// would give true.
bool LevelDataCollection::areCharacterLevelsComplete(GameCharacter character, int chapterNr) const {
    const LevelCatalogue* catalogue = LevelCatalogue::Active();
    if (!catalogue || !IsGameCharacter(character)) return false;
    for (const GameLevel& level : catalogue->GetCharacterLevelsByChapterNr(character, chapterNr)) {
        if (!LevelData.contains(level.ID)) return false;
    }
    return true;
}

bool LevelDataCollection::areCharacterAmuletsCollected(GameCharacter character, int chapterNr) const {
    if (chapterNr == 0 || chapterNr == 3) return false; // no bonus level in these chapters
    const LevelCatalogue* catalogue = LevelCatalogue::Active();
    if (!catalogue || !IsGameCharacter(character)) return false;
    for (const GameLevel& level : catalogue->GetCharacterLevelsByChapterNr(character, chapterNr)) {
        // The leading :: is required, since the member LevelData hides the type of the same name
        // inside this class.
        std::shared_ptr<::LevelData> record = FindLevelData(level.ID);
        if (!record || !HasAmuletOf(*record, character)) return false;
    }
    return true;
}

bool LevelDataCollection::hasUnlockedBonus(GameCharacter character, int chapterNr) const {
    engine::Log::Error("CHAPTER NUMBER" + std::to_string(chapterNr) + " " +
                       std::to_string(ChapterBonusUnlocked.size()));
    // The length is checked at run time because the vector is public and may not hold
    // CHAPTER_COUNT entries. With 4 entries, chapter 3 is looked up and chapter 4 gives false.
    if (chapterNr < 0 || static_cast<size_t>(chapterNr) >= ChapterBonusUnlocked.size()) return false;
    return ChapterBonusUnlocked[static_cast<size_t>(chapterNr)].contains(character);
}

// Storing false would still count as collected, since the query looks only for the key.
void LevelDataCollection::SetCollectedPickup(Collectables type) { CollectedPowerUp.set(type, true); }
bool LevelDataCollection::HasCollectedPickUp(Collectables type) const { return CollectedPowerUp.contains(type); }

void LevelDataCollection::setAdvertisedBonusLevel(GameCharacter character) {
    ChapterTwoBonusAdvertised.set(character, true);
}
bool LevelDataCollection::hasAdvertisedBonusLevel(GameCharacter character) const {
    return ChapterTwoBonusAdvertised.contains(character);
}

void LevelDataCollection::setCharacterGameCompleteDisplayed(GameCharacter character) {
    GameCompleteDisplayed.set(character, true);
}
// Clears the flag of all heroes at once.
void LevelDataCollection::resetCharacterCompleteDisplayed() { GameCompleteDisplayed.clear(); }
bool LevelDataCollection::hasDisplayedCharacterComplete(GameCharacter character) const {
    return GameCompleteDisplayed.contains(character);
}

#pragma once
#include "gameplay/progress/GameLevel.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The fixed list of every level of every hero: 37 regular and 2 bonus levels each.
// Built by the constructor, never changed afterwards. The game manager owns one and
// forwards its lookups to it; lookups answer pointers into this object, valid while it lives.
class LevelCatalogue final {
public:
    static constexpr int LEVELS_PER_CHARACTER = 37;
    static constexpr int BONUS_LEVELS_PER_CHARACTER = 2;
    // chapterid per chapter number; the first chapter has none.
    static constexpr std::array<std::string_view, 4> CHAPTER_IDS = {"", "chapter_two", "chapter_three",
                                                                    "chapter_four"};

    LevelCatalogue();

    const std::array<GameLevel, LEVELS_PER_CHARACTER>& LevelsSwiftail() const { return _levelsSwiftail; }
    const std::array<GameLevel, LEVELS_PER_CHARACTER>& LevelsSkywyn() const { return _levelsSkywyn; }
    const std::array<GameLevel, LEVELS_PER_CHARACTER>& LevelsGrappo() const { return _levelsGrappo; }
    const std::array<GameLevel, BONUS_LEVELS_PER_CHARACTER>& levelBonusSwiftail() const { return _levelBonusSwiftail; }
    const std::array<GameLevel, BONUS_LEVELS_PER_CHARACTER>& levelBonusSkywyn() const { return _levelBonusSkywyn; }
    const std::array<GameLevel, BONUS_LEVELS_PER_CHARACTER>& levelBonusGrappo() const { return _levelBonusGrappo; }

    // The hero's regular levels in catalogue order; empty for a value that is no hero.
    std::span<const GameLevel> GetCharacterLevels(GameCharacter character) const;
    // The hero's bonus levels: the second chapter's, then the third's.
    std::span<const GameLevel> GetCharacterBonusLevels(GameCharacter character) const;
    // The hero's regular levels of chapter 1, 2 or 3; any other number gives chapter 0's.
    std::span<const GameLevel> GetCharacterLevelsByChapterNr(GameCharacter character, int chapterNr) const;
    // The hero's bonus level of GameManager::SELECTED_CHAPTER: the third chapter's for 2,
    // none for 3, the second chapter's otherwise.
    const GameLevel* GetCharacterBonusLevel(GameCharacter character) const;
    // The hero's regular level with that ID, else the selected chapter's bonus level when
    // its ID matches, else none.
    const GameLevel* GetCharacterLevelById(GameCharacter character, std::string_view levelID) const;
    // The first regular (bonus) level with that scene, heroes in enumeration order; none if no match.
    const GameLevel* GetGameLevelBySceneName(std::string_view sceneName) const;
    const GameLevel* GetBonusGameLevelBySceneName(std::string_view sceneName) const;
    // "Bonus" for a bonus level, else the 1-based position in the hero's list as at least
    // two digits ("01", "10", "37"); none when the level is not in that list.
    std::optional<std::string> GetCharacterLevelIndexAsString(GameCharacter character, const GameLevel& level) const;

    // Display names: "Swiftail", "Skywren", "Grapplo"; "Swiftail" for any other value.
    static std::string GetCharacterString(GameCharacter character);
    // The display name of GameManager::userSelectedCharacter.
    static std::string GetActiveCharacterString();

    // The catalogue that progress queries read: the live game manager's. The game manager
    // sets it when it becomes the instance and clears it when it is destroyed; null until then.
    static void SetActive(const LevelCatalogue* catalogue);
    static const LevelCatalogue* Active();

private:
    std::array<GameLevel, LEVELS_PER_CHARACTER> _levelsSwiftail;
    std::array<GameLevel, LEVELS_PER_CHARACTER> _levelsSkywyn;
    std::array<GameLevel, LEVELS_PER_CHARACTER> _levelsGrappo;
    std::array<GameLevel, BONUS_LEVELS_PER_CHARACTER> _levelBonusSwiftail;
    std::array<GameLevel, BONUS_LEVELS_PER_CHARACTER> _levelBonusSkywyn;
    std::array<GameLevel, BONUS_LEVELS_PER_CHARACTER> _levelBonusGrappo;
};

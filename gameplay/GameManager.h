#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/GameManagerStatics.h"
#include "gameplay/progress/LevelCatalogue.h"

// The one long-lived gameplay component: the level catalogue and the player's current choice.
// The first game manager becomes `instance` and survives scene loads; a later one destroys
// itself at once, so the first keeps its catalogue and its run.
class GameManager : public engine::Behaviour, public GameManagerStatics {
public:
    // The single live game manager; reads null until one exists.
    static inline engine::Ref<GameManager> instance;

    void Awake() override;
    void OnDestroy() override;

    const LevelCatalogue& Catalogue() const { return _catalogue; }
    const auto& LevelsSwiftail() const { return _catalogue.LevelsSwiftail(); }
    const auto& LevelsSkywyn() const { return _catalogue.LevelsSkywyn(); }
    const auto& LevelsGrappo() const { return _catalogue.LevelsGrappo(); }
    const auto& levelBonusSwiftail() const { return _catalogue.levelBonusSwiftail(); }
    const auto& levelBonusSkywyn() const { return _catalogue.levelBonusSkywyn(); }
    const auto& levelBonusGrappo() const { return _catalogue.levelBonusGrappo(); }

    // --- catalogue lookups over the instance's catalogue; empty or none without an instance ---
    static std::span<const GameLevel> GetCharacterLevels(GameCharacter character);
    static std::span<const GameLevel> GetCharacterBonusLevels(GameCharacter character);
    // chapterNr 1, 2, 3 select those chapters; any other value the first chapter.
    static std::span<const GameLevel> GetCharacterLevelsByChapterNr(GameCharacter character, int chapterNr);
    // The hero's bonus level of SELECTED_CHAPTER: the third chapter's for 2, none for 3, else the second's.
    static const GameLevel* GetCharacterBonusLevel(GameCharacter character);
    static const GameLevel* GetCharacterLevelById(GameCharacter character, std::string_view levelID);
    static const GameLevel* GetGameLevelBySceneName(std::string_view sceneName);
    static const GameLevel* GetBonusGameLevelBySceneName(std::string_view sceneName);
    // "Bonus", or the 1-based position as two digits ("01", "37"); none when not the hero's.
    static std::optional<std::string> GetCharacterLevelIndexAsString(GameCharacter character, const GameLevel& level);
    static std::string GetActiveCharacterString();
    static std::string GetCharacterString(GameCharacter character);

    // The game's one way of sending an analytics event: one event named `eventType` with the
    // parameter `eventLabel` = `eventValue`. Silent until GameData::CanUseAnalytics is set;
    // failures of the analytics service are logged, never passed on.
    static void TrackEvent(const std::string& eventType, const std::string& eventLabel, const std::string& eventValue);

private:
    LevelCatalogue _catalogue;
};

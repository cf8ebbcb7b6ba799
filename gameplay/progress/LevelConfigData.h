#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/progress/GameLevel.h"

// One pack of the level-pack catalogue: a data asset whose asset name is the pack's ID, with
// one list of levels per hero. Lookups answer pointers into the pack (null for no match).
class LevelPackData final {
public:
    std::string name;  // the asset name: the pack's ID
    std::string chapterID;
    std::vector<GameLevel> SwiftailLevels;
    std::vector<GameLevel> GrappoLevels;
    std::vector<GameLevel> SkywrenLevels;

    // The hero's list; null for a value that is no hero.
    const std::vector<GameLevel>* GetLevelsForCharacter(GameCharacter character) const;
    // Null when the index lies outside the hero's list.
    const GameLevel* GetLevelFromIndex(GameCharacter character, int index) const;
    // The first of the hero's entries with that ID (scene) that, when `bonus` is set, is a bonus level.
    const GameLevel* GetLevelFromID(GameCharacter character, std::string_view id, bool bonus) const;
    const GameLevel* GetLevelFromScene(GameCharacter character, std::string_view sceneName, bool bonus) const;
    // The same over the heroes in the order SWIFTAIL, GRAPPO, SKYWYN.
    const GameLevel* GetLevelFromID(std::string_view id, bool bonus) const;
    const GameLevel* GetLevelFromScene(std::string_view sceneName, bool bonus) const;

    // {"chapterID": s, "SwiftailLevels": [level...], "GrappoLevels": [...], "SkywrenLevels": [...]},
    // a level as {"Scene", "Character" (SWIFTAIL/SKYWYN/GRAPPO), "ID", "cover", "chapterid",
    // "isCreated", "isBonus", "starPercentageONE", "starPercentageTWO", "starPercentageTHREE"}.
    // Null (and a log line) when the text is not such an object.
    static std::shared_ptr<LevelPackData> Parse(const std::string& text, const std::string& name);
};

// The level-pack catalogue, the resource "LevelConfig/LevelConfig": {"Packs": [resource path...]},
// each path a LevelPackData asset. Nothing in the game reads it; the catalogue of the game
// manager is the one the screens use.
class LevelConfigData final {
public:
    static constexpr const char* RESOURCE_PATH = "LevelConfig/LevelConfig";

    std::vector<std::shared_ptr<const LevelPackData>> Packs;

    // The shipped asset, or null.
    static std::shared_ptr<const LevelConfigData> Load();
    // The first pack whose asset name is `id`.
    const LevelPackData* GetPackFromID(std::string_view id) const;
    // The hero's lists of all packs, in pack order.
    std::vector<GameLevel> GetAllLevelsForCharacter(GameCharacter character) const;
    // The hero's list in the first pack whose chapterID is `packID`; null without one.
    const std::vector<GameLevel>* GetCharacterLevelsForPack(GameCharacter character, std::string_view packID) const;
    // First matches in pack order.
    const GameLevel* GetLevelFromID(std::string_view levelID, bool bonus) const;
    const GameLevel* GetLevelFromScene(std::string_view sceneName, bool bonus) const;
    const GameLevel* GetLevelFromID(GameCharacter character, std::string_view levelID, bool bonus) const;

    // Packs that are missing or unreadable are logged and left out.
    static std::shared_ptr<LevelConfigData> Parse(const std::string& text, const std::string& name);
    static void RegisterAssets();
};

// A scene ID with its hero.
class GameScene final {
public:
    GameScene(std::string sceneID, GameCharacter character) : _sceneID(std::move(sceneID)), _character(character) {}
    const std::string& SceneID() const { return _sceneID; }
    GameCharacter Character() const { return _character; }

private:
    std::string _sceneID;
    GameCharacter _character;
};

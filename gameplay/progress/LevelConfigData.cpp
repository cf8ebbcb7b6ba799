/*
 * Turns the JSON text of level packs and of the catalogue that lists them into objects, and
 * searches those objects for levels. RegisterAssets supplies the decoders that hand a loaded
 * asset's bytes to the matching Parse; the catalogue's Parse in turn loads each pack it names
 * through Resources. Lookups on the catalogue walk its packs in order and delegate to the pack,
 * whose own lookups all end in one linear search. The pointers they answer point into a pack's
 * vectors, so they last only while that pack lives and its lists stay unchanged.
 */
#include "gameplay/progress/LevelConfigData.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Decoders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {

using Json = nlohmann::json;

// Lenient by field: a missing key or a value of the wrong type leaves the default that GameLevel
// gave the field. An entry is refused only when it is no object or names an unknown hero. For
// example, {"ID": 5} is accepted with the ID left as it was, and a numeric "Character" is ignored
// rather than refused.
bool ReadLevel(const Json& j, GameLevel& level) {
    if (!j.is_object()) return false;
    auto str = [&](const char* key, std::string& out) {
        if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    auto flag = [&](const char* key, bool& out) {
        if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
    };
    auto num = [&](const char* key, float& out) {
        if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<float>();
    };
    str("Scene", level.Scene);
    str("ID", level.ID);
    str("cover", level.cover);
    str("chapterid", level.chapterid);
    if (auto it = j.find("Character"); it != j.end() && it->is_string()) {
        const auto hero = ParseGameCharacter(it->get<std::string>());
        if (!hero) return false;
        level.Character = *hero;
    }
    flag("isCreated", level.isCreated);
    flag("isBonus", level.isBonus);
    num("starPercentageONE", level.starPercentageONE);
    num("starPercentageTWO", level.starPercentageTWO);
    num("starPercentageTHREE", level.starPercentageTHREE);
    return true;
}

// The asset name: the path's last part without its extension.
std::string AssetName(const std::string& path) {
    // Without a slash find_last_of answers npos, and npos + 1 wraps to 0, so the whole string is
    // kept.
    std::string n = path.substr(path.find_last_of('/') + 1);
    // Cuts at the last dot only: "packs/a.b.json" gives "a.b".
    if (auto dot = n.rfind('.'); dot != std::string::npos) n.resize(dot);
    return n;
}

// With bonus false nothing is filtered, so a bonus level can still be the match. A null list
// counts as an empty one, which lets callers pass on the result of GetLevelsForCharacter
// unchecked.
const GameLevel* FirstMatch(const std::vector<GameLevel>* list, bool bonus, auto&& matches) {
    if (!list) return nullptr;
    for (const GameLevel& level : *list)
        if (matches(level) && (!bonus || level.isBonus)) return &level;
    return nullptr;
}

// Decides which hero wins when the same ID or scene occurs in several heroes' lists.
constexpr GameCharacter kSearchOrder[] = {GameCharacter::SWIFTAIL, GameCharacter::GRAPPO, GameCharacter::SKYWYN};

} // namespace

const std::vector<GameLevel>* LevelPackData::GetLevelsForCharacter(GameCharacter character) const {
    switch (character) {
    case GameCharacter::SWIFTAIL: return &SwiftailLevels;
    case GameCharacter::GRAPPO: return &GrappoLevels;
    case GameCharacter::SKYWYN: return &SkywrenLevels;
    }
    return nullptr;
}

const GameLevel* LevelPackData::GetLevelFromIndex(GameCharacter character, int index) const {
    const auto* list = GetLevelsForCharacter(character);
    // The negative test has to come before the cast to size_t below, which would turn -1 into a
    // huge index.
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[static_cast<size_t>(index)];
}

const GameLevel* LevelPackData::GetLevelFromID(GameCharacter character, std::string_view id, bool bonus) const {
    return FirstMatch(GetLevelsForCharacter(character), bonus, [&](const GameLevel& l) { return l.ID == id; });
}

const GameLevel* LevelPackData::GetLevelFromScene(GameCharacter character, std::string_view sceneName, bool bonus) const {
    return FirstMatch(GetLevelsForCharacter(character), bonus, [&](const GameLevel& l) { return l.Scene == sceneName; });
}

const GameLevel* LevelPackData::GetLevelFromID(std::string_view id, bool bonus) const {
    for (GameCharacter c : kSearchOrder)
        if (const GameLevel* found = GetLevelFromID(c, id, bonus)) return found;
    return nullptr;
}

const GameLevel* LevelPackData::GetLevelFromScene(std::string_view sceneName, bool bonus) const {
    for (GameCharacter c : kSearchOrder)
        if (const GameLevel* found = GetLevelFromScene(c, sceneName, bonus)) return found;
    return nullptr;
}

std::shared_ptr<LevelPackData> LevelPackData::Parse(const std::string& text, const std::string& name) {
    const Json doc = engine::ParseJson(text);
    if (!doc.is_object()) {
        engine::Log::Error(name + ": a level pack is not a JSON object");
        return nullptr;
    }
    auto pack = std::make_shared<LevelPackData>();
    // The pack's ID comes from the asset's path, not from the JSON, so renaming the asset changes
    // what GetPackFromID finds.
    pack->name = AssetName(name);
    if (auto it = doc.find("chapterID"); it != doc.end() && it->is_string()) pack->chapterID = it->get<std::string>();
    const std::pair<const char*, std::vector<GameLevel>*> lists[] = {
        {"SwiftailLevels", &pack->SwiftailLevels}, {"GrappoLevels", &pack->GrappoLevels}, {"SkywrenLevels", &pack->SkywrenLevels}};
    for (auto [key, list] : lists) {
        auto it = doc.find(key);
        // A hero without a list keeps an empty one; the pack itself is still valid.
        if (it == doc.end() || !it->is_array()) continue;
        for (const Json& entry : *it) {
            // A fresh level per entry, so that a field left out of one entry doesn't inherit the
            // value of the entry before.
            GameLevel level;
            // A refused entry leaves no gap: if the second of three is dropped, the third ends up
            // at index 1 for GetLevelFromIndex.
            if (ReadLevel(entry, level)) list->push_back(std::move(level));
            else engine::Log::Warning(name + ": a level of " + key + " is not readable and is left out");
        }
    }
    return pack;
}

std::shared_ptr<const LevelConfigData> LevelConfigData::Load() {
    return engine::assets::Resources::Load<LevelConfigData>(RESOURCE_PATH);
}

const LevelPackData* LevelConfigData::GetPackFromID(std::string_view id) const {
    for (const auto& pack : Packs)
        if (pack->name == id) return pack.get();
    return nullptr;
}

// Answers copies, so the result stays usable after the packs are gone, and changing it does not
// touch them.
std::vector<GameLevel> LevelConfigData::GetAllLevelsForCharacter(GameCharacter character) const {
    std::vector<GameLevel> all;
    for (const auto& pack : Packs)
        if (const auto* list = pack->GetLevelsForCharacter(character)) all.insert(all.end(), list->begin(), list->end());
    return all;
}

// Compares chapterID, whereas GetPackFromID compares the asset name. The search stops at the first
// matching pack even if the hero's list there is empty.
const std::vector<GameLevel>* LevelConfigData::GetCharacterLevelsForPack(GameCharacter character,
                                                                         std::string_view packID) const {
    for (const auto& pack : Packs)
        if (pack->chapterID == packID) return pack->GetLevelsForCharacter(character);
    return nullptr;
}

// Pack order outranks hero order: a SKYWYN level in the first pack is found before a SWIFTAIL
// level with the same ID in the second.
const GameLevel* LevelConfigData::GetLevelFromID(std::string_view levelID, bool bonus) const {
    for (const auto& pack : Packs)
        if (const GameLevel* found = pack->GetLevelFromID(levelID, bonus)) return found;
    return nullptr;
}

const GameLevel* LevelConfigData::GetLevelFromScene(std::string_view sceneName, bool bonus) const {
    for (const auto& pack : Packs)
        if (const GameLevel* found = pack->GetLevelFromScene(sceneName, bonus)) return found;
    return nullptr;
}

const GameLevel* LevelConfigData::GetLevelFromID(GameCharacter character, std::string_view levelID, bool bonus) const {
    for (const auto& pack : Packs)
        if (const GameLevel* found = pack->GetLevelFromID(character, levelID, bonus)) return found;
    return nullptr;
}

std::shared_ptr<LevelConfigData> LevelConfigData::Parse(const std::string& text, const std::string& name) {
    const Json doc = engine::ParseJson(text);
    if (!doc.is_object()) {
        engine::Log::Error(name + ": the level-pack catalogue is not a JSON object");
        return nullptr;
    }
    auto config = std::make_shared<LevelConfigData>();
    // Without a "Packs" array the answer is an empty catalogue, not null.
    if (auto it = doc.find("Packs"); it != doc.end() && it->is_array())
        for (const Json& entry : *it) {
            if (!entry.is_string()) continue;
            auto pack = engine::assets::Resources::Load<LevelPackData>(entry.get<std::string>());
            // This test keeps null out of Packs, which the lookups dereference without checking.
            if (pack) config->Packs.push_back(std::move(pack));
            else engine::Log::Warning(name + ": level pack " + entry.get<std::string>() + " is missing and left out");
        }
    return config;
}

// Both types use the same extension, so the type argument selects the decoder. The pack decoder is
// needed as well when only the catalogue is requested, because parsing the catalogue loads the
// packs.
void LevelConfigData::RegisterAssets() {
    using engine::assets::DecodeInput;
    engine::assets::Decoders::Register<LevelPackData>({".json"}, [](const DecodeInput& in) {
        return LevelPackData::Parse(std::string(in.bytes.begin(), in.bytes.end()), in.name);
    });
    engine::assets::Decoders::Register<LevelConfigData>({".json"}, [](const DecodeInput& in) {
        return LevelConfigData::Parse(std::string(in.bytes.begin(), in.bytes.end()), in.name);
    });
}

#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/EventManager.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/level/GameplayBridge.h"
#include "gameplay/progress/DataManager.h"
#include "support/EngineTest.h"

namespace playtest {

using nlohmann::json;

inline int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }
inline int Mask(std::initializer_list<std::string_view> names) {
    return static_cast<int>(engine::LayerMask::GetMask(names));
}

// Level scenes built in code, loaded and stepped headless at one physics step per frame
// (0.02 s). Records the sounds asked for and the bus events raised.
class LevelPlayTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedSettings_ = engine::ProjectSettings::Get();
        engine::ProjectSettings::Get().Load(std::string(GAME_SOURCE_DIR) + "/content/assets/ProjectSettings.json");
        world->time().fixedDeltaTime = 0.02;
        EventManager::ClearAll();
        DataManager::ResetForTests();
        CoinManager::ResetCoins();
        engine::Random::InitState(7);
        gameplay::SetSoundWatcher([this](std::string_view n, float v) { sounds.emplace_back(std::string(n), v); });
        Watch(EventManager::OnHazardCollected, hazards);
        Watch(EventManager::OnHeroDead, deaths);
        WriteOverlay("Overlays/Shield");
        WriteOverlay("Overlays/Magnet");
        WriteOverlay("Overlays/X2");
        WriteOverlay("Overlays/X4");
    }
    void TearDown() override {
        gameplay::SetSoundWatcher(nullptr);
        EventManager::ClearAll();
        EngineTest::TearDown();
        DataManager::ResetForTests();
        engine::ProjectSettings::Get() = savedSettings_;
    }

    template <class E>
    void Watch(E& event, int& counter) {
        event.Add([&counter] { ++counter; });
    }

    void WriteOverlay(const std::string& path, float duration = 2.5f) {
        WriteResource(path + ".json",
                      json{{"object", {{"name", path.substr(path.rfind('/') + 1)},
                                       {"components", {{{"type", "PowerOverlay"}, {"activeDuration", duration}}}}}}}
                          .dump());
    }

    // A static box on `layer`.
    static json Box(const std::string& name, float x, float y, float w, float h, const char* layer = "Ground",
                    bool trigger = false, const std::string& tag = "Untagged") {
        return {{"name", name}, {"tag", tag}, {"layer", layer}, {"position", {x, y, 0}},
                {"components", {{{"type", "BoxCollider2D"}, {"size", {w, h}}, {"isTrigger", trigger}}}}};
    }
    // Ground whose top is at y 0, from x0 to x1.
    static json Ground(float x0, float x1) { return Box("Ground", (x0 + x1) / 2, -0.5f, x1 - x0, 1); }

    // A Swiftail standing on the ground at x: a solid unit square, a slightly larger trigger
    // box (one collider of each type: entries of one type on one object merge), a
    // ground sensor below its feet, the four overlays and a magnet.
    static json Hero(float x = 0, json extra = json::object(), float y = 0.5f) {
        json hero = {{"type", "Swiftail"},
                     {"OverlayShieldTemplate", "Overlays/Shield"},
                     {"OverlayMagnetTemplate", "Overlays/Magnet"},
                     {"OverlayMultiplerTwo", "Overlays/X2"},
                     {"OverlayMultiplerFour", "Overlays/X4"},
                     {"_layermask", Mask({"Ground"})}};
        hero.update(extra);
        return {{"id", 1}, {"name", "Hero"}, {"tag", "Hero"}, {"layer", "Hero"}, {"position", {x, y, 0}},
                {"components",
                 {{{"type", "Rigidbody2D"}, {"freezeRotation", true}},
                  {{"type", "PolygonCollider2D"}},  // the unit square
                  {{"type", "BoxCollider2D"}, {"size", {1.1, 1.1}}, {"isTrigger", true}},
                  hero,
                  {{"type", "CollectableMagnet"}, {"MagnetLayerMask", Mask({"Collectables"})}}}},
                {"children", {{{"name", "GroundSensor"}, {"position", {0, -0.55, 0}}}}}};
    }
    // A pick-up on the layer "Collectables".
    static json Pickup(const std::string& name, const char* type, float x, float y, float z = 0,
                       json extra = json::object()) {
        json item = {{"type", "CollectableObject"}, {"Type", type}};
        item.update(extra);
        return {{"name", name}, {"layer", "Collectables"}, {"position", {x, y, z}},
                {"components", {{{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}, {"isTrigger", true}}, item}}};
    }
    static json Camera(float x = 0, float y = 0) {
        return {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {x, y, -10}},
                {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}};
    }

    void Load(const json& objects, const std::string& name = "Level") {
        // A level's sound facade comes first, as in the shipped levels.
        json all = json::array({{{"name", "SoundManager"}, {"components", {{{"type", "SoundManager"}}}}}});
        for (const json& o : objects) all.push_back(o);
        WriteScene(name, json{{"objects", all}});
        ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow(name));
        Step(1, 0.02);
    }
    // Whole frames of one physics step each.
    void Frames(int n) { Step(n, 0.02); }

    template <class T>
    T* Find(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    int SoundCount(const std::string& name) const {
        int n = 0;
        for (auto& s : sounds) n += s.first == name;
        return n;
    }

    std::vector<std::pair<std::string, float>> sounds;
    int hazards = 0;
    int deaths = 0;

private:
    engine::ProjectSettings savedSettings_;
};

} // namespace playtest

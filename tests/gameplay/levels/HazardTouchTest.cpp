#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/EventManager.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/heroes/GrapploTwo.h"
#include "gameplay/heroes/HeroController.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/progress/DataManager.h"
#include "support/EngineTest.h"
#include "tests/gameplay/levels/LevelRunner.h"

namespace levelplay {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Small scenes made of the shipped templates: the level controller, the hero, the ground
// and one hazard in the hero's way.
class HazardTouchTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fs::create_directories(dir / "assets" / "scenes");
        fs::create_directory_symlink(fs::path(GAME_ASSETS_DIR) / "Resources", dir / "assets" / "Resources");
        saved_ = engine::ProjectSettings::Get();
        engine::ProjectSettings::Get().Load(std::string(GAME_ASSETS_DIR) + "/ProjectSettings.json");
        world->time().fixedDeltaTime = 0.02;
        EventManager::ClearAll();
        DataManager::ResetForTests();
        CoinManager::ResetCoins();
        engine::Random::InitState(7);
    }
    void TearDown() override {
        EventManager::ClearAll();
        EngineTest::TearDown();
        DataManager::ResetForTests();
        engine::ProjectSettings::Get() = saved_;
    }
    static json Place(const std::string& path, const std::string& name, float x, float y, json components = json::array()) {
        json e = {{"template", path}, {"name", name}, {"position", {x, y, 0}}};
        if (!components.empty()) e["components"] = std::move(components);
        return e;
    }
    void LoadWith(const json& hazard, const std::string& heroTemplate = "Prefabs/HeroSwiftail",
                  json heroComponents = json::array()) {
        json objects = json::array(
            {{{"name", "GameManager"}, {"components", json::array({{{"type", "GameManager"}}})}},
             Place("Prefabs/LevelController", "GameController", 0, 0),
             Place("Prefabs/Ground", "Ground", 40, 0,
                   json::array({{{"type", "BoxCollider2D"}, {"size", {120, 4}}, {"offset", {0, -2}}},
                                {{"type", "SpriteRenderer"}, {"size", {120, 4}}}})),
             Place(heroTemplate, "Hero", 0, 0.5f, std::move(heroComponents)), Place("Prefabs/StageEnd", "StageEndSensor", 95, 0), hazard});
        WriteScene("touch", json{{"objects", objects}});
        ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("touch"));
        Step(1, 0.02);
    }
    engine::ProjectSettings saved_;
};

// One touch of any hazard costs exactly one health point, whatever colliders its template
// carries (the minion has a solid body and a trigger box), and it is one hit on the bus.
TEST_F(HazardTouchTest, OneTouchOfEachHazardCostsOneHealthPoint) {
    struct Case { const char* path; float y; };
    const Case cases[] = {{"Prefabs/Spikes", 0},      {"Prefabs/Splat", 0.15f},     {"Prefabs/Spout", 0},
                          {"Prefabs/Moth", 1.1f},     {"Prefabs/GreenCloud", 1.0f}, {"Prefabs/StormCloud", 0.6f},
                          {"Prefabs/Dusklet", 0.5f}, {"Prefabs/Robot", -1.4f},         {"Prefabs/Projectile", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        json hazard = Place(c.path, "Hazard", 12, c.y);
        if (std::string(c.path) == "Prefabs/Dusklet")  // always awake
            hazard["components"] = json::array({{{"type", "DuskletHazard"}, {"triggerWidth", 0}}});
        if (std::string(c.path) == "Prefabs/Robot")  // its body (on stilts) at the hero's height; wakes too late to rise
            hazard["components"] = json::array({{{"type", "HazardRobot"}, {"triggerWidth", 0.2}}});
        if (std::string(c.path) == "Prefabs/Projectile")
            hazard["components"] = json::array({{{"type", "ProjectileObject"}, {"Speed", 0}}});
        LoadWith(hazard);
        engine::GameObject* heroObject = engine::GameObject::FindWithTag("Hero");
        ASSERT_NE(heroObject, nullptr);
        auto* hero = heroObject->GetComponent<HeroController>();
        ASSERT_NE(hero, nullptr);
        int hits = 0;
        const auto watch = EventManager::OnHazardCollected.Add([&hits] { ++hits; });
        engine::GameObject* hazardObject = engine::GameObject::Find("Hazard");
        ASSERT_NE(hazardObject, nullptr);
        auto* heroTrigger = [&]() -> engine::physics::Collider2D* {
            for (auto* c : heroObject->GetComponents<engine::physics::Collider2D>())
                if (c->isTrigger()) return c;
            return nullptr;
        }();
        ASSERT_NE(heroTrigger, nullptr);
        auto overlapping = [&] {
            for (auto* c : hazardObject->GetComponentsInChildren<engine::physics::Collider2D>())
                if (c->enabled() && c->bounds().Intersects(heroTrigger->bounds())) return true;
            return false;
        };
        // From the first overlap until the hero is clear of the hazard again: one touch.
        bool touched = false;
        int worstDrop = 0, last = hero->currentHealth;
        for (int frame = 0; frame < 300 && heroObject->activeInHierarchy(); ++frame) {
            Step(1, 0.02);
            worstDrop = std::max(worstDrop, last - hero->currentHealth);
            last = hero->currentHealth;
            const bool now = overlapping();
            if (touched && !now) break;
            touched |= now;
        }
        EXPECT_TRUE(touched);
        EXPECT_EQ(hits, 1);
        EXPECT_EQ(hero->currentHealth, hero->MaxHealth - 1);
        EXPECT_EQ(worstDrop, 1);
        EventManager::OnHazardCollected.Remove(watch);
    }
}

// The completion run's own checks catch what they are there for, and say where: a hero that
// leaves the view, and a hazard that hurts twice in one touch (as a template with two
// colliders once did).
TEST_F(HazardTouchTest, TheRunStopsWhereTheHeroLeavesTheViewOrAHazardHurtsTwice) {
    struct Case {
        const char* what;
        const char* hazard;
        const char* expected;
    };
    const Case cases[] = {{"view lost", "Prefabs/Spikes", "the hero left the view"},
                          {"second hit", "Prefabs/Dusklet", "Hazard hurt twice in one touch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool lose = std::string(c.what) == "view lost";
        // The hazard sits beyond the view lost at frame 40, and the minion is awake at once.
        json hazard = Place(c.hazard, "Hazard", lose ? 60 : 12, 0.5f);
        if (!lose) hazard["components"] = json::array({{{"type", "DuskletHazard"}, {"triggerWidth", 0}}});
        LoadWith(hazard);
        auto* hero = engine::GameObject::FindWithTag("Hero")->GetComponent<HeroController>();
        int frame = 0, hits = 0, repeatAt = -1;
        const auto watch = EventManager::OnHazardCollected.Add([&] {
            if (++hits == 1) repeatAt = frame + 2;
        });
        const RunResult r = PlayLoadedLevel(false, 0, 400, [&] {
            hero->_userHasControl = false;  // it runs straight on, whatever the player taps
            Step(1, 0.02);
            ++frame;
            if (lose && frame == 40) {
                auto* camera = engine::render::Camera::main();
                camera->gameObject().GetComponent<CameraFollow>()->set_enabled(false);
                camera->transform().SetPosition(camera->transform().position() + engine::Vector3{0, 12, 0});
            }
            // The same touch reported again a little later.
            if (frame == repeatAt) EventManager::TriggerEvent(GameEvent::HAZARD_COLLECTED);
        });
        EventManager::OnHazardCollected.Remove(watch);
        EXPECT_FALSE(r.finished);
        EXPECT_NE(r.failure.find(c.expected), std::string::npos) << r.failure;
        EXPECT_EQ(r.failure.rfind("frame " + std::to_string(lose ? 39 : repeatAt - 1) + ",", 0), 0u) << r.failure;
    }
}

// The shipped templates as a level holds them: splats lying on the ground stay through a
// respawn, thrown ones (projectiles) are gone, and every other hazard is back.
TEST_F(HazardTouchTest, AfterARespawnLyingSplatsStayAndThrownOnesAreGone) {
    struct Case { const char* path; bool stays; };
    const Case cases[] = {{"Prefabs/Spikes", true}, {"Prefabs/Splat", true},      {"Prefabs/Spout", true},
                          {"Prefabs/Moth", true},   {"Prefabs/GreenCloud", true}, {"Prefabs/Projectile", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        json hazard = Place(c.path, "Hazard", 40, 0.15f);
        if (std::string(c.path) == "Prefabs/Projectile")
            hazard["components"] = json::array({{{"type", "ProjectileObject"}, {"Speed", 0}}});
        LoadWith(hazard);
        Step(5, 0.02);
        EventManager::TriggerEvent(GameEvent::HERO_SPAWNED);
        Step(1, 0.02);
        engine::GameObject* h = engine::GameObject::Find("Hazard");
        EXPECT_EQ(h != nullptr && h->activeInHierarchy(), c.stays);
    }
}

// The sticky-jump hero's upside-down look reaches the picture on its template's child
// "Costume": the object turns over in a regular level, the picture flips in an endless run.
// Whatever the hero shows (its trail too, once powered) draws on a layer the project has.
TEST_F(HazardTouchTest, TheStickyJumpHeroTurnsItsCostumeUpsideDown) {
    for (const char* mode : {"NORMAL", "ENDLESS"}) {
        SCOPED_TRACE(mode);
        const bool endless = std::string(mode) == "ENDLESS";
        LoadWith(Place("Prefabs/StickySurface", "Sticky", 5, 4.f), "Prefabs/HeroGrapploTwo",
                 json::array({{{"type", "GrapploTwo"}, {"Mode", mode}}}));
        engine::GameObject* hero = engine::GameObject::FindWithTag("Hero");
        ASSERT_NE(hero, nullptr);
        auto* costume = hero->transform().Find("Costume");
        ASSERT_NE(costume, nullptr);
        auto* picture = costume->gameObject().GetComponent<engine::render::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        Step(20, 0.02);  // running under the surface
        hero->GetComponent<HeroController>()->startPowerUp();
        engine::input::Input::InjectTap({960, 540});
        bool upsideDown = false;
        for (int f = 0; f < 30 && !upsideDown; ++f) {
            Step(1, 0.02);
            upsideDown = endless ? picture->flipY : costume->lossyScale().y < 0;
        }
        EXPECT_TRUE(upsideDown);
        EXPECT_EQ(hero->transform().localScale().y < 0, !endless);
        const auto& layers = engine::ProjectSettings::Get().sortingLayers;
        for (auto* r : hero->GetComponentsInChildren<engine::render::Renderer>(true))
            EXPECT_NE(std::find(layers.begin(), layers.end(), r->sortingLayerName()), layers.end())
                << r->gameObject().name() << " draws on '" << r->sortingLayerName() << "'";
    }
}

} // namespace
} // namespace levelplay

#include "gameplay/hazards/ObjectPool.h"
#include "gameplay/hazards/ProjectileObject.h"
#include "gameplay/hazards/ProjectileSpawner.h"
#include "tests/gameplay/play/LevelPlayFixture.h"

namespace playtest {
namespace {

class ProjectilesTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        WriteResource("Shots/Splat.json", Shot("Splat").dump());
        WriteResource("Shots/Moth.json", Shot("Moth").dump());
        WriteResource("Shots/Plain.json", json{{"object", {{"name", "Plain"}}}}.dump());
    }
    static json Shot(const std::string& name) {
        return {{"object", {{"name", name}, {"layer", "Hazards"},
                            {"components", {{{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}, {"isTrigger", true}},
                                            {{"type", "ProjectileObject"}},
                                            {{"type", "HazardObject"}, {"Type", "SPLAT"}}}}}}};
    }
    static json Spawner(json templates, bool withHeights = true) {
        json s = {{"name", "Spawner"}, {"position", {0, 0, 0}},
                  {"components", {{{"type", "BoxCollider2D"}, {"size", {20, 10}}, {"isTrigger", true}},
                                  {{"type", "ProjectileSpawner"}, {"PoolCount", 3}, {"PoolObjects", templates}}}}};
        if (withHeights) s["children"] = {{{"name", "Low"}, {"position", {0, 1, 0}}}, {{"name", "High"}, {"position", {0, 3, 0}}}};
        return s;
    }
    static json Probe(float x) {
        return {{"name", "Probe"}, {"tag", "Hero"}, {"layer", "Hero"}, {"position", {x, 0.5, 0}},
                {"components", {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                {{"type", "BoxCollider2D"}, {"size", {1, 1}}, {"isTrigger", true}}}}};
    }
    int Active() {
        int n = 0;
        for (auto* p : engine::GameObject::FindObjectsOfType<ProjectileObject>()) n += p->gameObject().activeInHierarchy();
        return n;
    }
};

TEST_F(ProjectilesTest, PoolGrowsByAWholeBatchWhenEveryInstanceIsInUse) {
    Load(json::array({Camera()}));
    auto splat = engine::assets::Resources::Load<engine::assets::Prefab>("Shots/Splat");
    auto moth = engine::assets::Resources::Load<engine::assets::Prefab>("Shots/Moth");
    ObjectPool pool({splat, moth}, 10, nullptr);
    ASSERT_EQ(pool.GetPooledObjects().size(), 20u);
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* go = pool.GetPooledObject();
        ASSERT_NE(go, nullptr);
        go->SetActive(true);
    }
    EXPECT_EQ(pool.GetPooledObjects().size(), 20u);
    EXPECT_NE(pool.GetPooledObject(), nullptr);
    EXPECT_EQ(pool.GetPooledObjects().size(), 40u);
}

TEST_F(ProjectilesTest, HeroInTheZoneDrawsProjectilesFromTheRightEdgeThatFlyLeft) {
    Load({Camera(), Spawner({"Shots/Splat", "Shots/Moth"}), Probe(0)});
    Frames(49);
    EXPECT_EQ(Active(), 0);
    Frames(2);
    ASSERT_EQ(Active(), 1);
    ProjectileObject* shot = nullptr;
    for (auto* p : engine::GameObject::FindObjectsOfType<ProjectileObject>()) shot = p;
    const engine::Vector3 start = shot->transform().position();
    EXPECT_NEAR(start.x, 5.f * 16 / 9, 0.2f);
    EXPECT_TRUE(start.y == 1.f || start.y == 3.f);
    Frames(10);
    EXPECT_NEAR(shot->transform().position().x, start.x - 2.f, 0.05f);
    // The trigger exit comes first here: what is in flight flies on, nothing new comes.
    engine::GameObject::Find("Probe")->transform().SetPosition({40, 0.5f, 0});
    Frames(60);
    EXPECT_EQ(Active(), 1);
    EXPECT_LT(shot->transform().position().x, start.x - 13.f);
    Frames(120);  // half a screen beyond the left edge
    EXPECT_EQ(Active(), 0);
}

TEST_F(ProjectilesTest, SpawnerWithoutWhatItNeedsSkipsTheSpawnWithALogLine) {
    struct Case { json objects; const char* line; };
    const Case cases[] = {
        {json::array({Camera(), Spawner(json::array())}), "has no projectile to launch"},
        {json::array({Camera(), Spawner({"Shots/Splat"}, false)}), "has no spawn heights"},
        {json::array({Camera(), Spawner({"Shots/Plain"})}), "has no ProjectileObject"},
    };
    for (const auto& c : cases) {
        log->Clear();
        Load(c.objects);
        auto* spawner = Find<ProjectileSpawner>("Spawner");
        spawner->SpawnProjectile();
        EXPECT_EQ(log->Count(c.line), 1) << c.line;
        EXPECT_EQ(Active(), 0) << c.line;
    }
}

} // namespace
} // namespace playtest

/*
 * Checks the objects that make up a level: the endless chain of modules, the floating platform,
 * the secret area and the tutorial sign. The endless tests build a pool of inactive modules and a
 * controller that refers to them by id, then push the camera right so that the controller draws
 * module after module. The other tests load one object and compare the layout it builds, or move a
 * visitor past it. Find sees active objects alone, so a null result often serves as the check that
 * something is hidden.
 */
#include <vector>

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/level/CollectableObject.h"
#include "gameplay/objects/EndlessLevelController.h"
#include "tests/gameplay/level/LevelFixture.h"

namespace leveltest {
namespace {

class LevelObjectsTest : public LevelTest {
protected:
    // A pool module with one coin under "PickUps" and one coin in a group below it.
    static json Module(int id, bool active = false) {
        // The number shows up twice: in the name, which Find uses, and as id 100 + number, which
        // the controller's refs use. Module 2 is "Module2" with id 102 and coins "Module2Coin" and
        // "Module2GroupCoin".
        const std::string n = "Module" + std::to_string(id);
        return {{"id", 100 + id}, {"name", n}, {"active", active}, {"position", {0, -1, 0}},
                {"components", {{{"type", "LevelModule"}, {"_moduleWidth", 10}}}},
                {"children", {{{"name", "PickUps"},
                               {"children", {Pickup(n + "Coin", "COIN", 3, 1),
                                             {{"name", "Group"}, {"children", {Pickup(n + "GroupCoin", "COIN", 6, 1)}}}}}}}}};
    }
    // The refs must match the ids given in Module(), and their order is the pool order, so
    // `_modules[2]` is module 2.
    static json Controller(int pool) {
        json refs = json::array();
        for (int i = 0; i < pool; ++i) refs.push_back({{"ref", 100 + i}});
        return {{"name", "Endless"}, {"components", {{{"type", "EndlessLevelController"}, {"_modules", refs}}}}};
    }
    // Runs the camera right and notes each module drawn, in order.
    std::vector<int> Draws(EndlessLevelController& ctl, int frames) {
        std::vector<int> drawn;
        // The module in place at the start is not a draw, so it is taken as the starting point and
        // stays out of the list.
        int last = ctl._moduleId1;
        for (int f = 0; f < frames; ++f) {
            auto& cam = MainCamera()->transform();
            cam.SetPosition(cam.position() + engine::Vector3{0.5f, 0, 0});
            Frames(1);
            // Notes a change of id, so a module drawn twice running would show up once, as would
            // two draws within one frame.
            if (ctl._moduleId1 != last) drawn.push_back(last = ctl._moduleId1);
        }
        return drawn;
    }
};

TEST_F(LevelObjectsTest, EndlessModulesChainAndThreeCycleInAFixedOrder) {
    Load({Camera(), Module(0), Module(1), Module(2), Controller(3)});
    auto* ctl = Find<EndlessLevelController>("Endless");
    // Two modules are placed at load, one module width of 10 apart, starting left of the camera at
    // 0. Their own height of -1 is kept.
    EXPECT_FLOAT_EQ(Position("Module0").x, -12);
    EXPECT_FLOAT_EQ(Position("Module1").x, -2);
    EXPECT_FLOAT_EQ(Position("Module1").y, -1);
    const std::vector<int> drawn = Draws(*ctl, 200);  // 100 units
    ASSERT_GE(drawn.size(), 6u);
    // Modules 0 and 1 are in place at the start, so the first draw is 2, then 0, then 1: (0 + 2) %
    // 3 = 2, (1 + 2) % 3 = 0, (2 + 2) % 3 = 1.
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], static_cast<int>((i + 2) % 3)) << i;
    // The newest module follows on from the one before it; only the two in place are active.
    engine::GameObject* current = ctl->_currentModule.get();
    engine::GameObject* prev = ctl->_prevModule.get();
    EXPECT_FLOAT_EQ(current->transform().position().x, prev->transform().position().x + 10);
    int active = 0;
    // Adds 1 for each module that Find can see, which counts the active ones.
    for (int i = 0; i < 3; ++i) active += engine::GameObject::Find("Module" + std::to_string(i)) != nullptr;
    EXPECT_EQ(active, 2);
}

TEST_F(LevelObjectsTest, ADrawnModuleGetsItsPickUpsBack) {
    Load({Camera(), Module(0), Module(1), Module(2), Controller(3)});
    auto* ctl = Find<EndlessLevelController>("Endless");
    for (const char* coin : {"Module2Coin", "Module2GroupCoin"}) {
        engine::GameObject* c = engine::GameObject::Find(coin);
        ASSERT_EQ(c, nullptr) << "module 2 waits inactive";
    }
    // Take module 2's coins out of play before it is drawn.
    auto* module2 = ctl->_modules[2].get();
    // `true` takes in inactive objects, needed because the whole module is still inactive.
    // Switching off the coins themselves means that activating the module alone would not bring
    // them back.
    for (auto* item : module2->GetComponentsInChildren<CollectableObject>(true)) item->gameObject().SetActive(false);
    // The counter is static and already holds the coins registered at load, so the test compares
    // the difference.
    const int registered = CoinManager::COINS_REGISTERED;
    while (ctl->_moduleId1 != 2) Draws(*ctl, 1);
    EXPECT_NE(engine::GameObject::Find("Module2Coin"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Module2GroupCoin"), nullptr);
    EXPECT_EQ(CoinManager::COINS_REGISTERED - registered, 2) << "each reset coin counts as offered again";
}

TEST_F(LevelObjectsTest, APoolOfFewerThanThreeNeverHangs) {
    struct Case { int pool; std::vector<int> expected; };
    for (const Case& c : {Case{2, {0, 1, 0, 1}}, Case{1, {}}, Case{0, {}}}) {
        json scene = {Camera(), Controller(c.pool)};
        for (int i = 0; i < c.pool; ++i) scene.push_back(Module(i));
        Load(scene);
        auto* ctl = Find<EndlessLevelController>("Endless");
        std::vector<int> drawn = Draws(*ctl, 100);
        // Compares the opening draws: a longer list is cut to the expected length, while a shorter
        // one keeps its own size and so differs.
        drawn.resize(std::min(drawn.size(), c.expected.size()));
        EXPECT_EQ(drawn, c.expected) << c.pool;
        EXPECT_EQ(log->Count("at least three are needed"), 1) << c.pool;
        // The cases share one log, and without this the next case would count the previous warning
        // too.
        log->Clear();
    }
}

TEST_F(LevelObjectsTest, FloatingPlatformOfWidthFour) {
    auto rope = [](const char* name, int id) {
        return json{{"id", id}, {"name", name}, {"components", {{{"type", "LineRenderer"}}}}};
    };
    Load({Camera(),
          {{"name", "Platform"}, {"position", {5, 2, 0}},
           {"components", {{{"type", "BoxCollider2D"}}, {{"type", "FloatingPlatform"}, {"width", 4},
                                                          {"ropeLeft", {{"ref", 11}}}, {"ropeRight", {{"ref", 12}}}}}},
           {"children", {{{"name", "edge_left"}}, {{"name", "middle"}}, {{"name", "edge_right"}},
                         rope("RopeL", 11), rope("RopeR", 12)}}}});
    auto* box = engine::GameObject::Find("Platform")->GetComponent<engine::physics::BoxCollider2D>();
    // The box is 5 wide for a platform width of 4, half a unit more at either end. The edges sit
    // half the width from the centre at x 5, so at 3 and 7, and the middle piece is stretched to
    // 4.
    EXPECT_EQ(box->size(), (engine::Vector2{5, 0.4f}));
    EXPECT_EQ(Position("edge_left"), (engine::Vector3{3, 2, 0}));
    EXPECT_EQ(Position("edge_right"), (engine::Vector3{7, 2, 0}));
    EXPECT_EQ(engine::GameObject::Find("middle")->transform().localScale(), (engine::Vector3{4, 1, 1}));
    for (const char* name : {"RopeL", "RopeR"}) {
        auto* line = engine::GameObject::Find(name)->GetComponent<engine::render::LineRenderer>();
        EXPECT_EQ(line->transform().localPosition().z, -6) << name;
        EXPECT_EQ(line->positions, (std::vector<engine::Vector3>{{0, 0, 0}, {0, 50, 0}})) << name;
        EXPECT_EQ(line->sortingLayerName(), "Objects");
        EXPECT_EQ(line->sortingOrder, 5);
    }
    EXPECT_FLOAT_EQ(Position("RopeL").x, 3);
    EXPECT_FLOAT_EQ(Position("RopeR").x, 7);
}

// The visitor carries a body and a trigger box, as the hero does: both enter at each visit,
// and each visit plays the sound once.
TEST_F(LevelObjectsTest, SecretAreaUncoversForGoodAndPlaysAtEveryEntry) {
    json visitor = {{"name", "Visitor"}, {"tag", "Hero"}, {"layer", "Hero"}, {"position", {-5, 0.5, 0}},
                    {"components", {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                    {{"type", "PolygonCollider2D"}},
                                    {{"type", "BoxCollider2D"}, {"size", {1.1, 1.1}}, {"isTrigger", true}}}}};
    Load({Camera(), visitor,
          {{"name", "Secret"}, {"position", {0, 0, 0}}, {"components", {{{"type", "SecretArea"}, {"triggerWidth", 2}}}},
           {"children", {{{"name", "Content"}}, {{"name", "Cover"}}}}}});
    EXPECT_EQ(engine::GameObject::Find("Content"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Cover"), nullptr);
    auto* body = engine::GameObject::Find("Visitor")->GetComponent<engine::physics::Rigidbody2D>();
    // Two visits, in to x 1 and back out to -5. The frames after each move give physics time to
    // report the entry or exit before the next one.
    for (float x : {1.f, -5.f, 1.f, -5.f}) {
        body->MovePosition({x, 0.5f});
        Frames(3);
    }
    // Two colliders entering twice make four entries, yet two sounds are expected.
    EXPECT_EQ(SoundCount("Tada"), 2);
    // The visitor is outside again by now, so the area has stayed uncovered after it left.
    EXPECT_NE(engine::GameObject::Find("Content"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Cover"), nullptr);
}

TEST_F(LevelObjectsTest, TutorialSignGoesOnceTheHeroHasPassedIt) {
    Load({Camera(), Marker("Hero", 0, 0, "Hero"),
          {{"name", "Sign"}, {"position", {5, 2, 0}}, {"components", {{{"type", "TutorialObject"}}}}}});
    auto& hero = engine::GameObject::Find("Hero")->transform();
    // At x 5 the hero is level with the sign, which must still stand; 5.01 is enough to remove it.
    for (float x : {4.f, 5.f}) {
        hero.SetPosition({x, 0, 0});
        Frames(1);
        EXPECT_NE(engine::GameObject::Find("Sign"), nullptr) << x;
    }
    hero.SetPosition({5.01f, 0, 0});
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("Sign"), nullptr);
    hero.SetPosition({0, 0, 0});  // a respawn behind it
    Frames(5);
    EXPECT_EQ(engine::GameObject::Find("Sign"), nullptr);
}

} // namespace
} // namespace leveltest

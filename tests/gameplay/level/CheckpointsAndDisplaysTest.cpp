#include "gameplay/controller/CheckpointManager.h"
#include "gameplay/ui/HealthHUD.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/gameplay/level/LevelRunFixture.h"

namespace leveltest {
namespace {

using Lines = std::vector<std::string>;

class CheckpointsTest : public LevelRunTest {};

TEST_F(CheckpointsTest, LastCheckpointStrictlyBehindAndItsReport) {
    OpenLevel("LevelRegular", "level_swiftail_01");
    // Checkpoints listed out of order; one sits at the origin, two share x 30.
    std::vector<engine::GameObject*> points;
    for (auto [name, x] : std::vector<std::pair<const char*, float>>{{"C50", 50}, {"C30a", 30}, {"C0", 0}, {"C30b", 30}, {"C10", 10}}) {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetPosition({x, x == 0 ? 0.f : 2.f, 0});
        points.push_back(go);
    }
    CheckpointManager checkpoints(points);
    struct Case { float diedAt; engine::Vector3 expected; const char* report; };
    for (const Case& c : std::vector<Case>{
             {-5, {0, 0, 0}, nullptr},                 // none behind
             {5, {0, 0, 0}, "Checkpoint_Spawn_01"},    // the origin checkpoint reads as none
             {10, {0, 0, 0}, "Checkpoint_Spawn_01"},   // dying on a checkpoint does not count it
             {31, {30, 2, 0}, "Checkpoint_Spawn_04"},  // equal x keep their order: the later of the two
             {80, {50, 2, 0}, nullptr}}) {             // beyond the last: no report
        analytics.clear();
        EXPECT_EQ(checkpoints.GetLastCheckpoint(c.diedAt), c.expected) << c.diedAt;
        EXPECT_EQ(analytics, c.report ? Lines{std::string("level Swiftail_01=") + c.report} : Lines{}) << c.diedAt;
    }
}

TEST_F(CheckpointsTest, HealthPicturesAndTheCoinCounter) {
    OpenLevel("LevelRegular", "level_swiftail_01");
    auto* hud = engine::GameObject::Find("HealthHUD")->GetComponent<Assets::scripts::ui::HealthHUD>();
    ASSERT_EQ(hud->maxHealth, 3);
    struct Case { int health; int picture; };
    for (Case c : {Case{-2, 0}, Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{9, 2}}) {
        hud->updateHUD(c.health);
        EXPECT_EQ(hud->target->sprite, hud->HUdImages[static_cast<size_t>(c.picture)]) << c.health;
    }
    // Coins count by the multiplier in force; the display shows the counter (not points).
    auto* count = engine::GameObject::Find("Count")->GetComponent<engine::ui::Text>();
    const int before = CoinManager::COINS_COLLECTED;
    hero()->activateMultiplier(4);
    EventManager::TriggerEvent(GameEvent::COIN_COLLECTED);
    EXPECT_EQ(CoinManager::COINS_COLLECTED, before + 4);
    EXPECT_EQ(count->text, std::to_string(before + 4));
}

TEST_F(CheckpointsTest, AHazardUnderTheShieldChangesNothing) {
    OpenLevel("LevelRegular", "level_swiftail_01");
    Frames(10);
    hero()->activateShield();
    log->Clear();
    EventManager::TriggerEvent(GameEvent::HAZARD_COLLECTED);
    EXPECT_EQ(hero()->currentHealth, 3);
    EXPECT_EQ(log->Count("HANDLE HAZARD ACTIVATED"), 0);
    hero()->deactivateShield();
    Frames(1);
    EventManager::TriggerEvent(GameEvent::HAZARD_COLLECTED);
    EXPECT_EQ(hero()->currentHealth, 2);
    EXPECT_EQ(log->Count("HANDLE HAZARD ACTIVATED"), 1);
}

} // namespace
} // namespace leveltest

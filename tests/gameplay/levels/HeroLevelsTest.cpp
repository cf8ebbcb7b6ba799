/*
 * Plays five shipped levels to their end with the automatic player and checks that the hero's
 * power and the level's own objects really took effect. Each test loads a scene, then hands Play a
 * lambda that samples the world after every physics step and keeps what it saw in locals: a peak,
 * a latched flag or a set of ids. Those locals are checked after the run, because a burst of speed
 * or a grip on a ceiling may be long over when the stage ends.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/hazards/DuskletHazard.h"
#include "gameplay/hazards/HazardRobot.h"
#include "gameplay/hazards/ProjectileObject.h"
#include "gameplay/hazards/ProjectileSpawner.h"
#include "gameplay/heroes/GrapploTwo.h"
#include "gameplay/objects/DestructableObject.h"
#include "gameplay/objects/NightObject.h"
#include "gameplay/objects/SecretArea.h"
#include "tests/gameplay/levels/LevelFixture.h"
#include "tests/gameplay/levels/LevelRunner.h"

namespace levelplay {
namespace {

// Each hero plays a shipped level of its own through the automatic player, and meets its
// own objects there: what its power acts on, its surfaces, its signs.
class HeroLevelsTest : public ShippedLevelTest {
protected:
    // Plays the loaded level to its end; `watch` runs after every frame.
    RunResult Play(const std::function<void()>& watch) {
        // The frame budget grows with the stage: a sensor at x 200 gives 200 / 10 * 75 + 250 =
        // 1750 frames, which is 35 s at 0.02 s a frame. Without a sensor the budget is 0.
        auto* sensor = engine::GameObject::FindWithTag("StageEndSensor");
        const int maxFrames = sensor ? static_cast<int>(sensor->transform().position().x / 10.f * 75.f) + 250 : 0;
        return PlayLoadedLevel(false, 0, maxFrames, [&] {
            Step(1, 0.02);
            watch();
        });
    }
    // The hero as found at the start (the tag search misses it while it is inactive).
    engine::GameObject* Hero() {
        // The search is repeated on each call until it succeeds; from then on the kept reference
        // answers, even if the hero is switched off later. The watchers test the result for null,
        // since they run on every frame.
        if (!hero_) hero_ = engine::GameObject::FindWithTag("Hero");
        return hero_.get();
    }
    // A secret counts as uncovered when its content object is active. The search includes inactive
    // areas, so one that has been switched off still counts.
    static bool AnySecretUncovered() {
        for (auto* s : engine::GameObject::FindObjectsOfType<SecretArea>(true))
            if (auto* content = s->_content.get(); content && content->activeSelf()) return true;
        return false;
    }
    // Counts sprite renderers whose object's name starts with the prefix: rfind from position 0
    // can match only at the very start, so "PickUpHint(Clone)" counts and "MyPickUpHint" does not.
    static int Named(const std::string& prefix) {
        int n = 0;
        for (auto* r : engine::GameObject::FindObjectsOfType<engine::render::SpriteRenderer>(true))
            n += r->gameObject().name().rfind(prefix, 0) == 0;
        return n;
    }

private:
    engine::Ref<engine::GameObject> hero_;
};

TEST_F(HeroLevelsTest, SwiftailRunsFasterWhilePoweredFindsTheSecretAndSeesTheFirstShieldsHint) {
    ASSERT_TRUE(Load("level_swiftail_12"));
    // Counted before the run, while no shield has yet been collected in this level.
    EXPECT_GE(Named("PickUpHint"), 1) << "a shield never picked up shows its hint";
    float fastest = 0;
    const RunResult r = Play([&] {
        // Keeps the peak rather than the last speed, so a power that wears off before the finish
        // still counts.
        if (auto* body = Hero() ? Hero()->GetComponent<engine::physics::Rigidbody2D>() : nullptr)
            fastest = std::max(fastest, body->velocity().x);
    });
    EXPECT_TRUE(r.finished) << r.failure;
    EXPECT_GT(fastest, 14.f) << "the power-up's speed";
    EXPECT_TRUE(AnySecretUncovered());
}

TEST_F(HeroLevelsTest, SkywrenMakesHiddenObjectsAppearWithItsPower) {
    ASSERT_TRUE(Load("level_skywyn_05"));
    int powerUps = 0;
    // The event is static while the counter is a local of this test; the fixture's TearDown clears
    // the listeners, so none is left holding a dead reference.
    EventManager::OnPowerUpCollected.Add([&powerUps] { ++powerUps; });
    bool shown = false;
    const RunResult r = Play([&] {
        // A hidden object counts as shown once its collider is enabled. One such frame is enough,
        // as the flag is never set back.
        for (auto* n : engine::GameObject::FindObjectsOfType<NightObject>())
            if (auto* c = n->_collider.get(); c && c->enabled()) shown = true;
    });
    EXPECT_TRUE(r.finished) << r.failure;
    // Exactly one: both a missed power-up and an event raised twice fail here.
    EXPECT_EQ(powerUps, 1);
    EXPECT_TRUE(shown) << "no hidden object appeared while the power was on";
}

TEST_F(HeroLevelsTest, GrapploHangsFromTheCeilingAndSmashesObstaclesWhilePowered) {
    ASSERT_TRUE(Load("level_grappo_05"));
    bool hung = false;
    // A negative vertical scale means the hero is drawn upside down, which is how hanging is
    // recognised.
    const RunResult r = Play([&] { hung |= Hero() && Hero()->transform().localScale().y < 0; });
    EXPECT_TRUE(r.finished) << r.failure;
    EXPECT_TRUE(hung);
    int smashed = 0;
    // Obstacles can be counted after the run because a smashed one is told by its disabled
    // collider. Passing true also finds those that have been made inactive.
    for (auto* d : engine::GameObject::FindObjectsOfType<DestructableObject>(true))
        if (auto* c = d->gameObject().GetComponent<engine::physics::Collider2D>(); c && !c->enabled()) ++smashed;
    EXPECT_GE(smashed, 1);
}

TEST_F(HeroLevelsTest, GrapploTwoSticksToItsSurfacesAfterItsSign) {
    ASSERT_TRUE(Load("level_grappo_28"));
    ASSERT_NE(Hero()->GetComponent<GrapploTwo>(), nullptr);
    EXPECT_NE(engine::GameObject::Find("TutorialSignSticky"), nullptr);
    bool stuck = false;
    const RunResult r = Play([&] {
        auto* hero = Hero() ? Hero()->GetComponent<GrapploTwo>() : nullptr;
        // All conditions must hold in the same frame, so being upside down without being attached
        // to a sticky surface does not count.
        stuck |= hero && hero->_isStickyJump && hero->_isStickyAttached && Hero()->transform().localScale().y < 0;
    });
    EXPECT_TRUE(r.finished) << r.failure;
    EXPECT_TRUE(stuck) << "the hero never ran along a sticky surface";
}

// A late level's enemies do what they are placed for while the hero passes: each minion hops
// at its marker, each robot's body rises out of its base, each spawner throws projectiles.
TEST_F(HeroLevelsTest, ALateLevelsMinionsHopRobotsRiseAndSpawnersThrow) {
    ASSERT_TRUE(Load("level_swiftail_26"));
    // Keyed by instance id rather than by pointer, so that the entries stay usable if an object is
    // gone before the checks at the end.
    std::map<std::int64_t, float> minionRise, robotRise;
    std::map<std::int64_t, float> minionStart, robotStart;
    for (auto* d : engine::GameObject::FindObjectsOfType<DuskletHazard>()) {
        minionStart[d->GetInstanceID()] = d->transform().position().y;
        // Entered as 0 up front: a minion that never moves keeps its entry and fails the final
        // check instead of being left out.
        minionRise[d->GetInstanceID()] = 0;
    }
    for (auto* robot : engine::GameObject::FindObjectsOfType<HazardRobot>()) {
        // The body's height is taken relative to its parent, and the same measure is used during
        // the run.
        robotStart[robot->GetInstanceID()] = robot->bodyBase->transform().localPosition().y;
        robotRise[robot->GetInstanceID()] = 0;
    }
    ASSERT_GE(minionStart.size(), 1u);
    ASSERT_GE(robotStart.size(), 1u);
    const std::size_t spawners = engine::GameObject::FindObjectsOfType<ProjectileSpawner>().size();
    ASSERT_GE(spawners, 1u);
    std::set<std::int64_t> thrown;
    const RunResult r = Play([&] {
        for (auto* d : engine::GameObject::FindObjectsOfType<DuskletHazard>()) {
            float& rise = minionRise[d->GetInstanceID()];
            // Holds the highest point above the start: a minion starting at y 0.5 and peaking at
            // 1.25 ends with 0.75, above the 0.5 asked for.
            rise = std::max(rise, d->transform().position().y - minionStart[d->GetInstanceID()]);
        }
        for (auto* robot : engine::GameObject::FindObjectsOfType<HazardRobot>()) {
            float& rise = robotRise[robot->GetInstanceID()];
            rise = std::max(rise, robot->bodyBase->transform().localPosition().y - robotStart[robot->GetInstanceID()]);
        }
        // A set, because one projectile is active over many frames and must count once.
        for (auto* p : engine::GameObject::FindObjectsOfType<ProjectileObject>())
            if (p->_isActive) thrown.insert(p->GetInstanceID());
    });
    EXPECT_TRUE(r.finished) << r.failure;
    for (auto& [id, rise] : minionRise) EXPECT_GT(rise, 0.5f) << "a minion that never hopped";
    for (auto& [id, rise] : robotRise) EXPECT_GT(rise, 1.f) << "a robot that never rose";
    // The totals are compared: with 3 spawners, at least 3 different projectiles must have been
    // active during the run.
    EXPECT_GE(thrown.size(), spawners);
}

} // namespace
} // namespace levelplay

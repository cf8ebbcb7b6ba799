/*
 * Checks how InputTracker follows one finger: which object lies under it, whether the touch counts
 * as a click, and how far and how fast it moved. The tracker takes screen positions, so the tests
 * turn world positions into screen ones through the near camera before passing them on. Box A
 * covers x from -0.5 to 0.5 and box B from 3.5 to 4.5, which leaves x = 2 as empty space between
 * them. Tests of distance and velocity pass no cameras, since they need no hit object.
 */
#include "support/EngineTest.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "framework/BrackenBehaviour.h"
#include "framework/InputTracker.h"

namespace {

using engine::Vector3;
using Scaffolding::InputTracker;

// Two boxes, A at the origin and B at x = 4, seen by a camera over the origin; a second
// camera looks far away at empty space.
class InputTrackerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        a = Box("A", 0);
        b = Box("B", 4);
        near = Cam("Near", 0);
        far = Cam("Far", 500);
        // One frame lets the new objects take their place in the engine before a tracker looks for
        // them.
        Step();
    }
    engine::GameObject* Box(const char* name, float x) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition({x, 0, 0});
        go->AddComponent<engine::physics::BoxCollider2D>()->set_size({1, 1});
        return go;
    }
    engine::render::Camera* Cam(const char* name, float x) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition({x, 0, -10});
        return go->AddComponent<engine::render::Camera>();
    }
    Vector3 Over(float x) const { return near->WorldToScreenPoint({x, 0, 0}); }

    engine::GameObject *a = nullptr, *b = nullptr;
    engine::render::Camera *near = nullptr, *far = nullptr;
};

TEST_F(InputTrackerTest, ClickedWhileOverTheObjectItWentDownOn) {
    InputTracker t(3, Over(0), {near});
    EXPECT_EQ(t.FingerId(), 3);
    EXPECT_TRUE(t.Alive());
    EXPECT_EQ(t.HitObject(), a);
    EXPECT_TRUE(t.HitSceneObject(a));
    EXPECT_FALSE(t.HitSceneObject(b));
    t.UpdateTracker(Over(0.3f));
    // x = 0.3 is still inside A, so moving within the object keeps the click.
    EXPECT_TRUE(t.Clicked());
    t.UpdateTracker(Over(4));
    EXPECT_EQ(t.HitObject(), b);
    EXPECT_FALSE(t.Clicked());
    t.UpdateTracker(Over(2));  // empty space
    EXPECT_EQ(t.HitObject(), nullptr);
    // No object under the finger is not a match for a null argument, although both are null.
    EXPECT_FALSE(t.HitSceneObject(nullptr));
    EXPECT_FALSE(t.Clicked());
    t.KillTracker();
    EXPECT_FALSE(t.Alive());
}

// A click compares the object under the finger now with the one at the start; here both are none,
// which counts as the same.
TEST_F(InputTrackerTest, DownOnEmptySpaceAndUpOnEmptySpaceIsAClick) {
    InputTracker t(0, Over(2), {near});
    t.UpdateTracker(Over(2.2f));
    EXPECT_TRUE(t.Clicked());
}

struct CameraCase {
    const char* name;
    // Indices stand in for the cameras because the cases are built before the fixture has created
    // any.
    std::vector<int> cameras;  // 0 near, 1 far
    bool hitsA;
};

class CameraLists : public InputTrackerTest, public ::testing::WithParamInterface<CameraCase> {};

// Every camera overwrites the result: the last one of the list decides.
TEST_P(CameraLists, LastCameraDecides) {
    InputTracker::CameraList list;
    for (int c : GetParam().cameras) list.push_back(c == 0 ? near : far);
    InputTracker t(0, Over(0), list);
    EXPECT_EQ(t.HitObject() == a, GetParam().hitsA);
}

// In "NearThenFar" the near camera finds A and the far one, finding nothing, wipes it out. Turned
// round, A comes last and stays. With an empty list nothing is looked for, so no object is found.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraLists,
                         ::testing::Values(CameraCase{"NearOnly", {0}, true}, CameraCase{"NearThenFar", {0, 1}, false},
                                           CameraCase{"FarThenNear", {1, 0}, true}, CameraCase{"None", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTrackerTest, EmptyCameraListKeepsTheObjectFoundBefore) {
    InputTracker t(0, Over(0), {near});
    t.SetHitCamera({});
    // The finger is now over B, but with no camera to look through, A is neither replaced nor
    // cleared.
    t.UpdateTracker(Over(4));
    EXPECT_EQ(t.HitObject(), a);
}

TEST_F(InputTrackerTest, DeltaPositionAndTimeAlive) {
    InputTracker t(0, {100, 200, 0}, {});
    EXPECT_EQ(t.StartPosition().x, 100);
    t.UpdateTracker({130, 190, 0});
    EXPECT_FLOAT_EQ(t.DeltaPosition().x, 30);
    EXPECT_FLOAT_EQ(t.DeltaPosition().y, -10);
    EXPECT_FLOAT_EQ(t.DeltaPosition().z, 0);
    EXPECT_EQ(t.StartPosition().x, 100);
    EXPECT_EQ(t.Position().x, 130);
    EXPECT_GE(t.TimeAlive(), 0.f);
}

TEST_F(InputTrackerTest, KeepsTheLastTenSamplesAndMeasuresFromTheOldest) {
    InputTracker t(0, {0, 0, 0}, {});
    const float now = engine::Time::realtimeSinceStartup();
    // Twelve samples dated one second apart, from 12 s ago to 1 s ago, with x from 0 to 110.
    // Dating them back spares the test the waiting. Ten are kept, so the first two drop out.
    for (int i = 0; i < 12; ++i) t.SetNewVelocityData(now - 12.f + static_cast<float>(i), {static_cast<float>(i) * 10, 0, 0});
    EXPECT_EQ(t.SampleCount(), InputTracker::kMaxSamples);
    t.UpdateTracker({200, 50, 0});
    t.CalculateVelocity();
    // Oldest kept sample: the third (x 20, taken 10 s before `now`).
    const float elapsed = engine::Time::realtimeSinceStartup() - (now - 10.f);
    // The velocity is the oldest sample minus the present position, over the time between: (20 -
    // 200) / 10 is about -18 a second. A finger moving right thus has a negative x. The tolerance
    // covers the moment between the tracker's clock reading and the test's.
    EXPECT_NEAR(t.Velocity().x, (20.f - 200.f) / elapsed, 0.1f);
    EXPECT_NEAR(t.Velocity().y, (0.f - 50.f) / elapsed, 0.1f);
}

TEST_F(InputTrackerTest, SampleTakenThisInstantLeavesTheVelocityFinite) {
    InputTracker t(0, {0, 0, 0}, {});
    // Dated one second ahead, so the time since the sample is not positive even if the clock moves
    // on a little during the test.
    t.SetNewVelocityData(engine::Time::realtimeSinceStartup() + 1.f, {10, 0, 0});
    EXPECT_TRUE(std::isfinite(t.Velocity().x));
}

class Touched : public Brackenfold::BrackenBehaviour {};

TEST_F(InputTrackerTest, BehaviourInputHooksTakeTheTracker) {
    auto* touched = engine::GameObject::Create("T")->AddComponent<Touched>();
    InputTracker t(0, Over(0), {near});
    // The hooks are called directly with a tracker, so the down state is checked without any real
    // input.
    touched->HandleInputDown(t);
    EXPECT_TRUE(touched->IsInputDown());
    touched->HandleInputUp(t);
    EXPECT_FALSE(touched->IsInputDown());
}

} // namespace

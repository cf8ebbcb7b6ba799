#include "support/EngineTest.h"

#include "RenderTestSupport.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;
using namespace engine::render;

namespace {

class EffectsTest : public testsupport::EngineTest {
protected:
    ParticleSystem* MakeParticles() {
        auto* ps = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
        ps->burstCount = 12;
        ps->emissionRate = 60;   // one a frame at 60 frames a second
        ps->startLifetime = 0.5f;
        ps->duration = 1;
        return ps;
    }
};

TEST_F(EffectsTest, ParticlesBurstEmitAndExpireOnGameTime) {
    auto* ps = MakeParticles();
    Step();   // Start plays: the burst, then this frame's emission
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GE(ps->particleCount(), 12);
    Step(64);
    // Past a second: the first burst is gone; half a second of emission lives on, plus the
    // burst of the second cycle.
    EXPECT_NEAR(ps->particleCount(), 30 + 12, 3);

    Time::SetTimeScale(0);
    const int frozen = ps->particleCount();
    Step(120);
    EXPECT_EQ(ps->particleCount(), frozen);
    Time::SetTimeScale(1);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Step(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(EffectsTest, OneShotSystemsStopAfterTheirDurationAndDraw) {
    rendertest::MakeCamera();
    auto* ps = MakeParticles();
    ps->looping = false;
    ps->startSpeed = 0;
    ps->startSize = 1;
    ps->startColor = ps->endColor = {1, 0, 0, 1};
    Step();
    auto img = world->GetSubsystem<RenderSystem>().RenderToImage(480, 270);
    ASSERT_TRUE(img);
    EXPECT_EQ(rendertest::PixelAt(*img, 240, 135), (rendertest::Rgba{255, 0, 0, 255}));
    Step(60);
    EXPECT_FALSE(ps->isPlaying());
    Step(40);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(EffectsTest, ParticlesLeaveTheGameRandomSequenceAlone) {
    Random::InitState(5);
    const float first = Random::value();
    Random::InitState(5);
    MakeParticles()->spreadAngle = 90;
    Step(10);
    EXPECT_FLOAT_EQ(Random::value(), first);
}

TEST_F(EffectsTest, TrailsKeepPointsForTheirTime) {
    auto* trail = GameObject::Create("comet")->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 30; ++i) {
        trail->transform().SetPosition({i * 0.2f, 0, 0});
        Step();
    }
    EXPECT_NEAR(trail->positionCount(), 30, 1);  // half a second of points
    Step(31);  // standing still: no new points, the old ones age out
    EXPECT_LE(trail->positionCount(), 1);
}

} // namespace

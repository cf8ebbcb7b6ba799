/*
 * Builds a small canvas, panel and sparkle object by hand and checks how CTAParticles sizes the
 * emission box of the particle system beside it. Each case leaves out the container, the particle
 * system or neither. One Step starts the component, after which the box and the log are compared
 * with the case.
 */
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frontend/widgets/Widgets.h"

namespace {

struct SparkleCase {
    const char* name;
    bool container, particles;
    engine::Vector3 shape;  // the emission box after start
};

class CTAParticlesTest : public testsupport::EngineTest, public ::testing::WithParamInterface<SparkleCase> {};

// The sparkles cover the call to action's container; without either part nothing changes.
TEST_P(CTAParticlesTest, EmissionBoxTakesTheContainersSize) {
    const SparkleCase& c = GetParam();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* panel = engine::GameObject::Create("Panel", canvas);
    // The same 420 by 180 that the "Both" case expects as its box.
    engine::ui::RectTransform::Of(*panel).sizeDelta = {420, 180};
    engine::GameObject* go = engine::GameObject::Create("Sparkles", panel);
    engine::render::ParticleSystem* system = c.particles ? go->AddComponent<engine::render::ParticleSystem>() : nullptr;
    auto* cta = go->AddComponent<CTAParticles>();
    // Set before the first Step, so the container is already there when the component starts.
    if (c.container) cta->CTAContainer = &engine::ui::RectTransform::Of(*panel);
    Step();
    // With no particle system added, both sides are null.
    EXPECT_EQ(cta->particles(), system);
    if (system) {
        EXPECT_FLOAT_EQ(system->shapeScale.x, c.shape.x);
        EXPECT_FLOAT_EQ(system->shapeScale.y, c.shape.y);
        EXPECT_FLOAT_EQ(system->shapeScale.z, 0.f);
    }
    // The component names itself in the log exactly when a part is missing; "Both" must leave no
    // such entry.
    EXPECT_EQ(log->Contains("CTAParticles on Sparkles"), !(c.container && c.particles));
}

// The shape given for "NoParticles" is not compared, since there is no system to read it from.
INSTANTIATE_TEST_SUITE_P(Widgets, CTAParticlesTest,
                         ::testing::Values(SparkleCase{"Both", true, true, {420, 180, 0}},
                                           SparkleCase{"NoContainer", false, true, {0, 0, 0}},
                                           SparkleCase{"NoParticles", true, false, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include <string>

#include "engine/core/Files.h"
#include "engine/render/Camera.h"
#include "tests/gameplay/levels/LevelFixture.h"
#include "tests/gameplay/levels/LevelRunner.h"

namespace levelplay {
namespace {

// Endless levels are played for this distance: many times the length of their module pool.
constexpr float kEndlessDistance = 400;

struct LevelCase {
    std::string scene;
    bool bonus;
    float aspect = 0;  // of the view; 0 for the screen's own 16:9
};

std::vector<LevelCase> Cases(float aspect) {
    std::vector<LevelCase> out;
    int index = 0;
    for (const GameLevel& l : ShippedLevelTest::Catalogue()) {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer build plays the first level of each chapter and every bonus level.
        const int i = index % 37;
        ++index;
        if (!l.isBonus && i != 0 && i != 7 && i != 17 && i != 27) continue;
#endif
        out.push_back({l.Scene, l.isBonus, aspect});
    }
    (void)index;
    return out;
}

class LevelCompletionTest : public ShippedLevelTest, public ::testing::WithParamInterface<LevelCase> {};

// The automatic player finishes every regular level and survives the set distance in every
// endless one, within a bound of game frames: half again the frames of a run at the top speed.
TEST_P(LevelCompletionTest, AutomaticPlayerFinishes) {
    const LevelCase& c = GetParam();
    if (c.aspect > 0) UseViewAspect(c.aspect);
    ASSERT_TRUE(Load(c.scene));
    // The hero-in-view check holds the level's own camera to account: it must have one.
    auto* camera = engine::render::Camera::main();
    ASSERT_TRUE(camera && detail::HasCameraFollower(camera->gameObject())) << c.scene;
    float length = kEndlessDistance;
    if (!c.bonus) {
        auto* sensor = engine::GameObject::FindWithTag("StageEndSensor");
        ASSERT_NE(sensor, nullptr);
        length = sensor->transform().position().x;
    }
    const int maxFrames = static_cast<int>(length / 10.f * 50.f * 1.5f) + 250;
    const std::uint64_t writesBefore = engine::FrameIo::WritesInFrames();
    const RunResult r = PlayLoadedLevel(c.bonus, kEndlessDistance, maxFrames, [this] { Step(1, 0.02); });
    EXPECT_TRUE(r.finished) << c.scene << ": " << r.failure << " (" << r.taps << " taps, " << r.frames << " frames)";
    EXPECT_EQ(engine::FrameIo::WritesInFrames(), writesBefore) << c.scene << ": files written inside frames";
}

std::string CaseName(const ::testing::TestParamInfo<LevelCase>& info) {
    std::string n = info.param.scene;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LevelCompletionTest, ::testing::ValuesIn(Cases(0)), CaseName);
// A 4:3 screen shows less ahead of the hero: every level again with the narrower view.
INSTANTIATE_TEST_SUITE_P(FourByThree, LevelCompletionTest, ::testing::ValuesIn(Cases(4.f / 3.f)), CaseName);

} // namespace
} // namespace levelplay

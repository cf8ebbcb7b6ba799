/*
 * Checks when the splash hands over to the Landing scene, depending on when the advert set-up
 * reports back. HeldDispatch keeps the report until Release(), RunTo() steps frames and counts
 * them, and a scene listener stores the count at each Landing load. The tests then compare the
 * stored frame with a report before the logos end, one after them, and none by five seconds.
 */
#include "monetisation/AdvertFixture.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "gameplay/GameManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace mm = Orvex::MonetisationManager;
using engine::scene::SceneManager;
using nlohmann::json;

// Holds the advert set-up until the test releases it, so the manager is ready exactly then.
class HeldDispatch final : public mm::AdvertDispatch {
public:
    void Setup(std::function<void()> setupComplete) override { held = std::move(setupComplete); }
    void PreloadAdIDs(const mm::MonetisationConfig&) override {}
    void DisplayAd(const mm::MonetisationTrigger&, mm::AdvertType, const mm::MonetisationConfig&,
                   mm::TriggerCompletion completed) override {
        completed(true);
    }
    // Empties held before calling it, so a second Release() does nothing.
    void Release() {
        if (auto done = std::exchange(held, nullptr)) done();
    }
    std::function<void()> held;
};

// The shipped first scene with its splash; "Landing" is an empty scene whose loads are counted
// with the frame they happen in.
class SplashTest : public adtest::AdvertTest {
protected:
    void SetUp() override {
        AdvertTest::SetUp();
        WriteScene("Landing", {{"objects", json::array()}});
        const auto text = engine::ReadFile(std::filesystem::path(GAME_SOURCE_DIR) / "content/assets/scenes/Splash.json");
        ASSERT_TRUE(text);
        WriteScene("Splash", json::parse(*text));
        // RunTo() raises frame after Step(), so a load during the very first step is stored as 0.
        listener = SceneManager::AddSceneLoadedListener([this](const std::string& name) {
            if (name == "Landing") landingFrames.push_back(frame);
        });
        ASSERT_TRUE(SceneManager::LoadSceneNow("Splash"));
        manager = mm::MonetisationManager::Instance.get();
        ASSERT_NE(manager, nullptr);
        dispatch = std::make_shared<HeldDispatch>();
        manager->SetAdvertDispatch(dispatch);
    }
    // The listener captures this fixture, so it must be removed before the fixture goes away.
    void TearDown() override {
        SceneManager::RemoveSceneLoadedListener(listener);
        AdvertTest::TearDown();
    }
    // Steps whole frames of 1/60 s up to `seconds` after the splash started.
    void RunTo(double seconds) {
        // The target is absolute and rounded to the nearest frame: 3.4 s gives 204 frames, and
        // RunTo(7.0) after it steps only the 216 left to reach 420.
        while (frame < static_cast<int>(seconds * 60 + 0.5)) {
            Step();
            ++frame;
        }
    }

    mm::MonetisationManager* manager = nullptr;
    std::shared_ptr<HeldDispatch> dispatch;
    std::vector<int> landingFrames;
    int frame = 0;
    int listener = 0;
};

TEST_F(SplashTest, ReadyBeforeTheLogosEndLeavesWhenTheyEnd) {
    RunTo(1.0);
    dispatch->Release();
    EXPECT_TRUE(manager->IsReady());
    // Stops just short of the 3.5 s hand-over, to show that an early report does not cut the logos
    // short.
    RunTo(3.4);
    EXPECT_TRUE(landingFrames.empty());
    RunTo(7.0);
    ASSERT_EQ(landingFrames.size(), 1u);
    // 3.5 s is frame 210, and the tolerance of 0.05 s allows about three frames either way.
    EXPECT_NEAR(landingFrames[0] / 60.0, 3.5, 0.05);
    EXPECT_FALSE(log->Contains("----- TIMING OUT!"));
}

TEST_F(SplashTest, ReadyAfterTheLogosLeavesAtTheReport) {
    RunTo(4.2);
    EXPECT_TRUE(landingFrames.empty());
    EXPECT_TRUE(log->Contains("----- HANDLE SPLASH FINISHED False"));
    dispatch->Release();
    RunTo(7.0);
    ASSERT_EQ(landingFrames.size(), 1u);
    EXPECT_NEAR(landingFrames[0] / 60.0, 4.2, 0.05);
    EXPECT_FALSE(log->Contains("----- TIMING OUT!"));
}

TEST_F(SplashTest, NotReadyAtFiveSecondsTimesOutAndALateReportChangesNothing) {
    RunTo(5.5);
    EXPECT_TRUE(log->Contains("----- TIMING OUT!"));
    ASSERT_EQ(landingFrames.size(), 1u);
    EXPECT_NEAR(landingFrames[0] / 60.0, 5.0, 0.05);
    dispatch->Release();   // the manager goes on starting by itself
    RunTo(8.0);
    // Still one load: the late report must not open Landing a second time.
    EXPECT_EQ(landingFrames.size(), 1u);
    EXPECT_TRUE(manager->IsReady());
}

TEST_F(SplashTest, ReportsTheScreenAndHidesTheStudioLogoAtFirst) {
    Step();
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Splash");
    const auto* studio = engine::GameObject::Find("StudioLogo");
    ASSERT_NE(studio, nullptr);
    EXPECT_FLOAT_EQ(studio->GetComponent<engine::ui::Image>()->color.a, 0.f);
    for (const char* line : {"Splash 1", "Splash 2", "Splash 3", "Splash 4", "Splash 5", "Splash 6"})
        EXPECT_TRUE(log->Contains(line)) << line;
}

} // namespace

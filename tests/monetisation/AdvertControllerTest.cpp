/*
 * Drives the advert component through its choice of placement, a video played to its end and a
 * start with nothing to show. Make sets the screen width before it adds the component, and the
 * tests then read the result from the component, the advert service, the finish callback or the
 * tracked events.
 */
#include "AdvertFixture.h"

#include "engine/core/GameObject.h"
#include "monetisation/AdvertController.h"

namespace adtest {
namespace {

class AdvertControllerTest : public AdvertTest {
protected:
    // The first scene's services once, then a new advert component.
    mm::AdvertController& Make(int screenWidth) {
        engine::platform::Platform::Facts().SetScreenSize(screenWidth, 768);
        // A second Make in the same test finds the services present and skips the scene.
        if (!GameService::Data()) {
            CopyShippedScene("Splash");
            EXPECT_TRUE(engine::scene::SceneManager::LoadSceneNow("Splash"));
        }
        GameService::Data()->CanUseAnalytics = true;
        auto* controller = engine::GameObject::Create("Advert")->AddComponent<mm::AdvertController>();
        Step(1);
        return *controller;
    }
};

// The two widths sit on either side of the switch: 1024 already gets the second placement.
TEST_F(AdvertControllerTest, ScreenWidthPicksTheInterstitialPlacement) {
    for (const auto& [width, placement] : {std::pair{1023, 41318}, std::pair{1024, 41319}}) {
        mm::AdvertController& controller = Make(width);
        EXPECT_EQ(controller.InterId(), placement) << width;
        EXPECT_TRUE(adverts->HasAdAvailable(AdFormat::Interstitial, placement)) << width;
        engine::GameObject::DestroyImmediate(&controller.gameObject());
    }
}

TEST_F(AdvertControllerTest, VideoPlayedToItsEndReportsAndReloads) {
    mm::AdvertController& controller = Make(1920);
    ASSERT_EQ(mm::AdvertController::instance.get(), &controller);
    int finished = 0;
    controller.OnAdvertFinish.Add([&] { ++finished; });
    controller.Show(false);
    ASSERT_NE(adverts->Card(), nullptr);
    EXPECT_EQ(adverts->Card()->placement, 41320);
    Step(20);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(adverts->HasAdAvailable(AdFormat::Video, 41320)) << "reloaded after the advert";
    std::vector<std::string> values;
    for (const TrackedEvent& e : Events())
        if (e.name == "ad") values.push_back(e.parameters.value("AD", ""));
    // Comparing the whole list also catches a repeated or misplaced event.
    EXPECT_EQ(values, (std::vector<std::string>{"Start", "Completed"}));
}

TEST_F(AdvertControllerTest, NothingToPlayEndsAtOnce) {
    // Comes before Make, which already runs a frame with the new component.
    adverts->SetFill(AdFormat::Video, false);
    adverts->SetFill(AdFormat::Interstitial, false);
    mm::AdvertController& controller = Make(1920);
    int finished = 0;
    controller.OnAdvertFinish.Add([&] { ++finished; });
    controller.Show(false);
    // No frame runs after Show, so the callback must come from within it.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(adverts->Card(), nullptr);
}

} // namespace
} // namespace adtest

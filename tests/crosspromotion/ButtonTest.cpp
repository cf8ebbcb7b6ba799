/*
 * Runs the more-apps button in a real menu scene against the loopback server and a scripted web
 * view. A click locks the button, shows the loading overlay and opens the page; the overlay goes
 * when the page shows, and the button is released when the page closes. The fixture sets up the
 * tool before it loads the scene, since the button takes its label, icon and events from it.
 * Answers arrive from a worker thread, so tests wait with StepUntil for the network and with fixed
 * frame counts for fades and slides.
 */
#include "CrossPromoFixture.h"

#include "crosspromotion/CrossPromoTracking.h"
#include "crosspromotion/CrossPromotionalButton.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameData.h"
#include "framework/GameService.h"

#include <filesystem>

namespace crosspromotest {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// A menu scene with the more-apps button, its label, icon and loading overlay.
class ButtonTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        Serve("/html/index.html", {200, "<html>more apps</html>", "", false});
        // The starting values are chosen to be wrong: the label reads "?" and the overlay has
        // alpha 1, so the right text and a hidden overlay can only come from the button's own
        // code.
        WriteScene("Menu", json::parse(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
           "children": [
            {"id": 10, "name": "Loading", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 1},
                                                          {"type": "Image"}]},
            {"id": 1, "name": "MoreApps", "components": [
               {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "targetGraphic": {"ref": 1}},
               {"type": "Orvex::CrossPromotion::CrossPromotionalButton", "LoadingItem": {"ref": 10}}],
             "children": [
               {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]},
               {"name": "PromotedIcon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]})"));
        // Points the tool at the loopback server before the scene exists, so the button never
        // meets a tool without its settings.
        Tool();
        ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Menu"));
        auto* go = engine::GameObject::Find("MoreApps");
        ASSERT_NE(go, nullptr);
        button = go->GetComponent<engine::ui::Button>();
        // Follows the scene's reference to id 10, which also proves that the reference was
        // resolved.
        overlay = go->GetComponent<cp::CrossPromotionalButton>()->LoadingItem.get();
        ASSERT_NE(overlay, nullptr);
        icon = go->transform().Find("PromotedIcon")->gameObject().GetComponent<engine::ui::Image>();
        label = go->transform().Find("Label")->gameObject().GetComponent<engine::ui::Text>();
    }
    // Also false when there is no overlay.
    bool OverlayShown() const { return overlay && overlay->gameObject().activeSelf(); }

    // These four point into the loaded Menu scene, which owns the objects; they are good only
    // while that scene stays loaded.
    engine::ui::Button* button = nullptr;
    engine::ui::CanvasGroup* overlay = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* label = nullptr;
};

TEST_F(ButtonTest, StartsWithTheLabelAndTheShippedIconCopiedOnFirstUse) {
    // No frame has been stepped yet, so the overlay must already be hidden by the time the scene
    // has loaded.
    EXPECT_FALSE(OverlayShown());
    EXPECT_FLOAT_EQ(overlay->alpha, 0.f);
    Step();
    EXPECT_EQ(label->text, "more apps");
    const fs::path copy = dir / "data/Orvex/CrossPromotionalTool/icon.png";
    Step(2);
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name, "PromotedIcon");
    EXPECT_EQ(engine::ReadFile(copy), engine::ReadFile(dir / "assets/StreamingAssets/Orvex/CrossPromotionalTool/icon.png"));

    // With the copy in place the icon is handed over at once.
    std::shared_ptr<engine::render::Sprite> now;
    // No frame is stepped between this call and the check, so the callback has to run before the
    // call returns.
    Tool().GetPromotedIcon([&](std::shared_ptr<engine::render::Sprite> s) { now = std::move(s); });
    EXPECT_TRUE(now);
}

TEST_F(ButtonTest, CorruptIconCopyIsReplacedFromTheShippedOne) {
    // SetUp steps no frames, so the broken copy is in place before the button first asks for its
    // icon.
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "data/Orvex/CrossPromotionalTool/icon.png", "not a picture"));
    Step(3);
    EXPECT_TRUE(log->Contains("Promoted icon is not a readable picture"));
    EXPECT_TRUE(icon->sprite);
}

TEST_F(ButtonTest, ClickWaitsForThePageAndTakesClicksAgainAfterTheBackKey) {
    Step();
    button->onClick.Invoke();
    // Locked within the click itself, so a second click cannot open the page twice while the first
    // is waiting.
    EXPECT_FALSE(button->interactable());
    EXPECT_TRUE(OverlayShown());
    // The open event counts the request to open; the page has not loaded at this point.
    EXPECT_EQ(events.opened, 1);
    Step(20);
    EXPECT_FLOAT_EQ(overlay->alpha, 1.f);
    // The server answers on another thread, so the number of frames until the view gets its
    // address is not fixed.
    ASSERT_TRUE(StepUntil([this] { return View() && !View()->LoadedUrls().empty(); }));
    View()->PageFinishes("page");
    Step(40);
    EXPECT_FALSE(OverlayShown());   // faded out once the page is up
    // The overlay follows the page's loading, but the button stays locked until the page has
    // closed.
    EXPECT_FALSE(button->interactable());

    engine::input::Input::InjectBackKey();
    Step(40);
    EXPECT_EQ(events.closed, 1);
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(OverlayShown());
    EXPECT_FLOAT_EQ(overlay->alpha, 0.f);

    // A second round listens once: one close, one completion.
    button->onClick.Invoke();
    // The first page's view is gone after its close, so this wait can only be met by the new page.
    ASSERT_TRUE(StepUntil([this] { return View() && !View()->LoadedUrls().empty(); }));
    // Closed before the page has reported that it finished loading, so the release must not depend
    // on the page having been shown.
    cp::CrossPromotionalWebViewManager::Close();
    Step(40);
    EXPECT_EQ(events.closed, 2);
    EXPECT_TRUE(button->interactable());
}

TEST_F(ButtonTest, PageThatClosesBeforeItShowsStillReleasesTheButton) {
    // Replaces the answer set in SetUp for the same path. With an empty body no page ever shows,
    // so only the close can hide the overlay and free the button.
    Serve("/html/index.html", {200, "", "", false});
    Step();
    button->onClick.Invoke();
    // 400 frames instead of the default 4000, so a close that comes far too late fails the test.
    ASSERT_TRUE(StepUntil([this] { return events.closed == 1; }, 400));
    Step(30);
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(OverlayShown());
}

TEST_F(ButtonTest, TrackingHooksSendTheToolEventsToAnalytics) {
    auto* services = engine::GameObject::Create("GameService")->AddComponent<GameService>();
    services->Setup(nullptr);
    ASSERT_NE(GameService::Data(), nullptr);
    // Set before the tracking component exists, so that both the open and the close event are
    // allowed through.
    GameService::Data()->CanUseAnalytics = true;
    const fs::path file = dir / "data" / "events.jsonl";
    engine::platform::Platform::SetAnalytics(std::make_unique<engine::platform::LocalAnalytics>(file));

    // Placed like the menu scenes place it, it listens to the tool by itself.
    engine::GameObject::Create("Tracking")->AddComponent<CrossPromoTracking>();
    button->onClick.Invoke();
    ASSERT_TRUE(StepUntil([this] { return View() && !View()->LoadedUrls().empty(); }));
    cp::CrossPromotionalWebViewManager::Close();
    Step(40);

    auto text = engine::ReadFile(file);
    ASSERT_TRUE(text);
    std::vector<json> lines;
    // Splits the file into one JSON object per line. For "{}\n{}\n" the line ends are found at 2
    // and 5, then the search from 6 finds none and the loop stops; text after the last line end
    // would be left out.
    for (std::size_t at = 0, end; (end = text->find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(json::parse(text->substr(at, end - at)));
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Both lines carry the same event name, and the parameter tells opening from closing, in
        // the order they happened.
        EXPECT_EQ(lines[i]["event"], "Cross_Promo_Tool");
        EXPECT_EQ(lines[i]["parameters"]["Cross_Promo_Tool"], i == 0 ? "open" : "close");
    }
}

} // namespace
} // namespace crosspromotest

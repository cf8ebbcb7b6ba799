/*
 * Checks the card that LocalAdvertService shows while an advert plays: it blocks the interface
 * below, survives a scene load, and goes away when closed or when its service is replaced. SetUp
 * puts a counting button under the card and starts an interstitial, so the tests begin with the
 * card up.
 */
#include "engine/platform/LocalAdvertService.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/AdCardView.h"
#include "engine/ui/UiFixture.h"

namespace {
using engine::GameObject;
using engine::platform::AdEvent;
using engine::platform::AdFormat;
using engine::platform::LocalAdvertService;
using engine::ui::AdCardView;

// The stand-in's own card over a screen with a button under its middle.
class AdCardViewTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeButton("Beneath", {960, 540}, {400, 200}, &clicks);
        // The raw pointer is taken before the move, because Platform owns the service from then
        // on.
        auto made = std::make_unique<LocalAdvertService>();
        ads = made.get();
        engine::platform::Platform::SetAdverts(std::move(made));
        // Set before loading and playing, so that the list also catches the earliest events.
        ads->SetEventCallback(AdFormat::Interstitial, [this](int, AdEvent e) { events_.push_back(e); });
        ads->Load(AdFormat::Interstitial, 3);
        ads->Play(AdFormat::Interstitial, 3);
        Step();
    }
    // Not owned, and not to be used once SetAdverts has put another service in place.
    LocalAdvertService* ads = nullptr;
    std::vector<AdEvent> events_;
    int clicks = 0;
};

TEST_F(AdCardViewTest, CardTakesEveryTapAndOutlivesASceneLoad) {
    GameObject* root = GameObject::Find(AdCardView::kRootName);
    ASSERT_NE(root, nullptr);
    Tap({960, 540});
    EXPECT_EQ(clicks, 0);
    // events() comes from the base fixture and is not the events_ list.
    EXPECT_FALSE(events().RaycastUi({960, 540})->name() == "Beneath");

    WriteScene("Next", {{"objects", nlohmann::json::array()}});
    ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Next"));
    Step();
    EXPECT_NE(GameObject::Find(AdCardView::kCloseButtonName), nullptr);
}

TEST_F(AdCardViewTest, CloseButtonAndGoneService) {
    GameObject* close = GameObject::Find(AdCardView::kCloseButtonName);
    ASSERT_NE(close, nullptr);
    // 110 in from the right and top edges of a 1920 by 1080 screen.
    Tap({1920 - 110, 1080 - 110});
    Step();
    EXPECT_EQ(GameObject::Find(AdCardView::kRootName), nullptr);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.back(), AdEvent::Closed);
    // The same tap that the card swallowed now reaches the button.
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);

    // A service that goes while its card is up takes the card with it.
    ads->Load(AdFormat::Video, 1);
    ads->Play(AdFormat::Video, 1);
    Step();
    EXPECT_NE(GameObject::Find(AdCardView::kRootName), nullptr);
    engine::platform::Platform::SetAdverts(std::make_unique<LocalAdvertService>());
    Step();
    EXPECT_EQ(GameObject::Find(AdCardView::kRootName), nullptr);
}

} // namespace

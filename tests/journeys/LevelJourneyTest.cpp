#include "tests/journeys/JourneyDriver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"

namespace journey {
namespace {

class LevelJourney : public JourneyTest {
protected:
    // From the first screen to the hero select.
    void ToHeroSelect(bool firstStart = true) {
        Boot();
        ASSERT_EQ(Scene(), "Splash");
        ASSERT_TRUE(WaitForScene("Landing", 60 * 8));
        Frames(30);
        // the first start's advert, drawn over the landing with the app's name
        if (firstStart) {
            EXPECT_TRUE(AdvertShown());
            EXPECT_TRUE(Shows("Brackenfold"));
            EXPECT_FALSE(Reachable("StartButton"));
        }
        ASSERT_TRUE(SitThroughAdvert());
        ASSERT_TRUE(Tap("StartButton"));
        ASSERT_TRUE(WaitForScene("CharacterSelect", 60));
        Frames(10);
    }
    // A first start: the hero's tutorial played to its end pane, then on to the level select.
    void ThroughTutorial() {
        ToHeroSelect();
        ASSERT_TRUE(Tap("Hero Swiftail"));
        ASSERT_TRUE(WaitForScene("Transition", 60 * 3));
        ASSERT_TRUE(WaitForScene("level_swiftail_01", 60 * 8));
        Frames(5);
        ASSERT_TRUE(PlayToEndPane());
        EXPECT_GT(playedFrames, 500);  // played, not ended at once
        Frames(60 * 4);  // the stars and the count-up
        ASSERT_TRUE(Tap("ContinueButton"));
        ASSERT_TRUE(WaitForScene("LevelSelect", 60 * 8));
        Frames(60);  // the grid slides in
    }
    // The play buttons of the level cards, in reading order (top row left to right first).
    std::vector<engine::GameObject*> CardPlayButtons() {
        std::vector<engine::GameObject*> out;
        for (auto* t : engine::GameObject::FindObjectsOfType<engine::Transform>()) {
            engine::GameObject& go = t->gameObject();
            if (go.name() != "Play" || !t->parent() || t->parent()->gameObject().name().rfind("CardNormal", 0) != 0)
                continue;
            if (auto r = ScreenRect(go); r && r->width > 0) out.push_back(&go);
        }
        std::sort(out.begin(), out.end(), [](engine::GameObject* a, engine::GameObject* b) {
            auto ra = *ScreenRect(*a), rb = *ScreenRect(*b);
            if (std::abs(ra.y - rb.y) > 20) return ra.y > rb.y;
            return ra.x < rb.x;
        });
        return out;
    }
    ::testing::AssertionResult TapCard(std::size_t index) {
        auto cards = CardPlayButtons();
        if (index >= cards.size()) return ::testing::AssertionFailure() << "only " << cards.size() << " cards drawn";
        const auto r = *ScreenRect(*cards[index]);
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        if (!Within(cards[index], at)) return ::testing::AssertionFailure() << "card " << index << " is covered";
        TapAt(at);
        return ::testing::AssertionSuccess();
    }
    static bool Within(engine::GameObject* go, engine::Vector2 at);
};

bool LevelJourney::Within(engine::GameObject* go, engine::Vector2 at) {
    engine::GameObject* hit = engine::ui::EventSystem::current().Raycast(at);
    for (auto* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == go) return true;
    return false;
}

TEST_F(LevelJourney, FirstStartPlaysTheTutorialAndContinuesToTheLevelSelect) {
    ThroughTutorial();
    EXPECT_EQ(Scene(), "LevelSelect");
    EXPECT_GE(CardPlayButtons().size(), 6u);
}

TEST_F(LevelJourney, RegularLevelPausesResumesGoesHomeAndReplaysFromTheEndPane) {
    ThroughTutorial();
    // the first regular level
    ASSERT_TRUE(TapCard(0));
    ASSERT_TRUE(WaitForScene("Transition", 60 * 3));
    ASSERT_TRUE(WaitForScene("level_swiftail_02", 60 * 8));
    Frames(30);

    // pause and resume with the pause button
    ASSERT_TRUE(Tap("PauseButton"));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(Drawn("HomeButton"));
    ASSERT_TRUE(Tap("PauseButton"));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(Drawn("HomeButton"));

    // the back key opens and closes the pause pane
    BackKey();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(Drawn("HomeButton"));
    BackKey();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);

    // going to the background pauses
    app->world().SendApplicationPause(true);
    Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(Drawn("HomeButton"));
    app->world().SendApplicationPause(false);

    // home leaves for the level select
    ASSERT_TRUE(Tap("HomeButton"));
    ASSERT_TRUE(WaitForScene("LevelSelect", 60 * 3));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    Frames(60);

    // play it through, then replay from the end pane
    ASSERT_TRUE(TapCard(0));
    ASSERT_TRUE(WaitForScene("level_swiftail_02", 60 * 12));
    Frames(5);
    ASSERT_TRUE(PlayToEndPane());
    EXPECT_FALSE(Drawn("PauseButton"));
    Frames(60 * 4);
    ASSERT_TRUE(Tap("RestartButton"));
    ASSERT_TRUE(WaitForScene("Transition", 60 * 3));
    ASSERT_TRUE(WaitForScene("level_swiftail_02", 60 * 8));
    Frames(5);
    EXPECT_FALSE(EndPaneShown());
    EXPECT_TRUE(Drawn("PauseButton"));
}

} // namespace
} // namespace journey

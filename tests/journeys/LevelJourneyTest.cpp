#include "tests/journeys/JourneyDriver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Files.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace journey {
namespace {

void WriteProgress(const std::filesystem::path& file, const std::vector<std::pair<std::string, bool>>& finished);

class LevelJourney : public JourneyTest {
protected:
    // The stars drawn among the children of a card or of the end pane, and its score as drawn.
    static int StarsDrawn(engine::Transform& holder) {
        int n = 0;
        for (engine::Transform* child : holder.children()) {
            if (child->gameObject().name().rfind("Star", 0) != 0) continue;
            const auto r = ScreenRect(child->gameObject());  // an unearned star may be there at no size
            if (r && r->width > 1 && r->height > 1) ++n;
        }
        return n;
    }
    static std::string ScoreDrawn(engine::Transform& holder) {
        engine::Transform* score = holder.Find("Score");
        auto* text = score && ScreenRect(score->gameObject()) ? score->gameObject().GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : std::string();
    }

    // A returning Swiftail player with these levels finished, at the second chapter's level select.
    void AtSwiftailsSecondChapter(const std::vector<std::pair<std::string, bool>>& finished) {
        WriteProgress(dir / "data/leveldatacollection.json", finished);
        if (HasFatalFailure()) return;
        ToHeroSelect();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Tap("Hero Swiftail"));
        ASSERT_TRUE(WaitForScene("ChapterSelect", 60 * 3));
        Frames(30);
        // the second chapter's card is the carousel's neighbour: drag it to the centre
        // slowly, so that it does not fling on past it
        engine::input::Input::InjectDrag({1500, 540}, {900, 540}, 60);
        Frames(120);
        ASSERT_TRUE(Tap("CardChapter2"));
        ASSERT_TRUE(WaitForScene("LevelSelect", 30));
        Frames(60);
    }
};

TEST_F(LevelJourney, FirstStartPlaysTheTutorialAndContinuesToTheLevelSelect) {
    ThroughTutorial();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Scene(), "LevelSelect");
    EXPECT_GE(CardPlayButtons().size(), 6u);
}

TEST_F(LevelJourney, RegularLevelPausesResumesGoesHomeAndReplaysFromTheEndPane) {
    ThroughTutorial();
    if (HasFatalFailure()) return;
    // the first regular level
    ASSERT_TRUE(TapObject(*CardPlayButtons().at(0)));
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
    ASSERT_TRUE(TapObject(*CardPlayButtons().at(0)));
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

// What a finished level leaves behind outlasts closing the app, from its level select or in
// the middle of the next level: a later start skips the tutorial, the level's card shows the
// stars and the score its end pane showed, and the next level is unlocked.
TEST_F(LevelJourney, FinishedLevelsOutlastClosingTheApp) {
    ThroughTutorial();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapObject(*CardPlayButtons().at(0)));
    ASSERT_TRUE(WaitForScene("level_swiftail_02", 60 * 12));
    Frames(5);
    ASSERT_TRUE(PlayToEndPane());
    Frames(60 * 4);
    engine::Transform* pane = engine::GameObject::Find("EndLevelPane")->transform().Find("DefaultContent");
    ASSERT_NE(pane, nullptr);
    const int stars = StarsDrawn(*pane);
    const std::string score = ScoreDrawn(*pane);
    ASSERT_GE(stars, 1);
    ASSERT_NE(score, "");
    ASSERT_NE(score, "0");
    ASSERT_TRUE(Tap("ContinueButton"));
    ASSERT_TRUE(WaitForScene("LevelSelect", 60 * 8));
    Frames(60);

    auto levelSelectAfterALaterStart = [this] {
        Quit();
        ToHeroSelect(false);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Tap("Hero Swiftail"));
        ASSERT_TRUE(WaitForScene("ChapterSelect", 60 * 3)) << "the tutorial is asked for again";
        Frames(30);
        ASSERT_TRUE(Tap("CardChapter1"));
        ASSERT_TRUE(WaitForScene("LevelSelect", 60));
        Frames(60);
    };
    for (const bool inLevel : {false, true}) {
        SCOPED_TRACE(inLevel ? "closed in a level" : "closed on the level select");
        if (inLevel) {
            // the next level, closed while it is played
            ASSERT_TRUE(TapObject(*CardPlayButtons().at(1)));
            ASSERT_TRUE(WaitForScene("level_swiftail_03", 60 * 12));
            Frames(60 * 5);
            ASSERT_TRUE(Drawn("PauseButton"));
        }
        levelSelectAfterALaterStart();
        if (HasFatalFailure()) return;
        const auto cards = CardPlayButtons();
        ASSERT_GE(cards.size(), 2u);
        engine::Transform& card = *cards[0]->transform().parent();
        EXPECT_EQ(StarsDrawn(card), stars);
        EXPECT_EQ(ScoreDrawn(card), score);
        EXPECT_EQ(StarsDrawn(*cards[1]->transform().parent()), 0);
    }
    // and the next level stays unlocked: the cover flow's row stands on it, and its start
    // button takes the tap
    StartActiveCover("level_swiftail_03");
}

} // namespace
} // namespace journey

namespace journey {
namespace {

// A returning player's progress: each level ID finished, with or without its amulet.
void WriteProgress(const std::filesystem::path& file, const std::vector<std::pair<std::string, bool>>& finished) {
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& [id, amulet] : finished)
        levels[id] = {{"ID", id}, {"Complete", true}, {"SwyftBonus", amulet}, {"WrynBonus", false},
                      {"GrapploBonus", false}, {"StarRating", 2}, {"LevelScore", 500}, {"SwyftBonusLast", amulet},
                      {"WrynBonusLast", false}, {"GrapploBonusLast", false}, {"StarRatingLast", 2}, {"LevelScoreLast", 500}};
    const nlohmann::json progress = {{"LevelDataVersion", "3.0.0"}, {"LevelData", levels}};
    ASSERT_TRUE(engine::WriteFileAtomic(file, progress.dump()));
}

// A returning player who has finished the first chapter and found the amulets of all but the
// last level of the second; finding that one plays the bonus unlock.
TEST_F(LevelJourney, CollectingAChaptersAmuletsPlaysTheBonusUnlock) {
    std::vector<std::pair<std::string, bool>> finished = {{"Tutorialw", false}};
    for (int i = 1; i <= 15; ++i) finished.push_back({"level" + std::to_string(i) + "w", true});
    AtSwiftailsSecondChapter(finished);
    if (HasFatalFailure()) return;
    auto cards = CardPlayButtons();
    ASSERT_EQ(cards.size(), 10u);
    ASSERT_TRUE(TapObject(*cards.back()));
    ASSERT_TRUE(WaitForScene("level_swiftail_17", 60 * 12));
    Frames(5);
    ASSERT_TRUE(PlayToEndPane());
    Frames(60 * 4);
    ASSERT_TRUE(Tap("ContinueButton"));
    ASSERT_TRUE(WaitForScene("BonusUnlock", 60 * 8)) << "the amulet was not found or the unlock did not play";
    ASSERT_TRUE(WaitForScene("LevelSelect", 60 * 8));
    Frames(30);
    // the bonus card plays its unlock
    EXPECT_TRUE(Drawn("UnlockAnim"));
}

} // namespace
} // namespace journey

namespace journey {
namespace {

// A shield never collected shows its hint above it; once collected, the next run shows none.
TEST_F(LevelJourney, AFirstShieldShowsItsHintUntilOneIsCollected) {
    // the first chapter and the first two levels of the second are finished
    std::vector<std::pair<std::string, bool>> finished = {{"Tutorialw", false}};
    for (int i = 1; i <= 8; ++i) finished.push_back({"level" + std::to_string(i) + "w", false});
    AtSwiftailsSecondChapter(finished);
    if (HasFatalFailure()) return;
    // the third card of the chapter: its level holds a shield
    ASSERT_GE(CardPlayButtons().size(), 3u);
    ASSERT_TRUE(TapObject(*CardPlayButtons()[2]));
    ASSERT_TRUE(WaitForScene("level_swiftail_10", 60 * 12));
    Frames(5);

    // what is in view when the shield is: its hint, 3 units above it
    struct Seen {
        bool shield = false, hint = false, collected = false;
    };
    auto watchShield = [](Seen& seen) {
        return [&seen] {
            engine::GameObject* shield = engine::GameObject::Find("Shield");
            if (!shield || !SpriteInView(*shield)) {
                seen.collected = seen.collected || (seen.shield && (!shield || !shield->activeInHierarchy()));
                return;
            }
            seen.shield = true;
            const engine::Vector3 at = shield->transform().position();
            for (auto* sprite : engine::GameObject::FindObjectsOfType<engine::render::SpriteRenderer>())
                if (sprite->gameObject().name().rfind("PickUpHint", 0) == 0 && SpriteInView(sprite->gameObject())) {
                    const engine::Vector3 h = sprite->transform().position();
                    seen.hint = seen.hint || (std::abs(h.x - at.x) < 0.1f && std::abs(h.y - at.y - 3) < 0.1f);
                }
        };
    };
    Seen first;
    ASSERT_TRUE(PlayToEndPane(60 * 240, watchShield(first)));
    ASSERT_TRUE(first.shield) << "the shield never came into view";
    EXPECT_TRUE(first.hint) << "no hint above a shield never collected";
    ASSERT_TRUE(first.collected) << "the automatic player passed the shield by";

    // replayed from the end pane: the shield comes again, without its hint
    Frames(60 * 4);
    ASSERT_TRUE(Tap("RestartButton"));
    ASSERT_TRUE(WaitForScene("Transition", 60 * 3));
    ASSERT_TRUE(WaitForScene("level_swiftail_10", 60 * 8));
    Frames(5);
    Seen again;
    ASSERT_TRUE(PlayToEndPane(60 * 240, watchShield(again)));
    EXPECT_TRUE(again.shield);
    EXPECT_FALSE(again.hint) << "the hint shows again after a shield was collected";
}

} // namespace
} // namespace journey

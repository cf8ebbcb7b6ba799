/*
 * Plays shipped test levels from start to end and checks deaths, respawns, saved records and the
 * end pane. The run tests let the hero run by itself, with a tap where a gap must be jumped, and
 * compare the coin count, the level manager, the saved record and the pane with one another. The
 * pane tests skip the run: they hand the pane a record made by hand and sample its animation.
 * Waits are counted in frames of 0.02 s, so 25 frames are half a second.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/progress/DataManager.h"
#include "tests/gameplay/level/LevelRunFixture.h"

namespace leveltest {
namespace {

using Lines = std::vector<std::string>;
constexpr const char* kRegularScene = "level_swiftail_01";
constexpr const char* kBonusScene = "scene_b.1_swiftail";
const std::vector<float> kJumpTheGap = {37};  // one tap before the gap at x 40..52

TEST_F(LevelRunTest, RegularLevelPlaysToItsEndAndSavesTheRecord) {
    OpenLevel("LevelRegular", kRegularScene);
    int coinEvents = 0;
    // Counts the coin events separately from the game's own counter. The two agree as long as no
    // multiplier is in force.
    Watch(EventManager::OnCoinCollected, coinEvents);
    ASSERT_NE(LM(), nullptr) << "a level opened directly makes its own run";
    EXPECT_EQ(LM()->ID(), Regular().ID);
    EXPECT_EQ(controller()->LevelTrackingString, "SWIFTAIL_01");
    EXPECT_EQ(log->Count("SETTING LEVEL"), 1);
    EXPECT_EQ(log->Count("NO "), 0) << "the level has all its parts";
    auto* sensor = engine::GameObject::FindWithTag("StageEndSensor");
    bool lockedAtSensor = false;
    const int frames = PlayUntil(
        [&] {
            // Looks from the first check beyond the sensor onwards and stays true once the lock
            // has been seen, whatever happens to control later.
            if (!lockedAtSensor && hero()->transform().position().x > sensor->transform().position().x)
                lockedAtSensor = !hero()->_userHasControl;
            return PaneShown();
        },
        3000, kJumpTheGap);
    // PlayUntil gives -1 when the frames run out, so this fails if the pane never came.
    ASSERT_GT(frames, 0) << "the pane shows at the end";
    EXPECT_TRUE(lockedAtSensor) << "control is locked once the hero passes the sensor";
    EXPECT_FALSE(hero()->gameObject().activeSelf()) << "the hero ran off the screen";
    EXPECT_FLOAT_EQ(MainCamera()->transform().position().x, 120.f) << "the camera stops at the sensor";
    const int coins = CoinManager::COINS_COLLECTED;
    EXPECT_EQ(coins, coinEvents);
    EXPECT_GE(coins, 4);
    EXPECT_EQ(LM()->CoinsCollected(), coins);
    auto record = DataManager::loadLevelData(Regular().ID);
    EXPECT_TRUE(record->Complete);
    // A coin is worth 25 points, so the least run accepted above, 4 coins, scores 100.
    EXPECT_EQ(record->LevelScoreLast, coins * 25);
    // Last and best score agree because this is the first run saved for the level.
    EXPECT_EQ(record->LevelScore, coins * 25);
    EXPECT_TRUE(record->SwyftBonusLast) << "the amulet was picked up";
    EXPECT_EQ(pane()->scoreHigh->text, std::to_string(coins * 25));
    // A condition that never holds simply plays on, here for 5 s, long enough for the count-up to
    // finish.
    PlayUntil([] { return false; }, 250);
    EXPECT_EQ(pane()->score->text, std::to_string(coins * 25)) << "the count-up ends on this run's score";
}

TEST_F(LevelRunTest, ADeathRespawnsAtTheLastCheckpointBehindTheHeroAfterTwoWaits) {
    OpenLevel("LevelRegular", kRegularScene);
    // No taps are given, so the hero runs straight into the gap.
    ASSERT_GT(PlayUntil([] { return !hero()->gameObject().activeSelf(); }, 1000), 0) << "falls into the gap";
    const float diedAt = hero()->transform().position().x;
    EXPECT_GT(diedAt, 40.f);
    // 24 frames are 0.48 s, just short of the first wait; two more make 0.52 s. The hero has then
    // been moved but is still inactive. A further 26 bring it to 1.04 s, past the second wait.
    Frames(24);
    EXPECT_NE(hero()->transform().position(), (engine::Vector3{20, 1.5f, 0})) << "still waiting";
    Frames(2);  // 0.5 s after the death
    EXPECT_EQ(hero()->transform().position(), (engine::Vector3{20, 1.5f, 0})) << "one unit above checkpoint 1";
    EXPECT_FALSE(hero()->gameObject().activeSelf());
    // The failure is reported before the checkpoint, and the two lines spell the level
    // differently.
    EXPECT_EQ(analytics, (Lines{"level SWIFTAIL_01=Fail", "level Swiftail_01=Checkpoint_Spawn_01"}));
    Frames(26);
    EXPECT_TRUE(hero()->gameObject().activeSelf()) << "back in play 1 s after the death";
    EXPECT_EQ(hero()->currentHealth, hero()->MaxHealth);
    EXPECT_FALSE(PaneShown());
}

TEST_F(LevelRunTest, ADeathAfterTheSensorEndsTheLevelOnce) {
    OpenLevel("LevelRegular", kRegularScene);
    // The sensor stands at x 120, so at 122 the hero is past it and the level end is already under
    // way.
    ASSERT_GT(PlayUntil([] { return hero()->transform().position().x > 122; }, 3000, kJumpTheGap), 0);
    hero()->KillHero();  // as a hazard past the sensor would
    ASSERT_GT(PlayUntil([] { return PaneShown(); }, 40), 0) << "the stage ends 0.5 s after the death";
    const int coins = LM()->CoinsCollected();
    // 4 s is well beyond the 1 s that a respawn takes, so one still pending would show up here.
    PlayUntil([] { return false; }, 200);
    EXPECT_FALSE(hero()->gameObject().activeSelf()) << "no respawn after the stage end";
    EXPECT_EQ(LM()->CoinsCollected(), coins) << "the counts went to the level manager once";
    EXPECT_EQ(DataManager::loadLevelData(Regular().ID)->LevelScoreLast, coins * 25);
}

TEST_F(LevelRunTest, EndlessRunEndsHalfASecondAfterTheFirstDeath) {
    OpenLevel("LevelEndless", kBonusScene);
    ASSERT_NE(LM(), nullptr);
    EXPECT_TRUE(LM()->gameLevel().isBonus);
    EXPECT_EQ(log->Count("NO STAGE END SENSOR"), 0) << "endless levels have none";
    ASSERT_GT(PlayUntil([] { return !hero()->gameObject().activeSelf(); }, 1000), 0);
    Frames(24);
    EXPECT_FALSE(PaneShown());
    // Checks 24, 25 and 26 frames after the death. The pane is not there at 24, so it must appear
    // at 0.50 or 0.52 s.
    ASSERT_GT(PlayUntil([] { return PaneShown(); }, 3), 0);
    EXPECT_EQ(engine::GameObject::FindWithTag("Villain"), nullptr) << "the villain is hidden";
    const int coins = CoinManager::COINS_COLLECTED;
    EXPECT_EQ(LM()->CoinsCollected(), coins);
    EventManager::TriggerEvent(GameEvent::HERO_DEAD);  // a second death report changes nothing
    Frames(50);
    EXPECT_EQ(LM()->CoinsCollected(), coins);
    EXPECT_EQ(DataManager::loadLevelData(Bonus().ID)->LevelScoreLast, coins * 25);
    EXPECT_FALSE(hero()->gameObject().activeSelf());
}

class EndLevelPaneTest : public LevelRunTest {
protected:
    static float StarScale(int i) { return pane()->stars[static_cast<size_t>(i)]->transform().localScale().x; }
};

TEST_F(EndLevelPaneTest, RegularTimelineAtSampledGameTimes) {
    OpenLevel("LevelRegular", kRegularScene);
    // The best score differs from the last one, so a pane that mixed up the two texts would be
    // caught.
    LevelData record(Regular().ID);
    record.StarRatingLast = 3;
    record.SwyftBonusLast = true;
    record.LevelScoreLast = 400;
    record.LevelScore = 525;
    sounds.clear();
    pane()->renderPane(record, Regular());
    EXPECT_TRUE(PaneShown());
    EXPECT_EQ(pane()->scoreHigh->text, "525");
    EXPECT_EQ(analytics, (Lines{"level Swiftail_01=Complete_Stars_3", "level Swiftail_01=Amulet_Earned",
                                "app_screen Screen=Level_Complete_Swiftail"}));
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Level_Complete_Swiftail");
    // Expected state at game time `t`. An alpha of -1 or a null count is not checked, as that
    // value may be in the middle of its change at the time.
    struct Sample { float t; float star0, star1, star2; float alpha; const char* count; int orbs; };
    const Sample samples[] = {
        {0.28f, 0, 0, 0, 0.5f, "0", 0},        {0.52f, 1.15f, 0, 0, 0.5f, "0", 1},
        {0.78f, 1.15f, 0, 0, 0.5f, "0", 1},    {1.02f, 1.15f, 1.15f, 0, 0.5f, "0", 2},
        {1.52f, 1.15f, 1.15f, 1.15f, -1, "0", 3}, {1.72f, 1.15f, 1.15f, 1.15f, 1, nullptr, 3},
        {3.72f, 1.15f, 1.15f, 1.15f, 1, "400", 3}};
    float t = 0;
    for (const Sample& s : samples) {
        // Adding 0.02 over and over drifts by tiny amounts; without the tolerance a sum just below
        // the sample time would cost an extra frame. For 0.28 this steps 14 frames.
        while (t + 1e-4f < s.t) {
            Frames(1);
            t += 0.02f;
        }
        EXPECT_FLOAT_EQ(StarScale(0), s.star0) << s.t;
        EXPECT_FLOAT_EQ(StarScale(1), s.star1) << s.t;
        EXPECT_FLOAT_EQ(StarScale(2), s.star2) << s.t;
        if (s.alpha >= 0) {
            EXPECT_FLOAT_EQ(pane()->bonusItem2->color.a, s.alpha) << s.t;
        }
        if (s.count) {
            EXPECT_EQ(pane()->score->text, s.count) << s.t;
        }
        int starSounds = 0;  // coins play the same sound at 0.2
        for (auto& [name, volume] : sounds) starSounds += name == "OrbCollect_3" && volume == 1.f;
        EXPECT_EQ(starSounds, s.orbs) << s.t;
    }
    EXPECT_FALSE(pane()->tweening);
    EXPECT_EQ(pane()->animatedCount, 400);
}

TEST_F(EndLevelPaneTest, BonusLevelCountsUpInItsOwnTextWithTheRoundedBestScore) {
    // The report rounds the best score down, 12345 to 10000 and 4999 to 0, while the pane shows it
    // in full.
    struct Case { int best; const char* suffix; };
    for (Case c : {Case{12345, "10000"}, Case{4999, "0"}}) {
        // Reopened for each case, which gives a fresh pane and an empty analytics list. The scene
        // is the regular level: the bonus layout comes from the level passed to renderPane.
        OpenLevel("LevelRegular", kRegularScene);
        LevelData record(Bonus().ID);
        // Three stars are set on purpose, so that the missing stars below come from the kind of
        // level and not from an empty rating.
        record.StarRatingLast = 3;
        record.LevelScoreLast = 250;
        record.LevelScore = c.best;
        pane()->renderPane(record, Bonus());
        EXPECT_EQ(analytics, (Lines{std::string("level Swiftail_Bonus=Bonus_Score_") + c.suffix,
                                    "app_screen Screen=Bonus_Complete_Swiftail"}));
        EXPECT_TRUE(pane()->BonusContent->activeSelf());
        EXPECT_FALSE(pane()->DefaultContent->activeSelf());
        Frames(110);  // the count-up starts at once
        EXPECT_EQ(pane()->scoreBonus->text, "250");
        EXPECT_FLOAT_EQ(StarScale(0), 0.f) << "no stars on a bonus level";
        EXPECT_EQ(pane()->scoreBonusHigh->text, std::to_string(c.best));
    }
}

} // namespace
} // namespace leveltest

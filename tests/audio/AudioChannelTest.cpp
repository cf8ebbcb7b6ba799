/*
 * Drives the sound service's channels frame by frame over clips of known length, and checks fades,
 * queues, volumes, source choice and delays. A test takes a channel from Service(), starts clips,
 * advances with Step or StepUntil, then reads the state of the channel's sources. Where event
 * order matters, Listen comes before the first Play so that the shared events list misses nothing.
 * The expected times rest on the fixture's clip lengths: 0.5 s for Jump, 1 s for Tada and Health,
 * 4 s for the two loops.
 */
#include "audio/AudioChannel.h"
#include "audio/AudioFixture.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace {
using engine::audio::AudioSource;

class AudioChannelTest : public AudioFixture {};

// Gives -1 when the clip has no record or source, so a missing clip cannot pass for one faded to
// 0.
float SourceVolume(AudioChannel& channel, const std::string& clip) {
    auto vo = channel.GetAudioForClip(clip);
    return vo && vo->Source ? vo->Source->volume : -1.f;
}

// The tween library's default ease, which fades use.
float OutQuad(float k) { return k * (2.f - k); }

TEST_F(AudioChannelTest, FadeFollowsItsCurveOnRealTimeWhileGameTimeStands) {
    AudioChannel& bg = *Service().BGChannel;
    engine::Time::SetTimeScale(0);
    bg.FadeInAndPlayFromAssetBundle("Gameplay_Loop", "sounds", "", 1.f, 1.f, true, 0.f);
    ASSERT_TRUE(bg.IsPlaying("Gameplay_Loop"));
    EXPECT_FLOAT_EQ(SourceVolume(bg, "Gameplay_Loop"), 0.f);
    // Frame 4 is halfway through the 1 s fade: 0.5 * (2 - 0.5) = 0.75. Frame 9 lies past the end
    // and must stay at 1.
    for (int frame = 1; frame <= 9; ++frame) {
        Step(1, 0.125);
        EXPECT_NEAR(SourceVolume(bg, "Gameplay_Loop"), OutQuad(std::min(1.f, frame * 0.125f)), 1e-5) << frame;
    }
}

TEST_F(AudioChannelTest, KeptClipStopsItsFadeOutWhereItStandsAndRisesFromThere) {
    AudioChannel& bg = *Service().BGChannel;
    bg.FadeInAndPlayFromAssetBundle("IntroScreen_LevelSelect", "sounds", "", 0.f, 1.f, true, 0.f);
    Step(2, 0.125);
    ASSERT_FLOAT_EQ(SourceVolume(bg, "IntroScreen_LevelSelect"), 1.f);
    bg.FadeOutAndStopExcept("Gameplay_Loop", 1.25f, 0.f, 0.f);
    bg.FadeInAndPlayFromAssetBundle("Gameplay_Loop", "sounds", "", 1.f, 1.f, true, 0.f);
    Step(5, 0.125);  // half of the menu loop's fade-out
    // Five frames are 0.625 s of the 1.25 s fade. The ease has covered 0.75 of the way down, so
    // the clip stands at 0.25.
    const float kept = 1.f - OutQuad(0.5f);
    EXPECT_NEAR(SourceVolume(bg, "IntroScreen_LevelSelect"), kept, 1e-5);
    EXPECT_NEAR(SourceVolume(bg, "Gameplay_Loop"), OutQuad(0.625f), 1e-5);

    bg.FadeOutAndStopExcept("IntroScreen_LevelSelect", 1.25f, 0.f, 0.f);
    bg.FadeInAndPlayFromAssetBundle("IntroScreen_LevelSelect", "sounds", "", 1.f, 1.f, true, 0.f);
    Step(4, 0.125);  // rises from where it stood towards 1 over 1 s
    // Halfway up, 0.25 + 0.75 * 0.75 = 0.8125; a fade restarted from 0 would give 0.75.
    EXPECT_NEAR(SourceVolume(bg, "IntroScreen_LevelSelect"), kept + (1.f - kept) * OutQuad(0.5f), 1e-5);
    // Eleven frames in all make 1.375 s, past both the 1 s rise and the other loop's 1.25 s
    // fade-out.
    Step(7, 0.125);
    EXPECT_TRUE(bg.IsPlaying("IntroScreen_LevelSelect"));
    EXPECT_FLOAT_EQ(SourceVolume(bg, "IntroScreen_LevelSelect"), 1.f);
    EXPECT_FALSE(bg.IsPlaying("Gameplay_Loop"));
}

TEST_F(AudioChannelTest, VoiceOverQueuePlaysInOrderAndAnInterruptionTakesTheSameSource) {
    AudioChannel& vo = *Service().VOChannel;
    Listen(vo);
    vo.PlayQueued("Jump");
    vo.PlayQueued("Tada");
    StepUntil([&] { return vo.IsPlaying("Tada"); }, 2.0);
    ASSERT_TRUE(vo.IsPlaying("Tada"));
    StepUntil([&] { return events.size() >= 3; }, 1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"started:Jump", "complete:Jump", "started:Tada"}));

    // The queue and the interruption must share one source, so its address is kept to compare with
    // later.
    AudioSource* source = vo.Sources().front().get();
    auto record = vo.Play("Health");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Source.get(), source);
    EXPECT_TRUE(vo.IsPlaying("Tada"));  // fading out first
    Step(1, 0.05);
    EXPECT_TRUE(vo.IsPlaying("Tada"));
    const double waited = StepUntil([&] { return vo.IsPlaying("Health"); }, 1.0);
    // Counted after the 0.05 s already stepped, so Health starts 0.2 to 0.35 s after the Play
    // call.
    EXPECT_GE(waited, 0.15 - 1e-6);
    EXPECT_LE(waited, 0.3);
    EXPECT_EQ(vo.Sources().front().get(), source);
    StepUntil([&] { return !vo.IsPlaying("Health") && events.back() == "complete:Health"; }, 2.0);
    // Tada was cut off, so it has no "complete" entry.
    EXPECT_EQ(events, (std::vector<std::string>{"started:Jump", "complete:Jump", "started:Tada", "started:Health",
                                                "complete:Health"}));
}

TEST_F(AudioChannelTest, AnOlderTimerDoesNotEndTheNewerClipOfItsSource) {
    AudioChannel& help = *Service().HelpVOChannel;
    Listen(help);
    help.Play("Jump");
    // Jump has 0.3 s left when Tada takes its source. If Jump's timer still counted, Tada would
    // end after 0.3 s instead of its full 1 s.
    Step(4, 0.05);
    help.Play("Tada");
    const double played = StepUntil([&] { return !help.IsPlaying("Tada"); }, 2.0);
    EXPECT_NEAR(played, 1.0, 0.051);
    // The condition is never true, so this just runs another 0.5 s to let a late or doubled event
    // show up.
    StepUntil([] { return false; }, 0.5);
    EXPECT_EQ(std::count(events.begin(), events.end(), "complete:Tada"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "complete:Jump"), 0);
}

TEST_F(AudioChannelTest, QueueMovesOnWhenItsClipIsStoppedOrNeverDelivered) {
    AudioChannel& vo = *Service().VOChannel;
    vo.PlayQueued("Jump");
    vo.PlayQueued("Tada");
    StepUntil([&] { return vo.IsPlaying("Jump"); }, 1.0);
    vo.Stop("Jump");
    // A result below the limit means the condition came true before time ran out.
    EXPECT_LT(StepUntil([&] { return vo.IsPlaying("Tada"); }, 1.0), 1.0);
    vo.StopAll();

    // No such bundle exists, so this clip never arrives. The queue must pass on to Health and must
    // not be left in its loading state.
    vo.PlayQueuedFromAssetBundle("Jump", "nosuchbundle", "");
    vo.PlayQueued("Health");
    EXPECT_LT(StepUntil([&] { return vo.IsPlaying("Health"); }, 2.0), 2.0);
    EXPECT_FALSE(vo.IsLoadingClip());
}

TEST_F(AudioChannelTest, PlayRandomOfNothingPlaysNothing) {
    AudioChannel& sfx = *Service().SFXChannel;
    sfx.PlayRandom(1.f, false, 0.f, {});
    for (auto& s : sfx.Sources()) EXPECT_FALSE(s->clip);
    sfx.PlayRandom(1.f, false, 0.f, {"Jump"});
    EXPECT_TRUE(sfx.IsPlaying("Jump"));
}

TEST_F(AudioChannelTest, VolumeIsLinearInDecibels) {
    AudioChannel& bg = *Service().BGChannel;
    // The scale is decibels / 80 + 1, so -6 dB reads as 0.925.
    EXPECT_FLOAT_EQ(bg.LastVolume(), -6.f / 80.f + 1.f);  // from the mixer asset's level
    // Volume v maps to 80 * v - 80 dB, so 0.25 gives -60. Above 1 the level stays at 0 dB while
    // LastVolume keeps the number asked for; at 0 or below the level is -80 dB and LastVolume is
    // -1.
    struct Case { float volume, decibels, lastVolume; } cases[] = {
        {0.5f, -40.f, 0.5f}, {1.f, 0.f, 1.f}, {2.f, 0.f, 2.f}, {-1.f, -80.f, -1.f}, {0.f, -80.f, -1.f}, {0.25f, -60.f, 0.25f}};
    for (auto c : cases) {
        bg.SetVolume(c.volume);
        EXPECT_FLOAT_EQ(bg.GetVolume(), c.decibels) << c.volume;
        EXPECT_FLOAT_EQ(bg.LastVolume(), c.lastVolume) << c.volume;
    }
    // The group level reaches the channel's sources.
    bg.SetVolume(0.5f);
    bg.Play("Tada");
    auto* src = bg.GetAudioForClip("Tada")->Source.get();
    // -40 dB is a gain of 10^(-40 / 20) = 0.01, on a source playing at full volume.
    EXPECT_NEAR(src->EffectiveVolume(), 0.01f, 1e-5);
}

TEST_F(AudioChannelTest, BusySourcesGiveWayByProgress) {
    AudioChannel& sfx = *Service().SFXChannel;
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 15; ++i) sfx.Play("Gameplay_Loop", 1.f, true);
    EXPECT_EQ(sfx.GetNextAvailableAudioSource(), sfx.Sources().front().get());  // all loop: the first
    // Only these two can now be ranked by progress; a looping source has no end to be near.
    sfx.Sources()[3]->loop = false;
    sfx.Sources()[7]->loop = false;
    Step(2, 0.25);
    EXPECT_EQ(sfx.GetNextAvailableAudioSource(), sfx.Sources()[3].get());  // equal progress: the earlier
    // At 1 s of its 4 s clip, source 7 is ahead of source 3, which has played 0.5 s at most.
    sfx.Sources()[7]->set_time(1.0f);
    EXPECT_EQ(sfx.GetNextAvailableAudioSource(), sfx.Sources()[7].get());
    sfx.Stop("Gameplay_Loop");
    EXPECT_EQ(sfx.GetNextAvailableAudioSource(), sfx.Sources()[0].get());
}

TEST_F(AudioChannelTest, NegativeDelayIsAStartOffsetAndAPositiveOneHoldsTheStartEvent) {
    AudioChannel& sfx = *Service().SFXChannel;
    // The offset is capped at the clip's length: -2 on the 1 s clip starts it at 1, and -0.5
    // starts it at 0.5.
    struct Case { float delay, position; } cases[] = {{-2.f, 1.f}, {-0.5f, 0.5f}, {0.f, 0.f}};
    for (auto c : cases) {
        auto vo = sfx.Play("Tada", 1.f, false, c.delay);
        ASSERT_TRUE(vo);
        EXPECT_FLOAT_EQ(vo->Source->time(), c.position) << c.delay;
        EXPECT_FLOAT_EQ(vo->Delay, 0.f);
        sfx.StopAll();
    }

    Listen(sfx);
    sfx.Play("Jump", 1.f, false, 0.3f);
    const double startedAfter = StepUntil([&] { return !events.empty(); }, 1.0);
    // The accepted range, 0.349 to 0.451 s, lies wholly after the 0.3 s delay, so an event raised
    // at the Play call fails.
    EXPECT_NEAR(startedAfter, 0.4, 0.051);
    EXPECT_EQ(events, std::vector<std::string>{"started:Jump"});
}

TEST_F(AudioChannelTest, HeldClipsThatEndedOrArePausedAreNotPlaying) {
    AudioChannel& sfx = *Service().SFXChannel;
    sfx.Play("Jump");
    sfx.Play("Tada");
    Step(12, 0.05);  // Jump (0.5 s) has ended, still held by its source
    EXPECT_FALSE(sfx.IsPlaying("Jump"));
    EXPECT_TRUE(sfx.GetAudioForClip("Jump")->Source->clip);
    sfx.PauseAudio();
    EXPECT_FALSE(sfx.IsPlaying("Tada"));
    // These 0.5 s pass while paused and must not move Tada on from the 0.6 s it had played.
    Step(10, 0.05);
    sfx.ResumeAudio();
    EXPECT_TRUE(sfx.IsPlaying("Tada"));
    EXPECT_NEAR(sfx.GetAudioForClip("Tada")->Source->time(), 0.6f, 1e-4);
}

} // namespace

/*
 * Drives the sound facade that a menu scene carries and checks what it does to the channels of the
 * sound service, which outlives the scene. The fixture writes two scenes with the same content, so
 * loading one after the other replaces the facade while the channels stay. A test loads a scene,
 * steps at least one frame, and only then asks for SoundManager::instance(). Service() gives the
 * lasting side, where muting, playing clips and volumes are read.
 */
#include "audio/AudioChannel.h"
#include "audio/AudioFixture.h"
#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
using engine::scene::SceneManager;

class SoundFacadeTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // One facade object and nothing else, so whatever differs after moving from one scene to
        // the other comes from kept state.
        const nlohmann::json scene = {{"objects", {{{"id", 1}, {"name", "Sound"}, {"components", {{{"type", "SoundManager"}}}}}}}};
        WriteScene("MenuA", scene);
        WriteScene("MenuB", scene);
    }
    // True when no source is left unmuted, which includes a channel with no sources. A false
    // result therefore proves that at least one source exists and can be heard.
    bool MusicMuted() const {
        for (auto& s : Service().BGChannel->Sources())
            if (!s->mute) return false;
        return true;
    }
};

TEST_F(SoundFacadeTest, SwitchesKeepTheChannelsStateAcrossASceneLoad) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MenuA"));
    Step();
    SoundManager* first = SoundManager::instance();
    ASSERT_NE(first, nullptr);
    // The id is kept because the first facade goes with its scene: its pointer must not be used
    // afterwards, and a new object could even get the same address.
    const auto firstId = first->GetInstanceID();
    EXPECT_TRUE(log->Contains(" - QM SoundManager Initialised - "));
    EXPECT_TRUE(Service().BGChannel->IsPlaying(std::string(Sounds::IntroScreen_LevelSelect)));
    first->set_AllowMusic(false);
    first->set_AllowSoundEffects(false);
    EXPECT_TRUE(MusicMuted());

    ASSERT_TRUE(SceneManager::LoadSceneNow("MenuB"));
    Step();
    SoundManager* second = SoundManager::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstId);
    EXPECT_FALSE(second->AllowMusic());
    EXPECT_FALSE(second->AllowSoundEffects());
    EXPECT_TRUE(MusicMuted());
    second->PlaySoundEffect(Sounds::Jump, 1.f);
    // The two switches are checked differently: music that is off has muted sources, while an
    // effect asked for with effects off is not playing at all.
    EXPECT_FALSE(Service().SFXChannel->IsPlaying(std::string(Sounds::Jump)));
    second->set_AllowMusic(true);
    EXPECT_FALSE(MusicMuted());
    second->set_AllowSoundEffects(true);
    second->PlaySoundEffect(Sounds::Jump, 0.5f);
    EXPECT_TRUE(Service().SFXChannel->IsPlaying(std::string(Sounds::Jump)));
}

// The service gives the run its one listener, on its own object, and it stays across loads.
TEST_F(SoundFacadeTest, TheServiceHearsThroughItsOwnListenerInEveryScene) {
    for (const char* scene : {"MenuA", "MenuB"}) {
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        Step(1, 0.05);
        auto listeners = engine::GameObject::FindObjectsOfType<engine::audio::AudioListener>();
        // A listener added again by the second load would make this 2. The exact count also guards
        // the index below.
        ASSERT_EQ(listeners.size(), 1u) << scene;
        EXPECT_EQ(&listeners[0]->gameObject(), &Service().gameObject());
        EXPECT_TRUE(world->GetSubsystem<engine::audio::AudioSystem>().HasListener());
    }
    SoundManager::instance()->PlaySoundEffect(Sounds::Jump, 0.5f);
    auto vo = Service().SFXChannel->GetAudioForClip(std::string(Sounds::Jump));
    ASSERT_TRUE(vo);
    // A source can play and still be silent, so the volume that comes out is checked as well.
    EXPECT_GT(world->GetSubsystem<engine::audio::AudioSystem>().OutputVolume(*vo->Source), 0.f);
}

TEST_F(SoundFacadeTest, ASecondFacadeGoesAndLeavesTheMusicAlone) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MenuA"));
    // One and a half seconds of game time, so that the loop is at its full volume of 1 before the
    // second facade arrives.
    Step(30, 0.05);
    SoundManager* first = SoundManager::instance();
    auto* extra = engine::GameObject::Create("Extra", nullptr);
    // The Ref turns false once the component is destroyed, which a raw pointer could not show.
    engine::Ref<SoundManager> second(extra->AddComponent<SoundManager>());
    // Drops the lines from the first facade's start, so that only what happens from here on
    // counts.
    log->Clear();
    Step();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(SoundManager::instance(), first);
    EXPECT_FALSE(log->Contains("Play interface loop"));
    // Asking for the loop that plays at full volume changes nothing.
    auto vo = Service().BGChannel->GetAudioForClip(std::string(Sounds::IntroScreen_LevelSelect));
    ASSERT_TRUE(vo);
    const float position = vo->Source->time();
    first->PlayBackgroundInterfaceLoop(false);
    Step(1, 0.05);
    // If the loop stood at 1.5 s it has to be near 1.55 s after one frame of 0.05 s. A restarted
    // loop would be near 0.05 s instead.
    EXPECT_NEAR(vo->Source->time(), position + 0.05f, 1e-4);
    EXPECT_FLOAT_EQ(vo->Source->volume, 1.f);
}

} // namespace

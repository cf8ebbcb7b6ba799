/*
 * Clicks the music and effects switches against a SoundManager component and checks both the flag
 * each one flips and the click that is or is not heard. The fixture packs a silent half-second
 * clip under the click's name, creates the manager, then builds the two buttons and steps. The
 * tests read the result through SoundManager::instance() and the effects channel.
 */
#include "audio/AudioChannel.h"
#include "audio/AudioFixture.h"
#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/assets/BundlePacker.h"
#include "engine/core/GameObject.h"
#include "frontend/screens/SettingsButton.h"

#include <fstream>

namespace {
using engine::GameObject;
using Assets::scripts::ui::BUTTONSTATE;

// The settings switches over the first scene's sound service, with the click clip in the bundle.
class SettingsSoundTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        const std::string click(Sounds::UI_Interface);
        std::ofstream(dir / "sounds_src" / (click + ".wav"), std::ios::binary) << SilentWav(0.5);
        WriteResource(click + ".wav", SilentWav(0.5));
        ASSERT_TRUE(engine::assets::PackFolder(dir / "sounds_src", dir / "assets/StreamingAssets/sounds"));
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        auto* pane = GameObject::Create("Pane");
        music = GameObject::Create("Music", pane)->AddComponent<MusicButton>();
        effects = GameObject::Create("SFX", pane)->AddComponent<SFXButton>();
        Step();
        ASSERT_NE(SoundManager::instance(), nullptr);
    }
    bool ClickPlaying() const { return Service().SFXChannel->IsPlaying(std::string(Sounds::UI_Interface)); }
    // Empties the channel, so that a click found playing later can only have come from an
    // onClick() made after this call.
    void StopClicks() {
        Service().SFXChannel->StopAll();
        ASSERT_FALSE(ClickPlaying());
    }

    MusicButton* music = nullptr;
    SFXButton* effects = nullptr;
};

TEST_F(SettingsSoundTest, BothSwitchesStartOnAndTheMusicSwitchReachesTheFacade) {
    EXPECT_EQ(music->state, BUTTONSTATE::ACTIVE);
    EXPECT_EQ(effects->state, BUTTONSTATE::ACTIVE);
    music->onClick();
    EXPECT_FALSE(SoundManager::instance()->AllowMusic());
    // ACTIVE is the state for on and DEFAULT the one for off; it has to change inside onClick(),
    // since no frame is stepped in between.
    EXPECT_EQ(music->state, BUTTONSTATE::DEFAULT);
    EXPECT_TRUE(ClickPlaying()) << "the music switch clicks either way";
    music->onClick();
    EXPECT_TRUE(SoundManager::instance()->AllowMusic());
    EXPECT_EQ(music->state, BUTTONSTATE::ACTIVE);
}

TEST_F(SettingsSoundTest, TurningEffectsOffIsSilentAndOnClicks) {
    StopClicks();
    effects->onClick();
    EXPECT_FALSE(SoundManager::instance()->AllowSoundEffects());
    EXPECT_FALSE(ClickPlaying());
    effects->onClick();
    EXPECT_TRUE(SoundManager::instance()->AllowSoundEffects());
    EXPECT_TRUE(ClickPlaying());
}

TEST_F(SettingsSoundTest, AButtonMadeLaterShowsTheSwitchAsItStands) {
    // Effects go off first because a button that merely started as ACTIVE, without reading the
    // switch, would pass otherwise.
    effects->onClick();
    auto* later = GameObject::Create("SFX2")->AddComponent<SFXButton>();
    EXPECT_EQ(later->state, BUTTONSTATE::DEFAULT);
    SoundManager::ResetForRun();
}

} // namespace

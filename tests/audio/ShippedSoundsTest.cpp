/*
 * Checks the shipped assets themselves: that the names in the sound table decode both from the
 * sounds bundle and through their resource paths, that the listed scenes carry the sound facade
 * first, and that the master mixer has its groups and volume parameters. The files come from
 * GAME_ASSETS_DIR, and the mixer file is first copied into the test's own folder. The playback
 * test points the engine at the shipped folder, loads a scene to get the sound service, then plays
 * one clip through each of four channels. Because loaded resources are cached, that test clears
 * the cache before and after its work.
 */
#include "audio/SoundPaths.h"
#include "audio/Sounds.h"
#include "engine/core/Files.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/SceneManager.h"
#include "framework/Services.h"
#include "gameplay/progress/LevelCatalogue.h"
#include "support/EngineTest.h"

#include "audio/AudioChannel.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"

#include <filesystem>

namespace {
namespace fs = std::filesystem;

class ShippedSoundsTest : public testsupport::EngineTest {};

TEST_F(ShippedSoundsTest, EverySoundNameDecodesFromTheShippedBundle) {
    auto bundle = engine::assets::AssetBundle::LoadFromFile(fs::path(GAME_ASSETS_DIR) / "StreamingAssets/sounds");
    ASSERT_TRUE(bundle);
    for (std::string_view name : Sounds::ALL) {
        auto clip = bundle->LoadAsset<engine::audio::AudioClip>(name);
        // Stops the test at the first name that fails to load, since the next lines dereference
        // the clip.
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.f) << name;
    }
}

// The channels' plays by name find the shipped clips at the table's paths, through the first
// scene's own sound service.
TEST_F(ShippedSoundsTest, PlaysByNameFindTheShippedClips) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    // Cleared after the folder is switched, so that an entry loaded from another assets folder
    // cannot answer for a shipped clip.
    engine::assets::Resources::ClearCache();
    for (std::string_view name : Sounds::ALL) {
        auto it = SoundPaths::Paths().find(name);
        // A name missing from the path table gives end(), which must not be dereferenced below.
        ASSERT_NE(it, SoundPaths::Paths().end()) << name;
        auto clip = engine::assets::Resources::Load<engine::audio::AudioClip>(it->second);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.f) << name;
    }
    ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Splash"));
    Brackenfold::SoundManager* service = Brackenfold::Services::Sound();
    ASSERT_NE(service, nullptr);
    // Tells whether some source of the channel has the named clip with real length. It does not
    // ask whether the source is playing, and it skips null sources and sources with no clip.
    auto holds = [](AudioChannel& channel, std::string_view clip) {
        for (auto& source : channel.Sources())
            if (source && source->clip && source->clip->name() == clip && source->clip->length() > 0) return true;
        return false;
    };
    service->SFXChannel->Play(std::string(Sounds::Jump));
    EXPECT_TRUE(holds(*service->SFXChannel, Sounds::Jump));
    // With a single candidate in the list the random choice is fixed, so the clip to look for is
    // known.
    service->UIChannel->PlayRandom(1.f, false, 0.f, {std::string(Sounds::Tada)});
    EXPECT_TRUE(holds(*service->UIChannel, Sounds::Tada));
    service->BGChannel->FadeInAndPlay(std::string(Sounds::ui_music), 1.f, 1.f, true, 0.f);
    EXPECT_TRUE(holds(*service->BGChannel, Sounds::ui_music));
    service->VOChannel->PlayQueued(std::string(Sounds::Health));
    // The queued play is checked after half a second of game time (10 frames of 0.05 s), while the
    // three plays above are checked straight after the call.
    Step(10, 0.05);
    EXPECT_TRUE(holds(*service->VOChannel, Sounds::Health));
    // Read after all four plays, so one check covers every channel used here.
    EXPECT_FALSE(log->Contains("FOUND!"));
    engine::assets::Resources::ClearCache();
}

// Every screen that plays sound, and every level of the catalogue, holds the sound facade as
// its first object, so that it is in charge before anything else of the scene starts.
TEST_F(ShippedSoundsTest, EveryScreenAndLevelHoldsTheFacadeFirst) {
    std::vector<std::string> scenes = {"Landing", "CharacterSelect", "ChapterSelect", "LevelSelect", "LevelCoverFlow",
                                       "Transition", "BonusUnlock", "GameComplete"};
    LevelCatalogue catalogue;
    for (GameCharacter c : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO}) {
        for (const GameLevel& l : catalogue.GetCharacterLevels(c)) scenes.push_back(l.Scene);
        for (const GameLevel& l : catalogue.GetCharacterBonusLevels(c)) scenes.push_back(l.Scene);
    }
    // Eight screens are named above, and the three characters' normal and bonus levels add 117.
    // Adding or removing a level changes this number; the check also keeps an empty catalogue from
    // passing unnoticed.
    EXPECT_EQ(scenes.size(), 8u + 117u);
    const auto facade = nlohmann::json::parse(*engine::ReadFile(fs::path(GAME_ASSETS_DIR) / "Resources/Prefabs/SoundManager.json"));
    // The loop below accepts a bare reference to this prefab, which proves something only if the
    // prefab itself begins with the facade component.
    EXPECT_EQ(facade["object"]["components"][0]["type"], "SoundManager");
    for (const std::string& scene : scenes) {
        const auto text = engine::ReadFile(fs::path(GAME_ASSETS_DIR) / "scenes" / (scene + ".json"));
        ASSERT_TRUE(text) << scene;
        const auto first = nlohmann::json::parse(*text)["objects"][0];
        // A scene may place the facade by template or spell out its components. A missing
        // "template" reads as empty text and falls through to the second form, where contains()
        // has to come first because indexing a const object with an absent key is not allowed.
        const bool placed = first.value("template", "") == "Prefabs/SoundManager" ||
                            (first.contains("components") && first["components"][0].value("type", "") == "SoundManager");
        EXPECT_TRUE(placed) << scene;
    }
}

TEST_F(ShippedSoundsTest, MasterMixerHasTheChannelGroupsAndParameters) {
    // copy_file does not create parent folders, so the target folder has to exist first.
    fs::create_directories(dir / "assets/Resources");
    fs::copy_file(fs::path(GAME_ASSETS_DIR) / "Resources/MasterAudioMixer.json",
                  dir / "assets/Resources/MasterAudioMixer.json");
    auto mixer = engine::assets::Resources::Load<engine::audio::AudioMixer>("MasterAudioMixer");
    ASSERT_TRUE(mixer);
    const std::pair<const char*, const char*> groups[] = {
        {"Master/Voice Over", "voVolume"}, {"Master/SFX", "sfxVolume"}, {"Master/Background Music", "bgVolume"}};
    for (auto [path, parameter] : groups) {
        EXPECT_FALSE(mixer->FindMatchingGroups(path).empty()) << path;
        // Starts above 0 so that a GetFloat that writes nothing would fail the check for 0 or
        // less.
        float db = 1;
        EXPECT_TRUE(mixer->GetFloat(parameter, db)) << parameter;
        EXPECT_LE(db, 0.f);
        // A plain decibel conversion of -80 gives 10^(-80/20) = 0.0001, yet the group's volume
        // must come out as 0, so this level has to count as full silence. It also shows that the
        // parameter drives the very group it is paired with.
        EXPECT_TRUE(mixer->SetFloat(parameter, -80.f));
        EXPECT_FLOAT_EQ(mixer->FindMatchingGroups(path).front()->EffectiveVolume(), 0.f);
    }
}

} // namespace

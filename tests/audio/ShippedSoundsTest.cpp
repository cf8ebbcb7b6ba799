#include "audio/SoundPaths.h"
#include "audio/Sounds.h"
#include "engine/core/Files.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "support/EngineTest.h"

#include <filesystem>

namespace {
namespace fs = std::filesystem;

class ShippedSoundsTest : public testsupport::EngineTest {};

TEST_F(ShippedSoundsTest, EverySoundNameDecodesFromTheShippedBundle) {
    auto bundle = engine::assets::AssetBundle::LoadFromFile(fs::path(GAME_ASSETS_DIR) / "StreamingAssets/sounds");
    ASSERT_TRUE(bundle);
    for (std::string_view name : Sounds::ALL) {
        auto clip = bundle->LoadAsset<engine::audio::AudioClip>(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.f) << name;
    }
}

// The channels' plays by name load from the resources at the table's paths.
TEST_F(ShippedSoundsTest, EverySoundNameDecodesFromTheShippedResourcesAtItsPath) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    engine::assets::Resources::ClearCache();
    for (std::string_view name : Sounds::ALL) {
        auto it = SoundPaths::Paths().find(name);
        ASSERT_NE(it, SoundPaths::Paths().end()) << name;
        auto clip = engine::assets::Resources::Load<engine::audio::AudioClip>(it->second);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.f) << name;
    }
    engine::assets::Resources::ClearCache();
}

TEST_F(ShippedSoundsTest, MasterMixerHasTheChannelGroupsAndParameters) {
    fs::create_directories(dir / "assets/Resources");
    fs::copy_file(fs::path(GAME_ASSETS_DIR) / "Resources/MasterAudioMixer.json",
                  dir / "assets/Resources/MasterAudioMixer.json");
    auto mixer = engine::assets::Resources::Load<engine::audio::AudioMixer>("MasterAudioMixer");
    ASSERT_TRUE(mixer);
    const std::pair<const char*, const char*> groups[] = {
        {"Master/Voice Over", "voVolume"}, {"Master/SFX", "sfxVolume"}, {"Master/Background Music", "bgVolume"}};
    for (auto [path, parameter] : groups) {
        EXPECT_FALSE(mixer->FindMatchingGroups(path).empty()) << path;
        float db = 1;
        EXPECT_TRUE(mixer->GetFloat(parameter, db)) << parameter;
        EXPECT_LE(db, 0.f);
        EXPECT_TRUE(mixer->SetFloat(parameter, -80.f));
        EXPECT_FLOAT_EQ(mixer->FindMatchingGroups(path).front()->EffectiveVolume(), 0.f);
    }
}

} // namespace

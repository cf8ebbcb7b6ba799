/*
 * Checks start-up behaviour that depends on the machine or build: the asset scale picked, the wait
 * for a store's expansion file, the build number text and the reading of font presets. Loader and
 * data components are created directly, while the build number comes from a small scene the test
 * writes. A fake bridge plays the store, and frames are stepped by count to pass the waits.
 * Several tests also read the log to see which path was taken.
 */
#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "framework/AppLoader.h"
#include "framework/GameData.h"
#include "localisation/UIConfig.h"

namespace {

using AppDefaultsTest = testsupport::EngineTest;

TEST_F(AppDefaultsTest, AssetScaleByScreenAndGraphicsMemory) {
    struct Case { int width, memory; const char* scale; bool logged; };
    // Width and graphics memory must both be large enough for 2x: 1920 with 512 gets it, while
    // 1024 with 512 and 2048 with 256 do not. With 120 the answer comes without the width being
    // logged.
    for (Case c : {Case{1920, 120, "1x", false}, Case{1920, 512, "2x", true}, Case{1024, 512, "1x", true},
                   Case{2048, 256, "1x", true}}) {
        // Cleared each round, or a line from an earlier case would answer for this one.
        log->Clear();
        EXPECT_EQ(AppLoader::GetPlatform(c.width, c.memory), c.scale) << c.width << " " << c.memory;
        EXPECT_EQ(log->Contains("Screen width"), c.logged);
    }
}

// The desktop has no expansion files: the routine says so and ends at once.
TEST_F(AppDefaultsTest, FetchObbEndsAtOnceWithoutExpansionFiles) {
    auto* loader = engine::GameObject::Create("AppLoader")->AddComponent<AppLoader>();
    // No Step follows, so the routine has to run to its end inside StartCoroutine.
    loader->StartCoroutine(loader->FetchOBB());
    EXPECT_TRUE(log->Contains("No expansion file exists on this platform"));
    EXPECT_EQ(loader->ExpansionFilePath(), "");
}

// A store that gives the path on the third question.
class SlowStore final : public engine::platform::AndroidBridge {
public:
    std::string GetLanguage() const override { return "en_GB"; }
    std::string GetLocale() const override { return "en_GB"; }
    bool GetAreNotificationsEnabled() const override { return true; }
    void OpenNotificationSettings() override {}
    int ApiLevel() const override { return 30; }
    bool HasExpansionFiles() const override { return true; }
    void FetchExpansionFile() override { ++fetches; }
    std::optional<std::string> MainExpansionFilePath() const override {
        return ++*asked >= 3 ? std::optional<std::string>("/obb/main.1.obb") : std::nullopt;
    }
    int fetches = 0;
    // Held by pointer so that the const path query can still count its calls.
    std::shared_ptr<int> asked = std::make_shared<int>(0);
};

TEST_F(AppDefaultsTest, FetchObbAsksAgainEveryHalfSecondUntilThePathIsKnown) {
    auto store = std::make_unique<SlowStore>();
    // Ownership moves to the platform below, so a plain pointer is kept for reading the counters.
    SlowStore* s = store.get();
    engine::platform::Platform::SetAndroid(std::move(store));
    auto* loader = engine::GameObject::Create("AppLoader")->AddComponent<AppLoader>();
    loader->StartCoroutine(loader->FetchOBB());
    EXPECT_EQ(s->fetches, 1);
    EXPECT_EQ(*s->asked, 1);
    Step(31);  // just over 0.5 s
    EXPECT_EQ(*s->asked, 2);
    EXPECT_EQ(loader->ExpansionFilePath(), "");
    // The first question came before any frame, so after 61 frames, just over 1 s, the third has
    // been asked.
    Step(30);
    EXPECT_EQ(*s->asked, 3);
    EXPECT_EQ(loader->ExpansionFilePath(), "/obb/main.1.obb");
    Step(60);
    EXPECT_EQ(*s->asked, 3) << "the routine has ended";
}

// In this (debug) build the text shows the build-number placeholder; other builds remove it.
TEST_F(AppDefaultsTest, BuildNumberTextShowsThePlaceholderInDebugBuilds) {
    // The text starts as "x", so finding the placeholder later shows that it was replaced on load.
    WriteScene("Build", {{"objects", {{{"name", "BuildNumber"},
                                       {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}, {"text", "x"}},
                                                       {{"type", "BuildEnvSettings"}}}}}}}});
    ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Build"));
    engine::GameObject* go = engine::GameObject::Find("BuildNumber");
    if (engine::platform::AppFacts::IsDebugBuild()) {
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->GetComponent<engine::ui::Text>()->text, "#_EDITOR_");
    } else {
        EXPECT_EQ(go, nullptr);
    }
}

// A miss is tried again on the next read; a hit is kept.
TEST_F(AppDefaultsTest, FontPresetsAreLoadedAgainAfterAMissAndOnceAfterAHit) {
    GameData& data = *engine::GameObject::Create("Data")->AddComponent<GameData>();
    EXPECT_EQ(data.UIConfig(), nullptr);
    EXPECT_EQ(data.UIConfig(), nullptr);
    // Two misses leave a single warning in the log.
    EXPECT_EQ(log->Count("No interface font presets"), 1);
    WriteResource("UI/UIConfig.json", R"({"Default": {"Font": "DejaVu Sans"}, "Title": {"Font": "WenQuanYi Micro Hei"}})");
    auto first = data.UIConfig();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Title.Font, "WenQuanYi Micro Hei");
    // With the resource cache emptied, getting the same object again shows that GameData keeps it
    // itself.
    engine::assets::Resources::ClearCache();
    EXPECT_EQ(data.UIConfig(), first);
}

} // namespace

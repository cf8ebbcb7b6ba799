/*
 * Packs real bundles into the test's own folders and checks where GameResources finds them, what
 * it keeps cached and what it logs. Each bundle holds one text whose words name its origin, so the
 * text read back tells which file was opened. Shipped copies lie in the streaming assets folder
 * and downloaded ones under the persistent data folder. The captured log is the second witness: a
 * miss line means the cache had no answer, so counting those lines tells cached loads from fresh
 * ones. The last tests use the same fixture for the real sounds bundle and for scenes that open
 * only with their bundle.
 */
#include "support/EngineTest.h"

#include "engine/assets/BundlePacker.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "framework/GameResources.h"

#include <fstream>

namespace {
namespace fs = std::filesystem;
using engine::assets::TextAsset;
using Brackenfold::GameResources;

// Start of the line logged when the cache has no entry for a bundle, even if the bundle is then
// opened from disk. The bundle's name follows it, so the bare prefix counts the misses of all
// bundles together.
constexpr const char* MISS = "_loaded Asset Bundles DOES NOT contain the asset bundle being requested: ";

class GameResourcesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resources = engine::GameObject::Create("GameResources")->AddComponent<GameResources>();
        // Nothing else in this fixture sets the component up, so it is done by hand before the
        // first load.
        resources->Setup();
    }

    // A bundle holding one text asset "a" with `text`.
    void MakeBundle(const fs::path& file, const std::string& text) {
        // The source folder takes the bundle's file name, so "pack" and "pack.1x" are packed from
        // separate folders.
        fs::path src = dir / "src" / file.filename();
        fs::create_directories(src);
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before PackFolder reads the folder.
        std::ofstream(src / "a.txt") << text;
        fs::create_directories(file.parent_path());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(engine::assets::PackFolder(src, file));
        fs::remove_all(src);
    }
    fs::path Shipped(const std::string& name) { return engine::Paths::StreamingAssetsDir() / name; }
    fs::path Downloaded(const std::string& name) {
        return engine::Paths::PersistentDataDir() / "AssetBundles" / "Android" / name;
    }
    std::string LoadText(const std::string& bundle, const std::string& variant = "") {
        auto asset = resources->Load<TextAsset>(bundle, "a", variant);
        return asset ? asset->text : "<none>";
    }

    GameResources* resources = nullptr;
};

TEST_F(GameResourcesTest, DownloadedCopyWinsOverTheShippedOne) {
    struct Case {
        bool shipped, downloaded;
        const char* loaded;
        bool damagedDownload = false;   // a junk file in place of the downloaded bundle
    };
    for (Case c : {Case{true, false, "shipped"}, Case{true, true, "downloaded"}, Case{false, true, "downloaded"},
                   Case{false, false, "<none>"}, Case{true, true, "shipped", true}, Case{false, true, "<none>", true}}) {
        // Both folders are emptied so that no row finds a bundle left by the row before.
        fs::remove_all(engine::Paths::StreamingAssetsDir());
        fs::remove_all(engine::Paths::PersistentDataDir() / "AssetBundles");
        if (c.shipped) MakeBundle(Shipped("pack"), "shipped");
        if (c.downloaded) MakeBundle(Downloaded("pack"), "downloaded");
        if (c.damagedDownload) std::ofstream(Downloaded("pack"), std::ios::trunc) << "not a bundle";
        // Without this the cache would still answer with the bundle of the previous row and the
        // new files would not be looked at.
        resources->Unload();
        log->Clear();
        EXPECT_EQ(LoadText("pack"), c.loaded) << c.shipped << c.downloaded;
        EXPECT_EQ(log->Contains("The downloaded bundle pack could not be opened; the shipped one is used"),
                  c.damagedDownload && c.shipped);
        // The existence checks go by the file being there, not by its content: a damaged download
        // still counts as existing, even in the row where nothing can be loaded.
        EXPECT_EQ(resources->AssetBundleExists("pack"), c.shipped || c.downloaded);
        EXPECT_EQ(resources->CheckIfRemoteAssetBundleExists("pack"), c.downloaded);
        EXPECT_EQ(resources->CheckIfLocalAssetBundleExists("pack"), c.shipped);
    }
}

TEST_F(GameResourcesTest, LoadedBundleIsCachedUnderNamePlusVariant) {
    MakeBundle(Shipped("pack"), "plain");
    MakeBundle(Shipped("pack.1x"), "variant");
    EXPECT_EQ(LoadText("pack"), "plain");
    EXPECT_EQ(log->Count(std::string(MISS) + "pack"), 1);

    // The second load does not touch the file system.
    fs::remove(Shipped("pack"));
    EXPECT_EQ(LoadText("pack"), "plain");
    EXPECT_EQ(log->Count(MISS), 1);

    // The flag asks for the variant without naming it; here that resolves to "pack.1x".
    auto variant = resources->Load<TextAsset>("pack", "a", true);
    ASSERT_TRUE(variant);
    EXPECT_EQ(variant->text, "variant");
    // The variant has a key of its own, so loading it does not push out the plain bundle.
    EXPECT_EQ(resources->CachedKeys(), (std::vector<std::string>{"pack", "pack.1x"}));
    EXPECT_EQ(resources->Load<TextAsset>("pack", "missing", ""), nullptr);
}

// A failure is not remembered: the bundle made after the first attempt is found by the second.
// Both attempts miss the cache, hence two lines.
TEST_F(GameResourcesTest, FailedLoadIsTriedAgainNextTime) {
    EXPECT_EQ(LoadText("pack"), "<none>");
    MakeBundle(Shipped("pack"), "late");
    EXPECT_EQ(LoadText("pack"), "late");
    EXPECT_EQ(log->Count(MISS), 2);
}

TEST_F(GameResourcesTest, LoadAsyncCallsBackBeforeItReturnsAndNeverForAMissingBundle) {
    int calls = 0;
    std::shared_ptr<TextAsset> got;
    auto callback = [&](std::shared_ptr<TextAsset> asset) {
        ++calls;
        got = std::move(asset);
    };

    resources->LoadAsync<TextAsset>("pack", "a", "", callback);
    // The extra frames give a late callback time to show itself.
    Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log->Count("COULDNT LOAD IN ASSET FROM BUNDLE pack a"), 1);

    MakeBundle(Shipped("pack"), "async");
    resources->LoadAsync<TextAsset>("pack", "a", "", callback);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text, "async");

    // A bundle without the asset still calls back, with none.
    resources->LoadAsync<TextAsset>("pack", "missing", "", callback);
    EXPECT_EQ(calls, 2);
    // The variable still held the asset of the call before, so null here shows that the callback
    // really delivered null.
    EXPECT_EQ(got, nullptr);
    Step(2);
    EXPECT_EQ(calls, 2);
}

// Unlike LoadAsync, GetFirstAssetAsync calls back even when the bundle is missing, with null and
// before it returns. The synchronous read of all assets answers nullopt, which keeps "no bundle"
// apart from an empty list.
TEST_F(GameResourcesTest, WholeBundleReadsAnswerNoneWithoutTheBundle) {
    EXPECT_EQ(resources->GetAllAssetsInBundle<TextAsset>("pack"), std::nullopt);
    int firstCalls = 0;
    resources->GetFirstAssetAsync<TextAsset>("pack", [&](std::shared_ptr<TextAsset> a) {
        ++firstCalls;
        EXPECT_EQ(a, nullptr);
    });
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(log->Count("COULDNT LOAD IN ASSET FROM BUNDLE pack"), 1);

    MakeBundle(Shipped("pack"), "whole");
    std::optional<std::vector<std::shared_ptr<TextAsset>>> all;
    resources->GetAllAssetsInBundleAsync<TextAsset>("pack", [&](auto assets) { all = std::move(assets); });
    // The list of all assets arrives one frame later, so the variable captured by reference must
    // outlive the step.
    EXPECT_FALSE(all);
    Step();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 1u);
    EXPECT_EQ(all->front()->text, "whole");
    // The synchronous read closes the bundle; the next lookup loads it again.
    EXPECT_EQ(resources->GetFirstAsset<TextAsset>("pack")->text, "whole");
    log->Clear();
    EXPECT_EQ(LoadText("pack"), "whole");
    EXPECT_EQ(log->Count(MISS), 1);
}

TEST_F(GameResourcesTest, VariantCheckCachesNothing) {
    MakeBundle(Shipped("pack"), "plain");
    MakeBundle(Shipped("pack.1x"), "variant");
    // The suffix is passed with its dot and is added to the bundle's name as it stands.
    EXPECT_TRUE(resources->CheckIfAssetVariantExists("pack", ".1x"));
    EXPECT_FALSE(resources->CheckIfAssetVariantExists("pack", ".2x"));
    EXPECT_TRUE(resources->CachedKeys().empty());
}

TEST_F(GameResourcesTest, ShippedSoundsBundleHoldsTheClips) {
    // The build puts the sounds bundle in the shipped data folder under its bare name.
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    // The path follows the folder set just above, although Setup ran while the test's own folder
    // was in place.
    EXPECT_EQ(resources->PathToBundle("sounds"), fs::path(GAME_ASSETS_DIR) / "StreamingAssets" / "sounds");
    EXPECT_TRUE(resources->AssetBundleExists("sounds"));
    auto clip = resources->Load<engine::audio::AudioClip>("sounds", "Jump", "");
    EXPECT_TRUE(clip);
    EXPECT_TRUE(resources->AssetExists("sounds", "Jump"));
    EXPECT_FALSE(resources->AssetExists("sounds", "NoSuchClip"));
}

struct SceneCase {
    const char* name;
    const char* bundle;
    bool useVariant, additive;
    bool loads;  // the scene "Other" opens
};

class SceneLoads : public GameResourcesTest, public ::testing::WithParamInterface<SceneCase> {};

// A scene is opened once its bundle is at hand; without the bundle the error line is written
// and the open scenes stay.
TEST_P(SceneLoads, OpenTheSceneOnlyWithItsBundle) {
    const SceneCase& c = GetParam();
    MakeBundle(Shipped("pack"), "plain");
    // The scene is written as a loose file, not packed into the bundle; the bundle only decides
    // whether it may open.
    WriteScene("Other", {{"objects", {{{"name", "OtherThing"}}}}});
    engine::GameObject::Create("Keep");
    resources->LoadScene(c.bundle, "Other", c.additive, c.useVariant);
    Step();
    const std::string error = std::string("Could not load Other from ") + c.bundle;
    EXPECT_EQ(log->Count(error), c.loads ? 0 : 1);
    EXPECT_EQ(engine::GameObject::Find("OtherThing") != nullptr, c.loads);
    // "Keep" belongs to the scene open before the load. It goes only when a load succeeds and
    // replaces: for "Replacing" the expression is !true || false, so it must be gone.
    EXPECT_EQ(engine::GameObject::Find("Keep") != nullptr, !c.loads || c.additive);
}

// "MissingVariant" names a bundle that exists, but no "pack.1x" was made, so asking for the
// variant fails just as a missing bundle does.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneLoads,
                         ::testing::Values(SceneCase{"Replacing", "pack", false, false, true},
                                           SceneCase{"Additive", "pack", false, true, true},
                                           SceneCase{"MissingBundle", "nopack", false, false, false},
                                           SceneCase{"MissingVariant", "pack", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

/*
 * Packs small folders into bundle files on disk and reads them back through AssetBundle, covering
 * lookup, sharing, unloading, damaged input and the size cap. The fixture registers decoders for
 * two simple asset types, then packs one source folder before each test, so a test starts with a
 * good bundle and opens it itself. Failures are observed in two ways: a null result and a message
 * caught by LogCapture. Tests needing other input write it beside the good bundle in the same
 * temporary folder.
 */
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "../platform/TempFolder.h"

#include <gtest/gtest.h>

namespace engine::assets {
namespace {

struct TextAsset {
    std::string text;
};
struct ClipAsset {
    std::string name;
    size_t bytes;
};

class AssetBundleTest : public ::testing::Test {
protected:
    // Runs once per suite, not per test. BrokenBundleTest inherits it and forms a suite of its
    // own, so these registrations can happen twice in one process and must stay repeatable.
    static void SetUpTestSuite() {
        // The return type is spelled out because one path returns nullptr and the other a
        // shared_ptr, which a lambda cannot deduce to one type.
        Decoders::Register<TextAsset>({".txt", ".json"}, [](const DecodeInput& in) -> std::shared_ptr<TextAsset> {
            if (in.bytes.empty()) {
                Log::Error("empty text " + in.name);
                return nullptr;
            }
            return std::make_shared<TextAsset>(TextAsset{std::string(in.bytes.begin(), in.bytes.end())});
        });
        Decoders::Register<ClipAsset>({".wav"}, [](const DecodeInput& in) {
            return std::make_shared<ClipAsset>(ClipAsset{in.name, in.bytes.size()});
        });
    }
    // Several tests depend on these exact files: the clip sizes, the empty broken.txt that its
    // decoder rejects, and the mixed-case names. Changing one means updating the expected lists
    // and counts.
    void SetUp() override {
        Log::SetEcho(false);
        Write("source/UI_Click.wav", std::string(300, 'w'));
        Write("source/music/Theme.wav", std::string(5000, 'm'));
        Write("source/notes.txt", "hello");
        Write("source/data/level.json", "{\"a\":1}");
        Write("source/broken.txt", "");
        ASSERT_TRUE(PackFolder(dir.Path() / "source", Bundle()));
    }
    void Write(const std::string& rel, const std::string& content) {
        ASSERT_TRUE(WriteFileAtomic(dir.Path() / rel, content));
    }
    // Has no extension, and the last path component becomes the bundle's name, "sounds".
    std::filesystem::path Bundle() const { return dir.Path() / "out" / "sounds"; }
    TempFolder dir;
};

TEST_F(AssetBundleTest, ListsNamesInSortedOrder) {
    auto bundle = AssetBundle::LoadFromFile(Bundle());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Name(), "sounds");
    // Order is by byte value, so the capital U of UI_Click.wav sorts ahead of the lowercase names.
    EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"UI_Click.wav", "broken.txt", "data/level.json",
                                                              "music/Theme.wav", "notes.txt"}));
}

TEST_F(AssetBundleTest, LoadsByNameAndTypeInEveryForm) {
    auto bundle = AssetBundle::LoadFromFile(Bundle());
    ASSERT_TRUE(bundle);
    // Letter case and the extension may both differ from the stored name; the next loop shows that
    // the folder may be left out too.
    for (const char* name : {"UI_Click", "ui_click", "UI_Click.wav"}) {
        auto clip = bundle->LoadAsset<ClipAsset>(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->bytes, 300u);
    }
    for (const char* name : {"Theme", "music/Theme", "music/Theme.wav"}) {
        EXPECT_TRUE(bundle->LoadAsset<ClipAsset>(name)) << name;
    }
    auto level = bundle->LoadAsset<TextAsset>("level");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->text, "{\"a\":1}");
    // Loaded once, then shared.
    EXPECT_EQ(bundle->LoadAsset<ClipAsset>("UI_Click"), bundle->LoadAsset<ClipAsset>("UI_Click.wav"));
}

TEST_F(AssetBundleTest, MissingOrWrongTypeOrUndecodableIsLoggedAndNull) {
    auto bundle = AssetBundle::LoadFromFile(Bundle());
    ASSERT_TRUE(bundle);
    // Capturing starts after the bundle is open, so the count below covers only the three lookups.
    LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset<ClipAsset>("NoSuchClip"));
    EXPECT_FALSE(bundle->LoadAsset<ClipAsset>("notes"));   // a text, not a clip
    EXPECT_FALSE(bundle->LoadAsset<TextAsset>("broken"));  // the decoder refuses it
    // Two, not three: the absent name and the wrong type give this message, while broken.txt is
    // found and fails in its decoder instead.
    EXPECT_EQ(log.Count("has no asset"), 2);
    EXPECT_TRUE(log.Contains("empty text broken.txt"));
}

TEST_F(AssetBundleTest, LoadAllOfATypeSkipsWhatDoesNotDecode) {
    auto bundle = AssetBundle::LoadFromFile(Bundle());
    ASSERT_TRUE(bundle);
    auto clips = bundle->LoadAllAssets<ClipAsset>();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name, "UI_Click.wav");
    EXPECT_EQ(clips[1]->name, "music/Theme.wav");
    // Three entries have text extensions, but broken.txt decodes to null and is left out, leaving
    // notes.txt and data/level.json.
    EXPECT_EQ(bundle->LoadAllAssets<TextAsset>().size(), 2u);
}

TEST_F(AssetBundleTest, UnloadKeepsHandedOutAssetsAndRefusesNewOnes) {
    auto bundle = AssetBundle::LoadFromFile(Bundle());
    ASSERT_TRUE(bundle);
    auto clip = bundle->LoadAsset<ClipAsset>("UI_Click");
    bundle->Unload();
    EXPECT_FALSE(bundle->IsLoaded());
    // The caller's shared_ptr keeps the clip alive after the bundle lets go of it.
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->bytes, 300u);
    LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset<ClipAsset>("UI_Click"));
    EXPECT_TRUE(bundle->LoadAllAssets<ClipAsset>().empty());
    EXPECT_TRUE(log.Contains("unloaded"));
}

// Missing and Empty carry the same empty content, so the write flag is what tells them apart.
struct BrokenCase {
    const char* name;
    std::string content;
    bool write;   // false: no file at all
};

class BrokenBundleTest : public AssetBundleTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenBundleTest, IsLoggedAndYieldsNothing) {
    const auto& c = GetParam();
    auto file = dir.Path() / "bad";
    if (c.write) {
        ASSERT_TRUE(WriteFileAtomic(file, c.content));
    }
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromFile(file));
    EXPECT_TRUE(log.Contains("could not be opened"));
}

// The last argument names each case after its name field, which must therefore be unique and hold
// only characters GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(Files, BrokenBundleTest,
                         ::testing::Values(BrokenCase{"Missing", "", false},
                                           BrokenCase{"NotAZip", "this is no zip file", true},
                                           BrokenCase{"Empty", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetBundleTest, TruncatedBundleIsRefused) {
    auto bytes = ReadFile(Bundle());
    ASSERT_TRUE(bytes);
    // A zip keeps its central directory at the end, so the first half alone has no list of entries
    // to open.
    ASSERT_TRUE(WriteFileAtomic(dir.Path() / "torn", bytes->substr(0, bytes->size() / 2)));
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromFile(dir.Path() / "torn"));
    EXPECT_TRUE(log.Contains("could not be opened"));
}

TEST_F(AssetBundleTest, DamagedEntryIsLoggedNotReturned) {
    auto bytes = ReadFile(Bundle());
    ASSERT_TRUE(bytes);
    // Flip bytes of the first entry's compressed data, just after its 30-byte local header
    // and name; the directory stays intact.
    std::string damaged = *bytes;
    const size_t data = 30 + std::string("UI_Click.wav").size();
    // XOR with a nonzero value is certain to change each byte. The name has 12 characters, so data
    // is 42 and bytes 42 to 44 are altered.
    for (size_t i = data; i < data + 3; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    ASSERT_TRUE(WriteFileAtomic(dir.Path() / "damaged", damaged));
    auto bundle = AssetBundle::LoadFromFile(dir.Path() / "damaged");
    // Opening still succeeds, since the damage shows only when the entry itself is read;
    // notes.txt, stored elsewhere, stays loadable.
    ASSERT_TRUE(bundle);
    LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset<ClipAsset>("UI_Click"));
    EXPECT_TRUE(log.Contains("UI_Click.wav"));
    EXPECT_TRUE(bundle->LoadAsset<TextAsset>("notes"));
}

TEST_F(AssetBundleTest, PackingIsDeterministic) {
    // Same contents, written later and in another order: the same bytes.
    Write("again/notes.txt", "hello");
    Write("again/data/level.json", "{\"a\":1}");
    Write("again/music/Theme.wav", std::string(5000, 'm'));
    Write("again/broken.txt", "");
    Write("again/UI_Click.wav", std::string(300, 'w'));
    // Moves one file's time back 50 hours, so a packer that stored modification times would
    // produce different bytes.
    std::filesystem::last_write_time(dir.Path() / "again/notes.txt",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(50));
    ASSERT_TRUE(PackFolder(dir.Path() / "again", dir.Path() / "out" / "again"));
    EXPECT_EQ(ReadFile(Bundle()), ReadFile(dir.Path() / "out" / "again"));
}

// A bundle with no entries is valid and opens, unlike the zero-byte file in the Empty case above.
TEST_F(AssetBundleTest, EmptyFolderPacksToAnEmptyBundle) {
    std::filesystem::create_directories(dir.Path() / "none");
    ASSERT_TRUE(PackFolder(dir.Path() / "none", dir.Path() / "out" / "none"));
    auto bundle = AssetBundle::LoadFromFile(dir.Path() / "out" / "none");
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->AssetNames().empty());
}

} // namespace
} // namespace engine::assets

namespace engine::assets {
namespace {

// A small bundle whose entry inflates past the cap is refused before it is held whole, and
// once refused it is not read again.
TEST_F(AssetBundleTest, AnEntryInflatingPastTheCapIsRefused) {
    // One byte past the cap is the smallest size to be refused. Repeated zeros compress so well
    // that the packed file stays under 1 MiB.
    Write("bomb/Boom.wav", std::string(AssetBundle::MAX_ENTRY_BYTES + 1, '\0'));
    ASSERT_TRUE(PackFolder(dir.Path() / "bomb", dir.Path() / "bomb.zip"));
    EXPECT_LT(std::filesystem::file_size(dir.Path() / "bomb.zip"), 1024u * 1024);
    auto bundle = AssetBundle::LoadFromFile(dir.Path() / "bomb.zip");
    ASSERT_TRUE(bundle);
    LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset<ClipAsset>("Boom"));
    EXPECT_TRUE(log.Contains("Boom.wav is too large"));
    // Without clearing, the first refusal's message would still be held and the last check would
    // fail.
    log.Clear();
    EXPECT_FALSE(bundle->LoadAsset<ClipAsset>("Boom"));
    EXPECT_FALSE(log.Contains("too large"));
}

} // namespace
} // namespace engine::assets

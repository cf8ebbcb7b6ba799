/*
 * Runs the picturegen tool on the game's picture descriptions and checks what it writes. The suite
 * makes one run and shares its output folder between the tests; only the determinism test asks for
 * a second. Two sources say which pictures must exist, the description files and the level
 * catalogue's naming rule, and both feed the same check of image and slicing data. The last test
 * stands apart and gives the tool broken input in folders of its own.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>

#include "tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string DESCRIPTIONS = std::string(GAME_SOURCE_DIR) + "/content/pictures";

// Every cover name the level catalogue asks for: regular levels 1 to 37 of each hero
// (16 and 17 carry the hero's cover suffix) and each hero's two bonus levels.
std::set<std::string> CatalogueCovers() {
    // A set, because the heroes share most names: 35 plain covers, 6 with a suffix (levels 16 and
    // 17 for three heroes) and 6 bonus covers make 47.
    std::set<std::string> covers;
    const char* suffixes[] = {"swiftail", "skywren", "grapplo"};
    // Indexed by hero like the suffixes, but the second and third words are spelled differently,
    // so one list can't stand in for the other.
    const char* bonusWords[] = {"swiftail", "skywyn", "grappo"};
    for (int hero = 0; hero < 3; ++hero) {
        for (int number = 1; number <= 37; ++number) {
            std::string cover = "levelselect_" + std::to_string(number);
            if (number == 16 || number == 17) cover += std::string("_") + suffixes[hero];
            covers.insert(cover);
        }
        covers.insert(std::string("levelselect_bonus_") + bonusWords[hero]);
        covers.insert(std::string("levelselect_bonus3_") + bonusWords[hero]);
    }
    return covers;
}

// The picture paths the descriptions list by hand.
std::vector<std::string> DescribedPaths() {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(DESCRIPTIONS)) {
        if (entry.path().extension() != ".json") continue;
        const json doc = json::parse(tooltest::ReadAll(entry.path()));
        if (!doc.contains("pictures")) continue;
        for (const json& picture : doc["pictures"]) paths.push_back(picture["path"].get<std::string>());
    }
    return paths;
}

class PictureGenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Made here and not at static initialisation, since the constructor already runs the tool.
        // If that run fails, the tests see it in firstCode.
        runs = std::make_unique<tooltest::ToolRuns>("picturegen", [](const std::string& out) {
            return std::vector<std::string>{"--in", DESCRIPTIONS, "--out", out};
        });
    }
    static void TearDownTestSuite() { runs.reset(); }

    // The picture's PNG decodes and its slicing data fits it: frames inside the image,
    // borders inside one frame.
    static void ExpectPictureWithSlicing(const std::string& path) {
        const fs::path base = runs->first.Path() / path;
        SDL_Surface* image = IMG_Load((base.string() + ".png").c_str());
        // An ASSERT in this helper leaves only the helper, so the caller's loop goes on to the
        // next picture.
        ASSERT_NE(image, nullptr) << path << ": " << IMG_GetError();
        const int width = image->w, height = image->h;
        SDL_FreeSurface(image);
        // With exceptions off, bad JSON comes back as a discarded value and fails the next line
        // with the picture's path.
        const json slicing = json::parse(tooltest::ReadAll(base.string() + ".json"), nullptr, false);
        ASSERT_FALSE(slicing.is_discarded()) << path;
        EXPECT_GT(slicing.value("pixelsPerUnit", 0.0), 0.0) << path;
        ASSERT_TRUE(slicing.contains("pivot") && slicing["pivot"].size() == 2) << path;
        // A picture without frames counts as one frame the size of the image.
        int frameW = width, frameH = height;
        if (slicing.contains("frames")) {
            ASSERT_GE(slicing["frames"].size(), 2u) << path;
            for (const json& f : slicing["frames"]) {
                EXPECT_LE(f["x"].get<int>() + f["w"].get<int>(), width) << path;
                EXPECT_LE(f["y"].get<int>() + f["h"].get<int>(), height) << path;
                // The last frame's size is what the border is measured against below.
                frameW = f["w"].get<int>();
                frameH = f["h"].get<int>();
            }
            EXPECT_GT(slicing.value("fps", 0.0), 0.0) << path;
        }
        if (slicing.contains("border")) {
            const json& b = slicing["border"];
            // Entries 0 and 2 share the width, 1 and 3 the height. A border of [6, 0, 6, 0] needs
            // 12 pixels across and can't fit a frame 8 wide.
            EXPECT_LE(b[0].get<int>() + b[2].get<int>(), frameW) << path;
            EXPECT_LE(b[1].get<int>() + b[3].get<int>(), frameH) << path;
        }
    }

    static inline std::unique_ptr<tooltest::ToolRuns> runs;
};

TEST_F(PictureGenTest, TwoRunsWriteTheSameBytes) {
    ASSERT_EQ(runs->firstCode, 0);
    ASSERT_EQ(runs->RunSecond(), 0);
    tooltest::ExpectSameTrees(runs->first.Path(), runs->second.Path());
}

TEST_F(PictureGenTest, EveryDescribedPictureHasAPngAndSlicingData) {
    ASSERT_EQ(runs->firstCode, 0);
    const auto paths = DescribedPaths();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) ExpectPictureWithSlicing(path);
}

TEST_F(PictureGenTest, EveryLevelOfTheCatalogueHasItsCover) {
    ASSERT_EQ(runs->firstCode, 0);
    for (const std::string& cover : CatalogueCovers()) ExpectPictureWithSlicing("level_select/" + cover);
}

// A broken description stops the build with a message instead of writing half a set.
TEST(PictureGenTool, RejectsBrokenDescriptions) {
    // In order: an unknown shape type, a path that climbs out of the output folder, a border wider
    // than its picture, an unknown colour name, the same path twice, and JSON that breaks off.
    const char* broken[] = {
        R"({"pictures": [{"path": "a", "size": [8, 8], "shapes": [{"type": "blob"}]}]})",
        R"({"pictures": [{"path": "../escape", "size": [8, 8]}]})",
        R"({"pictures": [{"path": "a", "size": [8, 8], "border": [6, 0, 6, 0]}]})",
        R"({"pictures": [{"path": "a", "size": [8, 8], "shapes": [{"type": "rect", "at": [0, 0], "size": [4, 4], "fill": "nocolour"}]}]})",
        R"({"pictures": [{"path": "a", "size": [8, 8]}, {"path": "a", "size": [8, 8]}]})",
        R"({"pictures": [)",
    };
    for (const char* text : broken) {
        TempFolder in, out;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the tool starts.
        std::ofstream(in.Path() / "broken.json") << text;
        // Exactly 1 means the tool itself refused; RunTool gives 127 when the program couldn't be
        // executed and -1 when it was ended by a signal.
        EXPECT_EQ(tooltest::RunTool("picturegen", {"--in", in.Path().string(), "--out", out.Path().string()}), 1) << text;
        EXPECT_TRUE(tooltest::ListFiles(out.Path()).empty()) << text;
        EXPECT_FALSE(fs::exists(out.Path() / ".." / "escape.png")) << text;
    }
}

} // namespace

// A level whose scene file is damaged or gone, started from the hero select: one log line,
// and the player lands on the level select with its cards to tap instead of a blank
// transition screen.
#include "journeys/JourneyDriver.h"

#include "engine/core/Files.h"

#include <optional>

namespace {
namespace fs = std::filesystem;

struct DamagedLevel {
    const char* name;
    std::optional<std::string> content;  // nothing: the file is missing
};

const DamagedLevel kDamaged[] = {
    {"Torn", std::string(R"({"objects": [{"name": "Hero", "compo)")},
    {"Missing", std::nullopt},
};

void PrintTo(const DamagedLevel& c, std::ostream* out) { *out << c.name; }

class DamagedLevelTest : public journey::JourneyTest, public ::testing::WithParamInterface<DamagedLevel> {
protected:
    // A copy of the shipped files made of links, but for the first hero's tutorial scene.
    void DamageTutorialScene(const DamagedLevel& c) {
        const fs::path shipped = GAME_ASSETS_DIR, copy = dir / "assets";
        fs::create_directories(copy / "scenes");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), copy / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
            if (entry.path().filename() != "level_swiftail_01.json")
                fs::create_symlink(entry.path(), copy / "scenes" / entry.path().filename());
        if (c.content) {
            ASSERT_TRUE(engine::WriteFileAtomic(copy / "scenes/level_swiftail_01.json", *c.content));
        }
        assetsDir = copy.string();
    }
};

TEST_P(DamagedLevelTest, BackToTheLevelSelect) {
    DamageTutorialScene(GetParam());
    ToHeroSelect();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Tap("Hero Swiftail"));
    ASSERT_TRUE(WaitForScene("Transition", 60 * 3));
    ASSERT_TRUE(WaitForScene("LevelSelect", 60 * 8)) << "stayed on " << Scene();
    EXPECT_TRUE(log->Contains("The level level_swiftail_01 could not be opened; back to the level select"));
    Frames(60);  // the grid slides in
    auto cards = CardPlayButtons();
    ASSERT_FALSE(cards.empty());
    EXPECT_TRUE(TapObject(*cards.front()));
}

INSTANTIATE_TEST_SUITE_P(Scene, DamagedLevelTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

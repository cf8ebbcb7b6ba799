/*
 * Checks how level packs are read from JSON and searched, and that the shipped packs agree with
 * the built-in catalogue. The main fixture writes an index file and two small packs as resources,
 * then loads them once per test. Their ids and scenes repeat on purpose, so the lookups reveal
 * their search order and filters. The shipped-pack test instead switches to the real asset folder
 * and empties the resource cache before loading.
 */
#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/core/Files.h"

#include <algorithm>
#include <functional>
#include "gameplay/progress/LevelCatalogue.h"
#include "gameplay/progress/LevelConfigData.h"

namespace {

// Two small packs: a first chapter with a regular level per hero, a second whose Swiftail
// list holds a regular and a bonus level sharing one scene name.
class LevelConfigTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The middle pack has no file, which shows that loading goes on past it and keeps the
        // order of the others.
        WriteResource("LevelConfig/LevelConfig.json", R"({"Packs": ["LevelConfig/one", "LevelConfig/missing", "LevelConfig/two"]})");
        // The id "shared" is used by two heroes to show which one is searched first. The level
        // "bad" names an unknown hero and must be dropped without losing its neighbour.
        WriteResource("LevelConfig/one.json", R"({"chapterID": "",
            "SwiftailLevels": [{"ID": "a1", "Scene": "sa1", "Character": "SWIFTAIL"}],
            "GrappoLevels": [{"ID": "shared", "Scene": "sg1", "Character": "GRAPPO"}],
            "SkywrenLevels": [{"ID": "shared", "Scene": "sk1", "Character": "SKYWYN"}, {"ID": "bad", "Character": "NOBODY"}]})");
        // The id "a1" comes back here under another hero, so a search with a hero and one without
        // must differ. Level b2 sets a single threshold, leaving the others to their defaults.
        WriteResource("LevelConfig/two.json", R"({"chapterID": "chapter_two",
            "SwiftailLevels": [{"ID": "a2", "Scene": "twin"}, {"ID": "b2", "Scene": "twin", "isBonus": true,
                               "starPercentageTWO": 0.5}],
            "GrappoLevels": [], "SkywrenLevels": [{"ID": "a1", "Scene": "sk2", "Character": "SKYWYN"}]})");
        config = LevelConfigData::Load();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use config
        // without a null check.
        ASSERT_TRUE(config);
    }
    std::shared_ptr<const LevelConfigData> config;
};

// Three packs are listed and two are loaded; the third leaves its path in the log.
TEST_F(LevelConfigTest, PacksLoadInOrderAndAMissingOneIsLeftOut) {
    ASSERT_EQ(config->Packs.size(), 2u);
    EXPECT_EQ(config->Packs[0]->name, "one");
    EXPECT_EQ(config->Packs[1]->name, "two");
    EXPECT_TRUE(log->Contains("LevelConfig/missing"));
    EXPECT_EQ(config->Packs[0]->SkywrenLevels.size(), 1u) << "the unreadable level is left out";
    // A pack's name is the last part of its resource path: "LevelConfig/two" gives "two".
    EXPECT_EQ(config->GetPackFromID("two"), config->Packs[1].get());
    EXPECT_EQ(config->GetPackFromID("chapter_two"), nullptr) << "by asset name, not chapter";
    // 0.5 comes from the file; the third threshold is absent there and reads as 0.92.
    EXPECT_FLOAT_EQ(config->Packs[1]->SwiftailLevels[1].starPercentageTWO, 0.5f);
    EXPECT_FLOAT_EQ(config->Packs[1]->SwiftailLevels[1].starPercentageTHREE, 0.92f);
}

// One search and the level it should find. Holding the call as a function lets searches by id,
// scene and index, with their different arguments, share one test body.
struct Lookup {
    const char* name;
    std::function<const GameLevel*(const LevelConfigData&)> find;
    const char* id;  // "" for none
    const char* scene;
};

// Adds the parameter to the existing fixture through WithParamInterface, since TestWithParam would
// bring in a second Test base class.
class Lookups : public LevelConfigTest, public ::testing::WithParamInterface<Lookup> {};

TEST_P(Lookups, FirstMatchInPackThenHeroOrder) {
    const GameLevel* found = GetParam().find(*config);
    // An empty expected id means the search must give null; returning here keeps the checks below
    // from dereferencing it.
    if (!*GetParam().id) {
        EXPECT_EQ(found, nullptr);
        return;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ID, GetParam().id);
    EXPECT_EQ(found->Scene, GetParam().scene);
}

// "a1" without a hero stops at the first pack's Swiftail level, sa1. With SKYWYN, the first pack
// holds no such id for that hero, so the search goes on to the second pack and gives sk2. Passing
// true skips the regular level a2 and finds b2 in the same scene. Index 2 is one past the end of a
// two-level list.
INSTANTIATE_TEST_SUITE_P(
    LevelPacks, Lookups,
    ::testing::Values(
        Lookup{"IdAcrossPacks", [](const auto& c) { return c.GetLevelFromID("a1", false); }, "a1", "sa1"},
        Lookup{"IdOfAHero", [](const auto& c) { return c.GetLevelFromID(GameCharacter::SKYWYN, "a1", false); }, "a1", "sk2"},
        // Heroes are tried Swiftail, Grappo, Skywren within a pack.
        Lookup{"SharedIdGoesToGrappoFirst", [](const auto& c) { return c.GetLevelFromID("shared", false); }, "shared", "sg1"},
        Lookup{"SceneFirstMatch", [](const auto& c) { return c.GetLevelFromScene("twin", false); }, "a2", "twin"},
        Lookup{"SceneBonusOnly", [](const auto& c) { return c.GetLevelFromScene("twin", true); }, "b2", "twin"},
        Lookup{"BonusIdNotBonus", [](const auto& c) { return c.GetLevelFromID("a2", true); }, "", ""},
        Lookup{"Unknown", [](const auto& c) { return c.GetLevelFromScene("nowhere", false); }, "", ""},
        Lookup{"IndexInRange", [](const auto& c) { return c.Packs[1]->GetLevelFromIndex(GameCharacter::SWIFTAIL, 1); }, "b2", "twin"},
        Lookup{"IndexOutOfRange", [](const auto& c) { return c.Packs[1]->GetLevelFromIndex(GameCharacter::SWIFTAIL, 2); }, "", ""},
        Lookup{"NegativeIndex", [](const auto& c) { return c.Packs[0]->GetLevelFromIndex(GameCharacter::GRAPPO, -1); }, "", ""},
        Lookup{"NoHero", [](const auto& c) { return c.Packs[0]->GetLevelFromIndex(static_cast<GameCharacter>(7), 0); }, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A hero's levels are joined in pack order, regular and bonus together: a1 from the first pack,
// then a2 and b2 from the second.
TEST_F(LevelConfigTest, ListsByHeroAndPack) {
    const auto all = config->GetAllLevelsForCharacter(GameCharacter::SWIFTAIL);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].ID, "a1");
    EXPECT_EQ(all[2].ID, "b2");
    // This call takes the chapter id, "chapter_two", unlike GetPackFromID, which takes the asset
    // name "two".
    const auto* two = config->GetCharacterLevelsForPack(GameCharacter::SKYWYN, "chapter_two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->front().Scene, "sk2");
    // An unknown chapter or hero gives a null list, not an empty one, so callers have to check
    // before using it.
    EXPECT_EQ(config->GetCharacterLevelsForPack(GameCharacter::SKYWYN, "chapter_nine"), nullptr);
    EXPECT_EQ(config->Packs[0]->GetLevelsForCharacter(static_cast<GameCharacter>(7)), nullptr);
}

TEST_F(LevelConfigTest, GameScenePairsASceneWithItsHero) {
    const GameScene scene("level_grappo_03", GameCharacter::GRAPPO);
    EXPECT_EQ(scene.SceneID(), "level_grappo_03");
    EXPECT_EQ(scene.Character(), GameCharacter::GRAPPO);
}

// The text is an array cut short, so it does not even parse. Loading must give null and log the
// reason instead of throwing.
TEST_F(LevelConfigTest, NotAnObjectGivesNone) {
    WriteResource("LevelConfig/Broken.json", "[1, 2");
    EXPECT_EQ(engine::assets::Resources::Load<LevelConfigData>("LevelConfig/Broken"), nullptr);
    EXPECT_TRUE(log->Contains("level-pack catalogue is not a JSON object"));
}

// The shipped packs hold the game manager's catalogue, chapter by chapter.
class ShippedLevelConfig : public testsupport::EngineTest {};

// Compares both sources hero by hero, so a level changed in the catalogue needs the same change in
// the shipped packs.
TEST_F(ShippedLevelConfig, MatchesTheCatalogue) {
    // The folder has to be set and the cache emptied before Load, or packs loaded earlier could be
    // returned in place of the shipped ones.
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    engine::assets::Resources::ClearCache();
    const auto config = LevelConfigData::Load();
    ASSERT_TRUE(config);
    ASSERT_EQ(config->Packs.size(), 4u);
    const LevelCatalogue catalogue;
    for (GameCharacter hero : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO}) {
        // The expected list joins the regular and the bonus levels, because the packs keep both
        // kinds in one list per hero.
        std::vector<GameLevel> expected(catalogue.GetCharacterLevels(hero).begin(), catalogue.GetCharacterLevels(hero).end());
        for (const GameLevel& b : catalogue.GetCharacterBonusLevels(hero)) expected.push_back(b);
        const auto packed = config->GetAllLevelsForCharacter(hero);
        // Equal sizes matter here: the loop below looks for catalogue levels in the packs and
        // would not notice extra ones.
        ASSERT_EQ(packed.size(), expected.size());
        for (const GameLevel& want : expected) {
            const GameLevel* got = config->GetLevelFromID(hero, want.ID, want.isBonus);
            ASSERT_NE(got, nullptr) << want.ID;
            EXPECT_EQ(got->Scene, want.Scene);
            EXPECT_EQ(got->cover, want.cover);
            EXPECT_EQ(got->chapterid, want.chapterid);
            EXPECT_EQ(got->Character, hero);
            EXPECT_EQ(got->isBonus, want.isBonus);
            // Compared exactly, without tolerance: the decimals in the JSON must become the same
            // 32-bit floats as the catalogue's constants.
            EXPECT_EQ(got->starPercentageONE, want.starPercentageONE) << want.ID;
            EXPECT_EQ(got->starPercentageTWO, want.starPercentageTWO) << want.ID;
            EXPECT_EQ(got->starPercentageTHREE, want.starPercentageTHREE) << want.ID;
            // Finding the level by id does not show where it is stored, so this checks that it is
            // in the pack of its own chapter.
            const auto* pack = config->GetCharacterLevelsForPack(hero, want.chapterid);
            ASSERT_NE(pack, nullptr);
            EXPECT_TRUE(std::any_of(pack->begin(), pack->end(), [&](const GameLevel& l) { return l.ID == want.ID; }));
        }
    }
}

} // namespace

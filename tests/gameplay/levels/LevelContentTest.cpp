/*
 * Checks the content of the shipped levels without playing them. The first two tests run the level
 * tool as a separate process and compare its output or exit status. The others load every scene of
 * the catalogue in turn, or only the regular ones, and inspect the objects found after one frame.
 * Within a scene most checks let the test go on, so one run can report several faulty levels, and
 * the scoped trace names the scene; a scene that fails to load ends the test. The hazard test also
 * gathers results across scenes and compares chapters once all are loaded.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "gameplay/hazards/DuskletHazard.h"
#include "gameplay/hazards/DuskletJumpSpot.h"
#include "gameplay/hazards/HazardObject.h"
#include "gameplay/hazards/HazardStormCloud.h"
#include "gameplay/hazards/ProjectileSpawner.h"
#include "gameplay/heroes/Grapplo.h"
#include "gameplay/heroes/GrapploStickable.h"
#include "gameplay/heroes/GrapploTwo.h"
#include "gameplay/heroes/Swiftail.h"
#include "gameplay/level/CollectableObject.h"
#include "gameplay/objects/DestructableObject.h"
#include "gameplay/objects/NightObject.h"
#include "gameplay/objects/SecretArea.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "tests/gameplay/levels/LevelFixture.h"

namespace levelplay {
namespace {

namespace fs = std::filesystem;

// Maps each file name to its bytes. Binary mode keeps line endings as they are, and the sorted map
// makes two folders comparable whatever order the directory listing gives.
std::map<std::string, std::string> ReadFolder(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::ifstream f(e.path(), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        out[e.path().filename().string()] = s.str();
    }
    return out;
}

// Two runs of the tool give the same files, and those are the shipped ones.
TEST(LevelTool, BuildsTheSameScenesEveryTime) {
    // The process id keeps test processes running at the same time out of each other's folder.
    // Clearing it first removes what an earlier process with the same id may have left.
    const fs::path tmp = fs::temp_directory_path() / ("leveltool_" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    const std::string tool = std::string(GAME_BINARY_DIR) + "/leveltool";
    const std::string in = std::string(GAME_SOURCE_DIR) + "/content/levels";
    for (const char* run : {"a", "b"}) {
        // The quotes keep a path with spaces in one piece for the shell. Only standard output is
        // dropped, so the tool's error messages still reach the test log.
        const std::string cmd = "'" + tool + "' --in '" + in + "' --out '" + (tmp / run).string() + "' > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    const auto a = ReadFolder(tmp / "a"), b = ReadFolder(tmp / "b");
    // The expected number of scenes is fixed here and has to change whenever the tool builds more
    // or fewer of them.
    EXPECT_EQ(a.size(), 117u);
    EXPECT_TRUE(a == b) << "two builds differ";
    for (auto& [name, text] : a) {
        // A built scene with no shipped counterpart fails too: the stream does not open, the text
        // stays empty and differs. The loop follows the built files, so other scenes in the
        // shipped folder are ignored.
        std::ifstream shipped(fs::path(GAME_ASSETS_DIR) / "scenes" / name, std::ios::binary);
        std::ostringstream s;
        s << shipped.rdbuf();
        EXPECT_EQ(s.str(), text) << name << " differs from the shipped scene";
    }
    fs::remove_all(tmp);
}

TEST(LevelTool, RefusesAMalformedDescription) {
    const fs::path tmp = fs::temp_directory_path() / ("leveltool_bad_" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp / "in");
    struct Case { const char* text; };
    // Three ways to be malformed: valid JSON with nearly everything absent, text that is not JSON,
    // and a chapter that announces 2 levels but lists one threeStars value.
    for (Case c : {Case{"{\"scenePrefix\": \"x_\"}"}, Case{"not json"},
                   Case{"{\"scenePrefix\": \"x_\", \"heroTemplate\": \"H\", \"chapters\": [{\"levels\": 2, \"threeStars\": [1]}]}"}}) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the tool starts. Each case overwrites the one before.
        std::ofstream(tmp / "in" / "hero.json") << c.text;
        const std::string cmd = "'" + std::string(GAME_BINARY_DIR) + "/leveltool' --in '" + (tmp / "in").string() +
                                "' --out '" + (tmp / "out").string() + "' 2> /dev/null";
        EXPECT_NE(std::system(cmd.c_str()), 0) << c.text;
    }
    fs::remove_all(tmp);
}

using LevelSceneTest = ShippedLevelTest;

// Every catalogue scene loads with no unknown type, field, layer or template, and holds what
// its kind of level needs.
TEST_F(LevelSceneTest, EveryLevelLoadsCleanlyWithWhatItNeeds) {
    for (const GameLevel& level : Catalogue()) {
        SCOPED_TRACE(level.Scene);
        // Cleared before loading, so that the lines read below belong to this scene and not to the
        // one before it.
        log->Clear();
        ASSERT_TRUE(Load(level.Scene));
        // Problems met while loading are found by their wording in the log, so these phrases must
        // stay in step with the messages the loader writes.
        for (const std::string& line : log->Lines())
            EXPECT_TRUE(line.find("unknown") == std::string::npos && line.find("missing template") == std::string::npos &&
                        line.find("bad ") == std::string::npos)
                << line;
        ASSERT_NE(engine::GameObject::FindWithTag("Hero"), nullptr);
        // Every picture draws on a layer the project has (a robot's legs, a hero's trail...).
        const auto& layers = engine::ProjectSettings::Get().sortingLayers;
        // Inactive renderers are included, since an object that only appears later needs a valid
        // layer as well.
        for (auto* r : engine::GameObject::FindObjectsOfType<engine::render::Renderer>(true))
            EXPECT_NE(std::find(layers.begin(), layers.end(), r->sortingLayerName()), layers.end())
                << r->gameObject().name() << " draws on '" << r->sortingLayerName() << "'";
        // Looking up a kind that was never found yields 0, so an absent pick-up fails its check
        // like a wrong count does.
        std::map<Collectables, int> pickups;
        for (auto* c : engine::GameObject::FindObjectsOfType<CollectableObject>(true)) ++pickups[c->Type];
        EXPECT_GT(pickups[Collectables::COIN], 20);
        if (level.isBonus) {
            EXPECT_NE(engine::GameObject::FindWithTag("Villain"), nullptr);
            // The endless controller starts on modules 0 and 1; each module has its pick-ups.
            for (int m = 0; m < 2; ++m) {
                engine::GameObject* module = engine::GameObject::Find("Module" + std::to_string(m));
                ASSERT_NE(module, nullptr) << m;
                EXPECT_NE(module->transform().Find("PickUps"), nullptr) << m;
            }
            // Endless levels have their own needs, checked above; the stage end, checkpoints,
            // amulet and star threshold below concern regular levels only.
            continue;
        }
        EXPECT_NE(engine::GameObject::FindWithTag("StageEndSensor"), nullptr);
        EXPECT_GE(engine::GameObject::FindGameObjectsWithTag("Checkpoint").size(), 1u);
        EXPECT_EQ(pickups[Collectables::BONUS], 1) << "one amulet";
        EXPECT_GE(pickups[Collectables::POWER_UP], 1);
        EXPECT_GE(engine::GameObject::FindObjectsOfType<HazardObject>().size(), 1u);
        // The top threshold is reachable: a coin taken within the 2.5 s of a multiplier (25
        // units at the top speed) counts that many times.
        std::vector<std::pair<float, int>> multipliers;
        std::vector<float> coinXs;
        // Only active pick-ups enter the star calculation, unlike the count above, which takes
        // inactive ones too.
        for (auto* c : engine::GameObject::FindObjectsOfType<CollectableObject>()) {
            const float x = c->transform().position().x;
            if (c->Type == Collectables::MULTIPLIER_2) multipliers.emplace_back(x, 2);
            if (c->Type == Collectables::MULTIPLIER_4) multipliers.emplace_back(x, 4);
            if (c->Type == Collectables::COIN) coinXs.push_back(x);
        }
        double weighted = 0;
        // Averages what each coin is worth. With a doubler at x 20, coins at 10, 30 and 60 count
        // 1, 2 and 1, because only 30 lies between 20 and 45; that gives 4 / 3, about 1.33. Where
        // two multipliers overlap, the one found last sets the factor; they are not multiplied
        // together.
        for (float x : coinXs) {
            int factor = 1;
            for (auto [mx, m] : multipliers)
                if (x > mx && x < mx + 25) factor = m;
            weighted += factor;
        }
        // The average has to be above the three-star threshold, not just equal to it. With no
        // active coin, 0 / 0 is not a number and the comparison fails.
        EXPECT_GT(weighted / coinXs.size(), level.starPercentageTHREE) << coinXs.size() << " coins";
    }
}

// What the level tool promises every regular level: a secret area; something for the hero's
// power to act on after each power-up; for the flipping hero one ceiling over the whole stage,
// low enough to hang from on screen; for the sticky-jump hero its surfaces; storm clouds low
// enough to meet.
TEST_F(LevelSceneTest, EveryRegularLevelHoldsWhatItsHeroNeeds) {
    for (const GameLevel& level : Catalogue()) {
        if (level.isBonus) continue;
        SCOPED_TRACE(level.Scene);
        ASSERT_TRUE(Load(level.Scene));
        engine::GameObject* hero = engine::GameObject::FindWithTag("Hero");
        ASSERT_NE(hero, nullptr);
        const float end = engine::GameObject::FindWithTag("StageEndSensor")->transform().position().x;
        // Exactly one: a second secret area is as much a failure as none.
        EXPECT_EQ(engine::GameObject::FindObjectsOfType<SecretArea>().size(), 1u);
        for (auto* cloud : engine::GameObject::FindObjectsOfType<HazardStormCloud>())
            EXPECT_LT(cloud->transform().position().y, 5.f);
        // Gathers the places of both kinds of object that a power acts on, without asking which
        // hero is playing.
        std::vector<float> own;
        for (auto* n : engine::GameObject::FindObjectsOfType<NightObject>()) own.push_back(n->transform().position().x);
        for (auto* d : engine::GameObject::FindObjectsOfType<DestructableObject>()) own.push_back(d->transform().position().x);
        // A hero with the Swiftail component is exempt: its power needs no object to act on, so
        // the check below is skipped.
        const bool hasOwn = hero->GetComponent<Swiftail>() == nullptr;
        for (auto* c : engine::GameObject::FindObjectsOfType<CollectableObject>()) {
            if (c->Type != Collectables::POWER_UP || !hasOwn) continue;
            const float x = c->transform().position().x;
            // Something must lie ahead within 100 units: a power-up at x 120 needs an object
            // between 120 and 220, both ends excluded.
            EXPECT_TRUE(std::any_of(own.begin(), own.end(), [x](float o) { return o > x && o < x + 100; }))
                << "nothing of the hero's own after the power-up at x " << x;
        }
        if (hero->GetComponent<Grapplo>()) {
            bool covered = false;
            for (auto* c : engine::GameObject::FindObjectsOfType<engine::physics::Collider2D>()) {
                if (c->gameObject().name().rfind("Ceiling", 0) != 0) continue;
                const auto b = c->bounds();
                // One collider has to meet all the conditions by itself, so two shorter ceilings
                // side by side do not pass. With the stage end at 300 it must reach from x 0 or
                // less to 310 or more, with its underside at 4.6 or lower.
                covered |= b.min().x <= 0 && b.max().x >= end + 10 && b.min().y <= 4.6f;
            }
            EXPECT_TRUE(covered) << "one low ceiling over the whole stage";
        }
        if (hero->GetComponent<GrapploTwo>()) {
            EXPECT_GE(engine::GameObject::FindObjectsOfType<GrapploStickable>().size(), 1u);
        }
    }
}

// Every kind of hazard and enemy reaches every hero's levels through the level tool; each
// chapter meets at least as many kinds as the one before; every minion has a marker of its
// own on its way towards the hero, on the ground it walks. The average number of hazards and
// enemies a level meets never falls from one chapter to the next either.
TEST_F(LevelSceneTest, EveryKindOfHazardComesInAsTheChaptersGoOn) {
    // The position in the vector is the chapter's order of appearance, which the comparisons at
    // the end rely on.
    std::map<GameCharacter, std::vector<std::set<std::string>>> met;  // per hero, per chapter
    struct Count { int hazards = 0, levels = 0; };
    std::map<GameCharacter, std::vector<Count>> counts;  // per hero, per chapter
    std::map<GameCharacter, std::string> lastChapter;
    for (const GameLevel& level : Catalogue()) {
        if (level.isBonus) continue;
        SCOPED_TRACE(level.Scene);
        ASSERT_TRUE(Load(level.Scene));
        auto& chapters = met[level.Character];
        auto& chapterCounts = counts[level.Character];
        // A new chapter starts when the id differs from the hero's previous level, so the
        // catalogue must list each chapter's levels together. The test for an empty list opens the
        // first chapter whatever its id.
        if (chapters.empty() || lastChapter[level.Character] != level.chapterid) {
            chapters.emplace_back();
            chapterCounts.emplace_back();
        }
        lastChapter[level.Character] = level.chapterid;
        // Taken after the lists may have grown, because growing a vector can move its elements and
        // leave older references dangling.
        std::set<std::string>& kinds = chapters.back();
        Count& count = chapterCounts.back();
        ++count.levels;
        count.hazards += static_cast<int>(engine::GameObject::FindObjectsOfType<HazardStormCloud>().size() +
                                          engine::GameObject::FindObjectsOfType<ProjectileSpawner>().size() +
                                          engine::GameObject::FindObjectsOfType<DuskletHazard>().size());
        for (auto* h : engine::GameObject::FindObjectsOfType<HazardObject>()) {
            // Minions were already counted through their own component above; counting this type
            // again would double them.
            if (h->Type != HazardObject::Hazards::DUSKLET) ++count.hazards;
            switch (h->Type) {
            case HazardObject::Hazards::GENERIC: kinds.insert("spikes"); break;
            case HazardObject::Hazards::MOTH: kinds.insert("moth"); break;
            case HazardObject::Hazards::SPOUT: kinds.insert("splat or spout"); break;
            case HazardObject::Hazards::GREEN_CLOUD: kinds.insert("green cloud"); break;
            case HazardObject::Hazards::ROBOT: kinds.insert("robot"); break;
            case HazardObject::Hazards::DUSKLET: break;  // a minion, below
            // A type not listed here gets a kind of its own, which makes the final comparison with
            // the expected set fail until the new type is handled.
            default: kinds.insert("other " + std::to_string(static_cast<int>(h->Type)));
            }
        }
        if (!engine::GameObject::FindObjectsOfType<HazardStormCloud>().empty()) kinds.insert("storm cloud");
        if (!engine::GameObject::FindObjectsOfType<ProjectileSpawner>().empty()) kinds.insert("projectiles");
        // Pointers are fine as keys here, since the map lives no longer than the loaded scene.
        std::map<const DuskletHazard*, int> markers;
        for (auto* spot : engine::GameObject::FindObjectsOfType<DuskletJumpSpot>()) {
            const DuskletHazard* minion = spot->dusklet.get();
            if (!minion) continue;
            const engine::Vector3 m = minion->transform().position(), at = spot->transform().position();
            // The product is positive when the marker lies on the side the minion walks to: a
            // minion at x 50 with direction -1 and a marker at 47 gives (47 - 50) * -1 = 3.
            EXPECT_GT((at.x - m.x) * minion->_direction, 0.f) << "a marker behind its minion";
            EXPECT_LT(std::fabs(at.x - m.x), 4.f);
            EXPECT_NEAR(at.y, m.y, 0.5f);
            ++markers[minion];
        }
        for (auto* minion : engine::GameObject::FindObjectsOfType<DuskletHazard>()) {
            kinds.insert("minion");
            // A minion that no marker refers to reads as 0, so both none and two fail.
            EXPECT_EQ(markers[minion], 1) << minion->gameObject().name() << ": one marker of its own";
        }
    }
    const std::set<std::string> allKinds = {"spikes", "moth",  "splat or spout", "green cloud",
                                            "robot",  "minion", "storm cloud",    "projectiles"};
    for (auto& [hero, chapters] : met) {
        SCOPED_TRACE(std::string(GameCharacterName(hero)));
        std::set<std::string> all;
        for (std::size_t c = 0; c < chapters.size(); ++c) {
            all.insert(chapters[c].begin(), chapters[c].end());
            if (c > 0) {
                // Only the number of kinds is compared, so a later chapter may drop one kind for
                // another.
                EXPECT_GE(chapters[c].size(), chapters[c - 1].size()) << "chapter " << c + 1;
                const Count &now = counts[hero][c], &before = counts[hero][c - 1];
                // (a / n >= b / m, in whole numbers)
                EXPECT_GE(now.hazards * before.levels, before.hazards * now.levels)
                    << "chapter " << c + 1 << ": " << now.hazards << " hazards in " << now.levels
                    << " levels, after " << before.hazards << " in " << before.levels;
            }
        }
        EXPECT_EQ(chapters.size(), 4u);
        // Equal sets, so a kind that is absent and an unexpected one both fail for this hero.
        EXPECT_EQ(all, allKinds);
    }
}

} // namespace
} // namespace levelplay

/*
 * Loads scenes and templates from JSON written by the tests and checks the objects that result.
 * Each test writes its files, loads the scene by name through SceneManager, then finds objects by
 * name and inspects their Probe components. Covered are references, child transforms, template
 * overrides and cloning. A table of faulty entries shows that one bad object is logged while the
 * rest of the scene loads, and the last test shows that a scene that cannot be loaded at all
 * leaves the current one in place.
 */
#include "../core/ProbeTypes.h"
#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/scene/SceneManager.h"

#include <fstream>

using namespace engine;
using coretest::Probe;
using nlohmann::json;

namespace {

class SceneLoadTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Scene files name this component as "Probe", and an unregistered type would only be
        // logged as unknown and left out.
        Probe::Register();
    }
    // Gives null both when the object is missing and when it has no Probe, so callers assert
    // before using the result.
    static Probe* ProbeOn(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<Probe>() : nullptr;
    }
};

TEST_F(SceneLoadTest, ReferencesTransformsAndTemplatesRoundTrip) {
    WriteResource("Prefabs/Coin.json", json{{"object", {{"name", "Coin"}, {"tag", "Coin"},
        {"components", {{{"type", "Probe"}, {"counter", 5}}}}}}}.dump());
    // Brace depth matters here: a list made up only of pairs that start with a string becomes a
    // JSON object, anything else an array. The ids cover objects and components alike: 1, 2 and 3
    // are objects, 11 and 21 are Probes. The hero refers to 2 and 21, which come later in the
    // file, so references can only be settled once the later objects exist.
    WriteScene("Level", {{"objects", {
        {{"id", 1}, {"name", "hero"}, {"tag", "Hero"}, {"layer", 8}, {"position", {1, 2, 0}}, {"rotation", 90},
         {"components", {{{"type", "Probe"}, {"id", 11}, {"speed", 2.5}, {"target", {{"ref", 2}}}, {"partner", {{"ref", 21}}},
                          {"list", {{{"ref", 2}}, {{"ref", 1}}}}}}},
         {"children", {{{"id", 3}, {"name", "hat"}, {"position", {0, 1, 0}}}}}},
        {{"id", 2}, {"name", "villain"}, {"components", {{{"type", "Probe"}, {"id", 21}, {"enabled", false}}}}},
        {{"name", "coin1"}, {"template", "Prefabs/Coin"}, {"position", {4, 0, 0}}, {"components", {{{"type", "Probe"}, {"speed", 9}}}}},
    }}});
    ASSERT_TRUE(scene::SceneManager::LoadSceneNow("Level"));
    // Comparing with an empty list, rather than testing for emptiness, prints any unexpected log
    // lines when this fails.
    EXPECT_EQ(log->Lines(), std::vector<std::string>{});

    Probe* hero = ProbeOn("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->speed, 2.5f);
    EXPECT_EQ(hero->target.get(), GameObject::Find("villain"));
    ASSERT_TRUE(hero->partner);
    EXPECT_FALSE(hero->partner->enabled());
    ASSERT_EQ(hero->list.size(), 2u);
    // The second list entry refers to id 1, the hero itself, which the clone check below relies
    // on.
    EXPECT_EQ(hero->list[1].get(), &hero->gameObject());
    EXPECT_EQ(hero->gameObject().layer(), 8);
    EXPECT_TRUE(hero->CompareTag("Hero"));
    // The child sits one unit above the hero, rotated a quarter turn: to its left in the world.
    Vector3 hat = GameObject::Find("hat")->transform().position();
    // The hat's local offset (0, 1) turned by 90 degrees is (-1, 0), and added to the hero's (1,
    // 2) it gives (0, 2).
    EXPECT_NEAR(hat.x, 0.f, 1e-5f);
    EXPECT_NEAR(hat.y, 2.f, 1e-5f);

    Probe* coin = ProbeOn("coin1");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->counter, 5);        // from the template
    EXPECT_FLOAT_EQ(coin->speed, 9.f);  // overridden by the scene
    EXPECT_EQ(coin->tag(), "Coin");
    // The scene's Probe entry must change the template's Probe, not add a second one beside it.
    EXPECT_EQ(coin->GetComponents<Probe>().size(), 1u);

    // A clone's inner references point at the clone, outer ones stay.
    GameObject* copy = GameObject::Instantiate(hero->gameObject());
    Probe* cp = copy->GetComponent<Probe>();
    EXPECT_EQ(copy->name(), "hero(Clone)");
    EXPECT_EQ(cp->list[1].get(), copy);
    // The villain is outside the cloned hero and is not copied, so both heroes share it as their
    // target.
    EXPECT_EQ(cp->target.get(), GameObject::Find("villain"));
    EXPECT_NE(copy->transform().Find("hat"), nullptr);

    GameObject* spawned = scene::Instantiate("Prefabs/Coin");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetComponent<Probe>()->counter, 5);
}

TEST_F(SceneLoadTest, TwoEntriesOfOneTypeMakeTwoComponentsAndOverrideTemplateOnesInTurn) {
    WriteResource("Prefabs/Pair.json", json{{"object", {{"name", "Pair"},
        {"components", {{{"type", "Probe"}, {"counter", 1}}, {{"type", "Probe"}, {"counter", 2}}}}}}}.dump());
    // Entries of one type are matched with the template's components by position. The template
    // gives counters 1 and 2; the first two scene entries set speeds 3 and 4 on those, and the
    // third has no partner, so it becomes a new Probe with counter 9.
    WriteScene("Two", {{"objects", {
        {{"name", "plain"}, {"components", {{{"type", "Probe"}, {"counter", 7}}, {{"type", "Probe"}, {"counter", 8}}}}},
        {{"name", "inst"}, {"template", "Prefabs/Pair"},
         {"components", {{{"type", "Probe"}, {"speed", 3}}, {{"type", "Probe"}, {"speed", 4}}, {{"type", "Probe"}, {"counter", 9}}}}},
    }}});
    ASSERT_TRUE(scene::SceneManager::LoadSceneNow("Two"));
    auto plain = GameObject::Find("plain")->GetComponents<Probe>();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0]->counter, 7);
    EXPECT_EQ(plain[1]->counter, 8);
    auto inst = GameObject::Find("inst")->GetComponents<Probe>();
    ASSERT_EQ(inst.size(), 3u);
    EXPECT_EQ(inst[0]->counter, 1);
    EXPECT_FLOAT_EQ(inst[0]->speed, 3.f);
    EXPECT_EQ(inst[1]->counter, 2);
    EXPECT_FLOAT_EQ(inst[1]->speed, 4.f);
    EXPECT_EQ(inst[2]->counter, 9);
}

// The objects value must be a JSON array, because the test appends one more entry to it.
struct BadCase {
    const char* label;
    json objects;
    const char* expected;  // fragment of the log line
};

class MalformedSceneTest : public SceneLoadTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedSceneTest, LogsFileAndObjectAndLoadsTheRest) {
    const BadCase& c = GetParam();
    json objects = c.objects;
    // The sound object goes last, so finding it proves that loading went on past the faulty entry.
    objects.push_back({{"name", "survivor"}, {"components", {{{"type", "Probe"}}}}});
    WriteScene("Bad", {{"objects", objects}});
    ASSERT_TRUE(scene::SceneManager::LoadSceneNow("Bad"));
    EXPECT_NE(GameObject::Find("survivor"), nullptr);
    // The message and the file name must stand in the same log line, which two separate searches
    // of the log would not prove.
    bool found = false;
    for (const auto& l : log->Lines())
        if (l.find(c.expected) != std::string::npos && l.find("Bad.json") != std::string::npos) found = true;
    EXPECT_TRUE(found) << c.label;
}

// The explicit json::array keeps a single entry a list, so the fault stays inside the entry and
// not in the shape of the scene.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedSceneTest, ::testing::Values(
    BadCase{"unknown component", json::array({{{"name", "o"}, {"components", {{{"type", "NoSuchType"}}}}}}), "object 'o': unknown component type 'NoSuchType'"},
    BadCase{"unknown field", json::array({{{"name", "o"}, {"components", {{{"type", "Probe"}, {"nope", 1}}}}}}), "object 'o': unknown field 'nope'"},
    BadCase{"bad value", json::array({{{"name", "o"}, {"components", {{{"type", "Probe"}, {"speed", "fast"}}}}}}), "bad value for field 'speed'"},
    BadCase{"missing reference", json::array({{{"name", "o"}, {"components", {{{"type", "Probe"}, {"target", {{"ref", 99}}}}}}}}), "object 'o': reference to missing object 99"},
    BadCase{"missing template", json::array({{{"name", "o"}, {"template", "Prefabs/Nothing"}}}), "missing template 'Prefabs/Nothing'"},
    BadCase{"children not a list", json::array({{{"name", "o"}, {"components", {{{"type", "Probe"}}}}, {"children", 7}}}), "children is not a list"},
    BadCase{"not an object", json::array({42}), "object entry is not an object"}),
    [](const auto& info) {
        std::string n = info.param.label;
        // Test names may not hold spaces, so "bad value" becomes "bad_value".
        for (char& ch : n) if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(SceneLoadTest, UnreadableOrMissingSceneLeavesTheCurrentScene) {
    WriteScene("Good", {{"objects", {{{"name", "stay"}}}}});
    ASSERT_TRUE(scene::SceneManager::LoadSceneNow("Good"));
    // The text stops in the middle of an object, so the file exists but cannot be parsed.
    std::ofstream(dir / "assets" / "scenes" / "Broken.json") << "{\"objects\": [ {\"name\": ";
    // The three names stand for a damaged file, an absent one and a path that climbs out of the
    // scenes folder. All must fail alike, and the object from the good scene must outlast each
    // attempt.
    for (const char* name : {"Broken", "Missing", "../Good"}) {
        // Clearing the log each time ties the message found to this attempt.
        log->Clear();
        EXPECT_FALSE(scene::SceneManager::LoadSceneNow(name));
        EXPECT_TRUE(log->Contains(std::string("Scene '") + name + "' couldn't be loaded"));
        EXPECT_NE(GameObject::Find("stay"), nullptr);
    }
}

} // namespace

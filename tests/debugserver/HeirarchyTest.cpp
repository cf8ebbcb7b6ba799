/*
 * Builds a small scene, reads it back through the server and compares the whole tree with one made
 * by hand.
 */
#include <nlohmann/json.hpp>

#include "DebugServerFixture.h"

namespace debugservertest {
namespace {

// The scene tree reaches "/heirarchy/out" as the tick record's sceneGraph: roots in order,
// children pre-order, each object's own active flag.
TEST_F(DebugServerTest, HeirarchyOutCarriesTheSceneTree) {
    auto* level = engine::GameObject::Create("Level");
    engine::GameObject::Create("Ground", level);
    auto* coin = engine::GameObject::Create("Coin", level);
    engine::GameObject::Create("Sparkle", coin);
    // Only the coin itself is switched off. Sparkle below it must still report true, since the
    // flag is the object's own and not that of its parents.
    coin->SetActive(false);
    engine::GameObject::Create("Camera");
    Step();

    Reply r = Get("/heirarchy/out");
    ASSERT_EQ(r.status, 200);
    // The sceneGraph field is a string that itself holds JSON, hence the two parses.
    const auto tree = nlohmann::json::parse(nlohmann::json::parse(r.body)["sceneGraph"].get<std::string>());
    const auto leaf = [](const char* name, bool active) {
        return nlohmann::json{{"Name", name}, {"Children", nlohmann::json::array()}, {"Active", active}};
    };
    nlohmann::json coinItem = leaf("Coin", false);
    coinItem["Children"].push_back(leaf("Sparkle", true));
    nlohmann::json levelItem = leaf("Level", true);
    levelItem["Children"] = {leaf("Ground", true), coinItem};
    // The fixture's own DebugServer object was created first, so it heads the roots.
    const nlohmann::json expected = {{"Children", {leaf("DebugServer", true), levelItem, leaf("Camera", true)}}};
    EXPECT_EQ(tree, expected);
    // Comparing parsed JSON ignores the order of keys, so the start of the raw text is checked
    // too: Children first, then Name.
    EXPECT_EQ(nlohmann::json::parse(r.body)["sceneGraph"].get<std::string>().substr(0, 22), "{\"Children\":[{\"Name\":\"");
}

} // namespace
} // namespace debugservertest

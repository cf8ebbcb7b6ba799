// Scene and template data from outside: numbers of any size, nesting of any depth and junk
// files are logged and kept from the physics engine; a failed template is not parsed again.
#include "support/EngineTest.h"

#include <cmath>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneManager.h"

namespace {
using engine::scene::SceneManager;
using nlohmann::json;

class BadSceneDataTest : public testsupport::EngineTest {};

json Body(json position, json velocity) {
    return {{"objects",
             json::array({{{"name", "Crate"},
                           {"position", position},
                           {"components",
                            json::array({{{"type", "Rigidbody2D"}, {"velocity", velocity}},
                                         {{"type", "BoxCollider2D"}, {"size", json::array({1e308, 1})}}})}}})}};
}

// 1e308 would become infinity in single precision and trip the physics engine's checks.
TEST_F(BadSceneDataTest, HugeNumbersAreClampedBeforePhysics) {
    WriteScene("Huge", Body(json::array({1e308, -2.1e9, 0}), json::array({-1e308, 1e308})));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Huge"));
    EXPECT_TRUE(log->Contains("numbers out of range were clamped"));
    Step(5);
    engine::GameObject* crate = engine::GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(std::isfinite(crate->transform().position().x));
}

TEST_F(BadSceneDataTest, DeepNestingIsRefused) {
    std::ofstream(dir / "assets" / "scenes" / "Deep.json")
        << "{\"objects\":[" + std::string(50000, '[') + std::string(50000, ']') + "]}";
    EXPECT_FALSE(SceneManager::LoadSceneNow("Deep"));
    EXPECT_TRUE(log->Contains("is not a scene file"));
    WriteResource("Deep.json", "{\"object\":" + std::string(50000, '{') + "}");
    EXPECT_EQ(engine::scene::Instantiate("Deep"), nullptr);
}

TEST_F(BadSceneDataTest, AJunkTemplateIsReadOnce) {
    WriteResource("Junk.json", "{\"object\": [" + std::string(100000, '7'));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine::scene::Instantiate("Junk"), nullptr);
    EXPECT_EQ(log->Count("Junk: template is not valid JSON"), 1);
}

} // namespace

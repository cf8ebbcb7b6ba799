#include "support/EngineTest.h"

#include "engine/core/GameObject.h"

using namespace engine;

namespace {

class TransformTest : public testsupport::EngineTest {};

// A world position set on an object deep in a hierarchy of scaled, turned and unturned
// parents reads back as set, however many parents it has.
TEST_F(TransformTest, WorldPositionSetDeepInAHierarchyReadsBack) {
    for (int depth : {1, 3, 16, 17, 40}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        GameObject* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            GameObject* go = GameObject::Create("level", parent);
            go->transform().SetLocalPosition({0.5f * static_cast<float>(i), 1.f, 0});
            go->transform().SetLocalScale({i % 2 ? 0.8f : 1.25f, 1, 1});
            go->transform().SetLocalEulerAngles({0, 0, i % 3 ? 0.f : 5.f});
            parent = go;
        }
        Transform& deepest = GameObject::Create("leaf", parent)->transform();
        deepest.SetPosition({3, -2, 1});
        EXPECT_NEAR(deepest.position().x, 3, 1e-3);
        EXPECT_NEAR(deepest.position().y, -2, 1e-3);
        EXPECT_NEAR(deepest.position().z, 1, 1e-3);
        const Vector3 local = deepest.parent()->InverseTransformPoint({7, 4, 0});
        const Vector3 back = deepest.parent()->TransformPoint(local);
        EXPECT_NEAR(back.x, 7, 1e-3);
        EXPECT_NEAR(back.y, 4, 1e-3);
    }
}

} // namespace

/*
 * Lays out a platform from its width: two edges, a stretched middle, the box collider and two
 * ropes. Start runs init, which is also exposed through reflection; it sets absolute values, so it
 * can run again after a width change. Absent children, collider or ropes are skipped.
 */
#include "gameplay/objects/FloatingPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Colliders.h"
#include "engine/reflect/Type.h"
#include "engine/render/LineRenderer.h"

void FloatingPlatform::Start() { init(); }

void FloatingPlatform::init() {
    const float w = width;
    auto place = [this](const char* child, engine::Vector3 at) {
        engine::Transform* t = transform().Find(child);
        if (t) t->SetLocalPosition(at);
        return t;
    };
    place("edge_left", {-w / 2, 0, 0});
    if (engine::Transform* middle = place("middle", {0, 0, 0})) middle->SetLocalScale({w, 1, 1});
    place("edge_right", {w / 2, 0, 0});
    // The box reaches half a unit beyond each edge's centre: width 4 puts the edges at -2 and 2
    // and makes the box 5 wide.
    if (auto* box = gameObject().GetComponent<engine::physics::BoxCollider2D>()) box->set_size({w + 1, 0.4f});
    auto hang = [this](engine::render::LineRenderer* rope, float x) {
        if (!rope) return;
        rope->transform().SetLocalPosition({x, 0, -6});
        // The points are relative to the rope's own transform, so the rope moves with the platform
        // and reaches 50 units up from it.
        rope->useWorldSpace = false;
        rope->positions = {{0, 0, 0}, {0, 50, 0}};
        rope->set_sortingLayerName(ropeSortingLayerName);
        rope->sortingOrder = ropeSortingIndex;
    };
    hang(ropeLeft.get(), -w / 2);
    hang(ropeRight.get(), w / 2);
}

void FloatingPlatform::Register() {
    engine::reflect::Type<FloatingPlatform>("FloatingPlatform")
        .Base<engine::Behaviour>()
        .Field("width", &FloatingPlatform::width)
        .Field("ropeSortingLayerName", &FloatingPlatform::ropeSortingLayerName)
        .Field("ropeSortingIndex", &FloatingPlatform::ropeSortingIndex)
        .Field("ropeLeft", &FloatingPlatform::ropeLeft)
        .Field("ropeRight", &FloatingPlatform::ropeRight)
        .Method("init", &FloatingPlatform::init);
}

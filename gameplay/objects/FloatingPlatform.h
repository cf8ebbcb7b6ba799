#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::render { class LineRenderer; }

// A hanging platform of any width: two edges, a stretched middle, a collider one unit wider
// than the platform and two ropes reaching 50 units up.
class FloatingPlatform final : public engine::Behaviour {
public:
    float width = 1;
    std::string ropeSortingLayerName = "Objects";
    int ropeSortingIndex = 5;
    engine::Ref<engine::render::LineRenderer> ropeLeft;
    engine::Ref<engine::render::LineRenderer> ropeRight;

    void Start() override;
    void init();

    static void Register();
};

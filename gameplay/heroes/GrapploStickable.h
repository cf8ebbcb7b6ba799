#pragma once
#include "engine/core/Component.h"

// Marks an object whose colliders the sticky-jumping hero may stick to.
class GrapploStickable final : public engine::Component {
public:
    static void Register();
};

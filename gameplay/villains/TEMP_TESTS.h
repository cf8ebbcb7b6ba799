#pragma once
#include "engine/core/Component.h"

// Moves its object left at 2 units/s.
class TEMP_TESTS : public engine::Behaviour {
public:
    void Update() override;
    static void Register();
};

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class DuskletHazard;

// A jump marker (tag "DuskletJumpMarker"). Without a minion it is shared by every minion and
// ground villain; with one it is reserved for that minion.
class DuskletJumpSpot : public engine::Behaviour {
public:
    engine::Ref<DuskletHazard> dusklet;

    // Whether `jumper` (null for a villain) may jump at the marker on `marker`.
    static bool Allows(const engine::GameObject& marker, const DuskletHazard* jumper);

    static void Register();
};

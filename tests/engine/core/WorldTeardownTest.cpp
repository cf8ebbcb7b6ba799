#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

struct Looked {
    bool found = false;
};

struct Early final : engine::Subsystem {};

// Looks the other subsystem up while it is destroyed, as the interface's event system does.
struct LooksUpOnDestroy final : engine::Subsystem {
    Looked* looked = nullptr;
    ~LooksUpOnDestroy() override {
        if (looked && engine::World::HasCurrent())
            looked->found = engine::World::Current().FindSubsystem<Early>() != nullptr;
    }
};

TEST(WorldTeardown, SubsystemMayLookUpAnotherWhileItIsDestroyed) {
    Looked looked;
    {
        engine::World world;
        world.GetSubsystem<Early>();
        world.GetSubsystem<LooksUpOnDestroy>().looked = &looked;
    }
    EXPECT_TRUE(looked.found) << "the one made earlier is still there";
}

} // namespace

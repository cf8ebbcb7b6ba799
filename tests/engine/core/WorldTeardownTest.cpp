#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

struct Looked {
    bool found = false;
    bool goneFound = false;
};

struct LooksUpOnDestroy;

// Made first, so destroyed last: the later one, found before the teardown, is gone by then.
struct Early final : engine::Subsystem {
    Looked* looked = nullptr;
    ~Early() override;
};

// Looks the other subsystem up while it is destroyed, as the interface's event system does.
struct LooksUpOnDestroy final : engine::Subsystem {
    Looked* looked = nullptr;
    ~LooksUpOnDestroy() override {
        if (looked && engine::World::HasCurrent())
            looked->found = engine::World::Current().FindSubsystem<Early>() != nullptr;
    }
};

Early::~Early() {
    if (looked && engine::World::HasCurrent())
        looked->goneFound = engine::World::Current().FindSubsystem<LooksUpOnDestroy>() != nullptr;
}

TEST(WorldTeardown, SubsystemMayLookUpAnotherWhileItIsDestroyed) {
    Looked looked;
    {
        engine::World world;
        world.GetSubsystem<Early>().looked = &looked;
        world.GetSubsystem<LooksUpOnDestroy>().looked = &looked;
        EXPECT_EQ(world.FindSubsystem<LooksUpOnDestroy>(), &world.GetSubsystem<LooksUpOnDestroy>());
    }
    EXPECT_TRUE(looked.found) << "the one made earlier is still there";
    EXPECT_FALSE(looked.goneFound) << "the one destroyed first is not found again";
}

} // namespace

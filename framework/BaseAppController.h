#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Brackenfold {

class AbstractStartupObject;

// The start-up controller of the first scene. When it is created it applies the engine-wide
// settings and sets up each object of StartupItems in list order; once every one has
// reported, it writes the ready line (once). Nothing waits for that line.
class BaseAppController : public engine::Behaviour {
public:
    static constexpr const char* READY_LINE = " - GameServices Ready - ";

    // Set in the scene.
    std::vector<engine::Ref<AbstractStartupObject>> StartupItems;

    void Awake() override;

    // Called by a start-up object when it is ready (possibly inside its own Setup).
    void StartupObjectComplete(AbstractStartupObject* sender);

    // True when the app was asked to open a scene of its own (--scene) after the first scene.
    // The first scene's screens must then not move on by themselves: the splash loads
    // "Landing" only when this is false. (Its own routines and delayed calls end anyway
    // when the requested scene replaces the first scene.)
    static bool LaunchedIntoScene();

    // Switches the engine's logger off outside debug builds. The engine has no analytics or
    // performance reporting of its own to switch off.
    virtual void ApplyConfig();

protected:
    void BeginAppStartup();
    void AllObjectsSetup();

private:
    std::vector<engine::Ref<AbstractStartupObject>> _internalStartupItems;
    bool _ready = false;
};

// Sets the engine's logger outside debug builds; a debug build leaves it as it is. The
// start-up controller and the splash switch it off, AppLoader on: whichever runs last wins.
void SetReleaseLogging(bool on, bool debugBuild);
void SetReleaseLogging(bool on);

} // namespace Brackenfold

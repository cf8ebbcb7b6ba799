#pragma once
#include <string>

#include "engine/core/Component.h"

// App start-up defaults, applied where a scene holds it.
class AppLoader : public engine::Behaviour {
public:
    void Awake() override;

    // Room for 500 tweens and 500 sequences; outside debug builds the engine's logger on.
    // The engine has no screen rotation or sleep settings to apply.
    void SetDefaultSettings();
    // Makes the build run as iOS.
    void SetPlatform();
    void StartGame() {}
    // The asset scale for a screen width (pixels) and graphics memory (megabytes).
    static std::string GetPlatform(int screenWidth, int graphicsMemorySize);
};

// Frame-rate targets; read by nothing.
struct AppConfig {
    static inline int TARGET_HIGH_FRAMERATE = 60;
    static inline int TARGET_LOW_FRAMERATE = 30;
};

// Does nothing at start or per frame.
class GameInfo : public engine::Behaviour {};

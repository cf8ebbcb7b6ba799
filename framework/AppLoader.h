#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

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
    // Asks the store for the app's expansion file and waits (asking again every 0.5 s)
    // until its path is known; ends at once where the platform has no expansion files.
    // No code starts it.
    engine::Coroutine FetchOBB();
    // The path FetchOBB found; empty until then.
    const std::string& ExpansionFilePath() const { return _expansionFilePath; }

private:
    std::string _expansionFilePath;
};

// A text that shows the build number in debug builds and removes its object in others.
class BuildEnvSettings : public engine::Behaviour {
public:
    // Placeholders the build tool fills in.
    static constexpr const char* BUILD_NUMBER = "_EDITOR_";
    static constexpr const char* SPLIT_APK = "_SPLIT_APK_";

    void Awake() override;
};

// Frame-rate targets; read by nothing.
struct AppConfig {
    static inline int TARGET_HIGH_FRAMERATE = 60;
    static inline int TARGET_LOW_FRAMERATE = 30;
};

// Does nothing at start or per frame.
class GameInfo : public engine::Behaviour {};

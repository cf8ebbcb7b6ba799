#pragma once
#include <cstdint>

namespace engine {

// The current World's clock. Game time stops while timeScale is 0; unscaled time does not.
// Inside FixedUpdate and physics callbacks deltaTime is the fixed step.
class Time final {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    // Seconds since the app started; in headless runs this is the simulated real time.
    static float realtimeSinceStartup();
    static std::int64_t frameCount();
};

// The engine-wide random source; seed it for repeatable runs.
class Random final {
public:
    static void InitState(std::uint32_t seed);
    static float value();                    // [0, 1]
    static float Range(float min, float max); // [min, max]
    static int Range(int min, int max);       // [min, max); min when max <= min
};

} // namespace engine

/*
 * Exposes the current World's clock as static calls, and random numbers from one shared generator.
 * Time keeps no state of its own, so its values follow whichever World is current.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <random>

namespace engine {

float Time::deltaTime() {
    // During a fixed step this answers the fixed step length, so the same movement code works in
    // both kinds of update.
    const TimeState& t = World::Current().time();
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(World::Current().time().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(World::Current().time().time); }
double Time::timeAsDouble() { return World::Current().time().time; }
float Time::unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
float Time::fixedDeltaTime() { return static_cast<float>(World::Current().time().fixedDeltaTime); }
void Time::SetFixedDeltaTime(float s) {
    // Zero, negative and NaN steps are ignored and the old value stays.
    if (s > 0) World::Current().time().fixedDeltaTime = s;
}
float Time::timeScale() { return static_cast<float>(World::Current().time().timeScale); }
void Time::SetTimeScale(float s) { World::Current().time().timeScale = s < 0 ? 0 : s; }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Current().time().unscaledTime); }
std::int64_t Time::frameCount() { return World::Current().time().frameCount; }

namespace {
std::mt19937& Engine() {
    // The constant seed makes a run repeat the same sequence until InitState is called. All draws
    // share it, so an added call shifts the later results.
    static std::mt19937 e(12345u);
    return e;
}
} // namespace

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }
float Random::value() { return std::uniform_real_distribution<float>(0.f, 1.f)(Engine()); }
float Random::Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * value();
}
int Random::Range(int min, int max) {
    if (max <= min) return min;
    // max itself is excluded: Range(0, 3) gives 0, 1 or 2. The check above ensures max - 1 is not
    // below min and cannot overflow.
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

} // namespace engine

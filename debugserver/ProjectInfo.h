#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace Brackenfold::DebugServer {

// The "/project/info" record; written as one compact object, fields in this order.
struct ProjectInfo {
    std::string Title, Version, BuildNumber, ScreenWidth, ScreenHeight, DPI, graphicsMemory, maxTextureSize,
        systemMemorySize, currentLanguage, deviceLanguage;

    // Filled from the app's facts and the text service (empty languages without one).
    static ProjectInfo Current();
    nlohmann::ordered_json ToJson() const;
};

// The tick record of "/project/tick" and "/heirarchy/out".
struct ProjectTickInfo {
    std::string TimeAlive;
    float averageFPS = 0, minFPS = 0, maxFPS = 0, ramReserved = 0, ramAllocated = 0, ramMono = 0, decibels = 0;
    std::string sceneGraph;

    nlohmann::ordered_json ToJson() const;
};

// A span of time as [d.]hh:mm:ss[.fffffff]: the day count only once a day has passed, the
// seven-digit fraction only when it is not zero.
std::string FormatTimeSpan(double seconds);

} // namespace Brackenfold::DebugServer

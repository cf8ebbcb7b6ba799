/*
 * Builds the records the debug server reports about the app and gives them as JSON.
 * ProjectInfo::Current reads the platform facts, adds units and asks the text service for the
 * languages; ProjectTickInfo is only converted here, from values already set. ordered_json keeps
 * insertion order, so the order of the assignments in both ToJson methods is the order of the
 * output.
 */
#include "debugserver/ProjectInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"
#include "framework/Services.h"
#include "localisation/CMS.h"

namespace Brackenfold::DebugServer {
namespace {
// The platform reports no product name; this stands in.
constexpr const char* kProductName = "Brackenfold";

// A density as the shortest text that reads back the same ("96", "141.5").
std::string FormatNumber(float value) {
    // to_chars writes no terminating NUL, so the string is built up to the returned end pointer.
    char text[32];
    const auto done = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, done.ptr);
}
}

ProjectInfo ProjectInfo::Current() {
    const auto& facts = engine::platform::Platform::Facts();
    ProjectInfo info;
    info.Title = kProductName;
    info.Version = facts.Version();
    info.BuildNumber = "0";
    info.ScreenWidth = std::to_string(facts.ScreenWidth()) + "px";
    info.ScreenHeight = std::to_string(facts.ScreenHeight()) + "px";
    info.DPI = FormatNumber(facts.ScreenDpi()) + "dpi";
    info.graphicsMemory = "VRAM: " + std::to_string(facts.GraphicsMemoryMB()) + "MB";
    info.maxTextureSize = std::to_string(facts.MaxTextureSize()) + "px";
    info.systemMemorySize = "RAM: " + std::to_string(facts.SystemMemoryMB()) + "MB";
    if (const Brackenfold::CMS* cms = Services::CMS()) {
        info.currentLanguage = cms->GetCurrentLanguage();
        info.deviceLanguage = cms->GetDeviceLanguage();
    }
    return info;
}

nlohmann::ordered_json ProjectInfo::ToJson() const {
    nlohmann::ordered_json j;
    j["Title"] = Title;
    j["Version"] = Version;
    j["BuildNumber"] = BuildNumber;
    j["ScreenWidth"] = ScreenWidth;
    j["ScreenHeight"] = ScreenHeight;
    j["DPI"] = DPI;
    j["graphicsMemory"] = graphicsMemory;
    j["maxTextureSize"] = maxTextureSize;
    j["systemMemorySize"] = systemMemorySize;
    j["currentLanguage"] = currentLanguage;
    j["deviceLanguage"] = deviceLanguage;
    return j;
}

// The float fields stay JSON numbers without units, unlike ProjectInfo's sizes, which are texts
// such as "96dpi".
nlohmann::ordered_json ProjectTickInfo::ToJson() const {
    nlohmann::ordered_json j;
    j["TimeAlive"] = TimeAlive;
    j["averageFPS"] = averageFPS;
    j["minFPS"] = minFPS;
    j["maxFPS"] = maxFPS;
    j["ramReserved"] = ramReserved;
    j["ramAllocated"] = ramAllocated;
    j["ramMono"] = ramMono;
    j["decibels"] = decibels;
    j["sceneGraph"] = sceneGraph;
    return j;
}

// For 93784.5 seconds, 937845000000 ticks split into the fraction 5000000 and 93784 whole seconds,
// then into 4 s, 3 min, 2 h and 1 day, giving "1.02:03:04.5000000".
std::string FormatTimeSpan(double seconds) {
    // Negative input counts as zero. Rounding happens once, before the split, so 59.99999999
    // carries over to "00:01:00" instead of showing 60 seconds.
    long long ticks = std::llround(std::max(0.0, seconds) * 1e7);  // 100 ns units
    const long long fraction = ticks % 10000000;
    long long whole = ticks / 10000000;
    const long long secs = whole % 60;
    whole /= 60;
    const long long mins = whole % 60;
    whole /= 60;
    const long long hours = whole % 24;
    // `whole` still holds hours here; the hour of the day and the day count both come from it.
    const long long days = whole / 24;
    char text[64];
    int n = 0;
    if (days > 0) n += std::snprintf(text + n, sizeof(text) - n, "%lld.", days);
    n += std::snprintf(text + n, sizeof(text) - n, "%02lld:%02lld:%02lld", hours, mins, secs);
    if (fraction != 0) std::snprintf(text + n, sizeof(text) - n, ".%07lld", fraction);
    return text;
}

} // namespace Brackenfold::DebugServer

/*
 * Turns platform values into names and, as a service, sets both its own platform and the global
 * one to iOS.
 */
#include "framework/BF_BuildSettings.h"

#include "engine/core/Log.h"
#include "framework/BF_Globals.h"

#include <array>

std::string BF_BuildPlatformName(BF_BuildPlatforms platform) {
    static constexpr std::array<const char*, 7> NAMES = {"iOS", "GooglePlay", "Amazon", "Samsung",
                                                         "Mac", "Windows", "Linux"};
    const auto index = static_cast<std::int32_t>(platform);
    // The value is the index, so NAMES must keep the enumeration's order; 2 gives Amazon, while -1
    // or 7 gives an empty string.
    return index >= 0 && index < static_cast<std::int32_t>(NAMES.size()) ? NAMES[static_cast<size_t>(index)] : "";
}

void BF_BuildSettings::Setup() {
    platform = BF_BuildPlatforms::iOS;
    Brackenfold::BF_Globals::PLATFORM_ID = platform;
    engine::Log::Info("<color=orange>BF_Globals.PLATFORM_ID: " + BF_BuildPlatformName(platform) + "</color>");
}

/*
 * Desktop answers for the Android bridge, with the language taken from the override, then the
 * environment, then the fallback.
 */
#include "engine/platform/AndroidBridge.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace engine::platform {

std::string DesktopAndroidBridge::LanguageFromLocaleName(const std::string& name) {
    // With neither mark present the whole name is kept: "fr" stays "fr".
    std::string code = name.substr(0, name.find_first_of(".@"));
    if (code.empty() || code == "C" || code == "POSIX") return "";
    return code;
}

std::string DesktopAndroidBridge::GetLanguage() const {
    if (override_ && !override_->empty()) return *override_;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. LC_ALL=C does decide, giving en_GB even if LANG is
        // fr_FR.
        if (!value || !*value) continue;
        // The first variable that is set decides, as for the C library.
        std::string code = LanguageFromLocaleName(value);
        return code.empty() ? kFallbackLanguage : code;
    }
    return kFallbackLanguage;
}

void DesktopAndroidBridge::OpenNotificationSettings() {
    Log::Info("Notification settings (desktop stand-in): nothing to open");
}

} // namespace engine::platform

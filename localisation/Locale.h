#pragma once
#include <string>

namespace Brackenfold {

// The studio's locale plug-in on Android, reached through the platform's bridge (the
// desktop bridge reads the process locale).
class Locale {
public:
    static constexpr const char* ANDROID_CLASS = "com.brackenfold.bflocale.BFLocale";

    // The device's language code ("en_GB", "fr", "es_MX").
    static std::string GetLanguage();
    // The plug-in's locale; nothing asks for it.
    static std::string GetLocale();
};

} // namespace Brackenfold

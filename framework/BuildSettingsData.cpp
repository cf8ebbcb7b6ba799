/*
 * Looks up a secret in the process environment by setting name; an empty name gives none without
 * asking the environment.
 */
#include "framework/BuildSettingsData.h"

#include <cstdlib>

namespace Brackenfold::BuildSettings::Builder {

std::optional<std::string> BuildSettingsData::ReadSecret(const std::string& setting) {
    if (setting.empty()) return std::nullopt;
    const char* value = std::getenv(setting.c_str());
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

} // namespace Brackenfold::BuildSettings::Builder

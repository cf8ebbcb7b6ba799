/*
 * Both getters ask the platform's Android bridge on each call and return its answer unchanged,
 * caching nothing.
 */
#include "localisation/Locale.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"

namespace Brackenfold {

std::string Locale::GetLanguage() { return engine::platform::Platform::Android().GetLanguage(); }
std::string Locale::GetLocale() { return engine::platform::Platform::Android().GetLocale(); }

} // namespace Brackenfold

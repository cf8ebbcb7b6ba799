// libFuzzer target for the preferences file: any file loads without a crash, and the store
// saves and loads again.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
std::filesystem::path Folder() {
    // The process id keeps fuzzers running side by side out of each other's files.
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fuzz_preferences_" + std::to_string(::getpid()));
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    std::filesystem::create_directories(Folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    // Starting from an empty folder keeps an input's result independent of earlier ones; the error
    // code overload avoids a throw.
    std::filesystem::remove_all(Folder(), ec);
    std::filesystem::create_directories(Folder(), ec);
    const std::filesystem::path file = Folder() / "preferences.json";
    // A failed write says nothing about the input, so it is skipped.
    if (!engine::WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    engine::platform::Preferences prefs(file);
    (void)prefs.GetInt("language", 0);
    (void)prefs.GetFloat("volume", 1.f);
    (void)prefs.GetString("language", "");
    prefs.SetInt("AdsPopupDisplayed", 1);
    // The first store is still alive here, so SetInt must already have reached the disk, even when
    // the original file was unreadable. The default of 0 below exposes a lost value.
    engine::platform::Preferences again(file);
    if (again.GetInt("AdsPopupDisplayed", 0) != 1) std::abort();
    return 0;
}

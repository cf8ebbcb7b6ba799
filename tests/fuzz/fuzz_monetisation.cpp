// libFuzzer target for the monetisation files: any text reads without a crash, and what was
// read writes out as a file that reads back to the same text.
#include "engine/core/Log.h"
#include "monetisation/MonetisationJson.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace mm = Orvex::MonetisationManager;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int repairs = 0;
    if (auto config = mm::ParseMonetisationConfig(text, "fuzz", &repairs)) {
        const std::string written = mm::ToJson(*config);
        auto again = mm::ParseMonetisationConfig(written, "fuzz");
        if (!again || mm::ToJson(*again) != written) std::abort();
    }
    if (auto settings = mm::ParseMonetisationSettings(text, "fuzz", &repairs)) {
        const std::string written = mm::ToJson(*settings);
        auto again = mm::ParseMonetisationSettings(written, "fuzz");
        if (!again || mm::ToJson(*again) != written) std::abort();
    }
    return 0;
}

// libFuzzer target for a language folder's texts table: any bytes read without a crash or a
// throw, and every text kept is one the table held as a string.
#include "engine/core/Log.h"
#include "localisation/LanguageTable.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto table = ParseLanguageTable(text, "fuzz")) {
        for (const auto& [id, entry] : table->texts)
            if (entry.text.size() > size || entry.font.size() > size) std::abort();
    }
    return 0;
}

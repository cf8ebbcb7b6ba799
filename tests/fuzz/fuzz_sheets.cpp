// libFuzzer target for the text sheets: any bytes decode without a crash or a throw.
#include "engine/assets/Decoders.h"
#include "engine/core/Log.h"
#include "localisation/CMSSheets.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    RegisterCMSSheets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> bytes(data, data + size);
    auto sheet = engine::assets::Decoders::Decode<BrackenfoldCMSObjectBase>({"Localised/Strings/CMS/Fuzz", ".json", bytes});
    if (sheet) {
        for (const auto& row : sheet->dataArray)
            if (!row.contains("KEY")) std::abort();

    }
    return 0;
}

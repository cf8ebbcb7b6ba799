// libFuzzer target for the progress-file reader: any text must read without a crash,
// and what was recovered must write out as a file that reads back cleanly and identically.
#include "engine/core/Log.h"
#include "gameplay/progress/LevelCatalogue.h"
#include "gameplay/progress/ProgressFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    static const LevelCatalogue catalogue;
    LevelCatalogue::SetActive(&catalogue);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ProgressFormat::ReadResult first = ProgressFormat::Read(text);
    const LevelDataCollection& ldc = first.collection;
    for (GameCharacter hero : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO}) {
        for (int chapter = -1; chapter <= 4; ++chapter) {
            (void)ldc.areCharacterAmuletsCollected(hero, chapter);
            (void)ldc.areCharacterLevelsComplete(hero, chapter);
        }
    }

    std::string written = ProgressFormat::Write(ldc);
    ProgressFormat::ReadResult second = ProgressFormat::Read(written);
    if (!second.hasCollection || !second.problems.empty()) std::abort();
    if (ProgressFormat::Write(second.collection) != written) std::abort();
    return 0;
}

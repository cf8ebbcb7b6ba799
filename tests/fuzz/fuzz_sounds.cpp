// libFuzzer target for sounds and sound bundles: a WAV file, or a zip bundle of them, loads
// or is refused without a crash or an unbounded allocation.
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    // The dummy driver and the null output let the fuzzer run on a machine without a sound device;
    // both are chosen before a clip is decoded.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::audio::AudioDevice::UseNullOutput(true);
    engine::audio::RegisterClipDecoder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> bytes(data, data + size);
    // Zip files begin with the letters PK, so such input is tried as a bundle and everything else
    // as a single WAV. The size is tested first because data[1] needs two bytes.
    if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
        static const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("fuzz_sounds_" + std::to_string(::getpid()) + ".zip");
        // The bundle loader takes a path, so each input overwrites one file per process.
        if (!engine::WriteFileAtomic(file, std::string_view(bytes.data(), bytes.size()))) return 0;
        if (auto bundle = engine::assets::AssetBundle::LoadFromFile(file)) {
            for (const auto& clip : bundle->LoadAllAssets<engine::audio::AudioClip>())
                if (!clip) std::abort();
        }
        return 0;
    }
    (void)engine::audio::CheckSoundBytes(bytes, 44100, 4);
    (void)engine::assets::Decoders::Decode<engine::audio::AudioClip>({"fuzz.wav", ".wav", bytes});
    // A refused sound is a valid outcome, so both results above are ignored.
    return 0;
}

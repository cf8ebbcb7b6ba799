// soundsynth: writes the game's sound clips, one 16-bit mono WAV per sound name.
//
//   soundsynth --out DIR [--stamp FILE]
//
// Every name of the game's sound table gets DIR/<name>.wav, and nothing else goes into
// DIR, so the folder can be packed as it is. The output is the same, byte for byte, on
// every run. FILE (one clip file name a line) is written last, so its presence means the
// whole set is complete.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "audio/Sounds.h"
#include "tools/soundsynth/Recipes.h"
#include "tools/soundsynth/WavWriter.h"

int main(int argc, char** argv) {
    std::filesystem::path out;
    std::filesystem::path stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--stamp" && i + 1 < argc) stamp = argv[++i];
        else {
            std::fprintf(stderr, "soundsynth: unknown argument '%s'\nusage: soundsynth --out DIR [--stamp FILE]\n", argv[i]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: soundsynth --out DIR [--stamp FILE]\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "soundsynth: cannot create %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    std::string manifest;
    for (std::string_view name : Sounds::ALL) {
        const auto clip = soundsynth::MakeClip(name);
        if (!clip) {
            std::fprintf(stderr, "soundsynth: no recipe for sound '%.*s'\n", static_cast<int>(name.size()), name.data());
            return 1;
        }
        const std::string file = std::string(name) + ".wav";
        if (!soundsynth::WriteWav(out / file, *clip)) {
            std::fprintf(stderr, "soundsynth: cannot write %s\n", (out / file).c_str());
            return 1;
        }
        manifest += file + "\n";
    }
    if (stamp.empty()) return 0;
    std::ofstream stream(stamp, std::ios::binary | std::ios::trunc);
    stream << manifest;
    if (!stream.flush()) {
        std::fprintf(stderr, "soundsynth: cannot write %s\n", stamp.c_str());
        return 1;
    }
    return 0;
}

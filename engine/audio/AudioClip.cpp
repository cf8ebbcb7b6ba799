/*
 * Checks encoded sound bytes and decodes them into clips that own their mixer chunk. The decoder
 * registered here first opens the audio device, because both the size check and the clip length
 * depend on the output format. CheckSoundBytes then rejects bad input before SDL_mixer sees it,
 * and the finished chunk passes to an AudioClip, whose destructor frees it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/Decoders.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"


#include <cstdint>
#include <cstring>

namespace engine::audio {
namespace {

constexpr double MAX_DECODED_BYTES = 64.0 * 1024 * 1024;
constexpr size_t MAX_OGG_BYTES = 8u * 1024 * 1024;

// Built byte by byte, so neither the alignment of p nor the host's byte order matters. The
// unsigned cast keeps bytes of 0x80 and above from being sign-extended.
uint32_t Le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
uint16_t Le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | u[1] << 8);
}

} // namespace

std::string CheckSoundBytes(const std::vector<char>& bytes, int deviceFrequency, int deviceFrameBytes) {
    const bool riff = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
                      std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    // Without a WAVE header the decoded size is not known here, so the limit applies to the
    // encoded size.
    if (!riff) {
        if (bytes.size() > MAX_OGG_BYTES) return "compressed sound of " + std::to_string(bytes.size()) + " bytes is too large";
        return "";
    }
    // Walk the chunks ourselves: the decoder trusts sizes a damaged file may lie about.
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    uint64_t dataBytes = 0;
    bool haveFmt = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const char* id = bytes.data() + at;
        const uint64_t size = Le32(id + 4);
        const size_t body = at + 8;
        const uint64_t available = bytes.size() - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // The fields sit at fixed offsets in the body, which starts at id + 8: channels at 2,
            // rate at 4, bits at 14. The last one ends at byte 16, hence the minimum.
            if (size < 16 || available < 16) return "its format chunk is cut short";
            channels = Le16(id + 10);
            rate = Le32(id + 12);
            bits = Le16(id + 22);
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // A chunk that claims more than the file holds counts for the bytes that are there.
            // The walk ends here, so a format chunk placed after the data is not seen.
            dataBytes = size < available ? size : available;
            haveData = true;
            break;
        }
        // Chunks are padded to an even length: a size of 5 advances 6 bytes past the body's start.
        // Clamping to the available bytes keeps a huge size from wrapping the position, and the
        // loop then ends.
        at = body + static_cast<size_t>(size < available ? size : available) + (size & 1);
    }
    if (!haveFmt || !haveData) return "it has no format or no data chunk";
    if (channels < 1 || channels > 8) return "it has " + std::to_string(channels) + " channels";
    if (rate < 1000 || rate > 384000) return "its sample rate " + std::to_string(rate) + " is out of range";
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return "it has " + std::to_string(bits) + "-bit samples";
    // One second of 16-bit stereo at 44100 Hz is 176400 bytes, or 44100 frames of 4 bytes. On a
    // 48000 Hz device with 4-byte frames it becomes 192000 bytes. Doubles keep large sizes from
    // overflowing, and the checks above rule out a zero divisor.
    const double frames = double(dataBytes) / (double(channels) * (bits / 8));
    const double decoded = frames * (double(deviceFrequency) / rate) * deviceFrameBytes;
    if (decoded > MAX_DECODED_BYTES) return "it decodes to " + std::to_string(static_cast<long long>(decoded)) + " bytes";
    return "";
}

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, float length)
    : name_(std::move(name)), chunk_(chunk), length_(length) {}

// The clip is the chunk's sole owner, which is why it cannot be copied. The chunk is freed through
// the mixer's function table, and left alone when IfOpen returns none.
AudioClip::~AudioClip() {
    if (chunk_)
        if (const MixerLibrary* mix = MixerLibrary::IfOpen()) mix->FreeChunk(chunk_);
}

void RegisterClipDecoder() {
    assets::Decoders::Register<AudioClip>({".wav", ".ogg"}, [](const assets::DecodeInput& in) -> std::shared_ptr<AudioClip> {
        // Has to come first: the frequency, channels and sample size used below are defaults until
        // the device is open.
        if (!AudioDevice::Ensure()) {
            Log::Error(in.name + ": audio clip not loaded, the mixer is not running");
            return nullptr;
        }
        if (in.bytes.empty()) {
            Log::Error(in.name + ": audio clip is empty");
            return nullptr;
        }
        const int frameBytes = AudioDevice::Channels() * AudioDevice::BytesPerSample();
        if (std::string why = CheckSoundBytes(in.bytes, AudioDevice::Frequency(), frameBytes); !why.empty()) {
            Log::Error(in.name + ": audio clip not loaded, " + why);
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(in.bytes.data(), static_cast<int>(in.bytes.size()));
        // Closed here: SDL_mixer leaves the stream open on some decode failures.
        const MixerLibrary* mix = MixerLibrary::IfOpen();
        Mix_Chunk* chunk = rw && mix ? mix->LoadWAV_RW(rw, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!chunk) {
            Log::Error(in.name + ": audio clip does not decode (" + Mix_GetError() + ")");
            return nullptr;
        }
        // The chunk is already in the output format, so its byte count gives the time: at 44100
        // Hz, 2 channels and 2 bytes, 88200 bytes last 0.5 seconds.
        const double bytesPerSecond = double(AudioDevice::Frequency()) * AudioDevice::Channels() * AudioDevice::BytesPerSample();
        const float length = bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0.f;
        auto slash = in.name.find_last_of('/');
        std::string name = slash == std::string::npos ? in.name : in.name.substr(slash + 1);
        // "Sounds/jump.wav" becomes "jump". A dot in first place is kept, so the name does not end
        // up empty.
        if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
        return std::make_shared<AudioClip>(std::move(name), chunk, length);
    });
}

} // namespace engine::audio

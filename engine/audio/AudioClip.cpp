#include "engine/audio/AudioClip.h"

#include "engine/assets/Decoders.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <SDL_mixer.h>

namespace engine::audio {

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, float length)
    : name_(std::move(name)), chunk_(chunk), length_(length) {}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

void RegisterClipDecoder() {
    assets::Decoders::Register<AudioClip>({".wav", ".ogg"}, [](const assets::DecodeInput& in) -> std::shared_ptr<AudioClip> {
        if (!AudioDevice::Ensure()) {
            Log::Error(in.name + ": audio clip not loaded, the mixer is not running");
            return nullptr;
        }
        if (in.bytes.empty()) {
            Log::Error(in.name + ": audio clip is empty");
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(in.bytes.data(), static_cast<int>(in.bytes.size()));
        // Closed here: SDL_mixer leaves the stream open on some decode failures.
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!chunk) {
            Log::Error(in.name + ": audio clip does not decode (" + Mix_GetError() + ")");
            return nullptr;
        }
        const double bytesPerSecond = double(AudioDevice::Frequency()) * AudioDevice::Channels() * AudioDevice::BytesPerSample();
        const float length = bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0.f;
        auto slash = in.name.find_last_of('/');
        std::string name = slash == std::string::npos ? in.name : in.name.substr(slash + 1);
        if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
        return std::make_shared<AudioClip>(std::move(name), chunk, length);
    });
}

} // namespace engine::audio

#pragma once
#include <SDL_mixer.h>

namespace engine::audio {

// SDL_mixer, opened at its first use instead of at start-up: it and its decoders bring in
// dozens of shared libraries that the first frames never need. Any thread may open it;
// callers that come meanwhile wait for it.
struct MixerLibrary {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;

    // Opens the library once; null, logged once, when it or one of these functions is missing.
    static const MixerLibrary* Get();
    // The library when it is already open; never opens it.
    static const MixerLibrary* IfOpen();
};

} // namespace engine::audio

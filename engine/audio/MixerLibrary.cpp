/*
 * Loads SDL_mixer at run time and fills a table of its function pointers. Get does the loading,
 * while IfOpen only reads the pointer that a successful Get has published.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/core/Log.h"

#include <dlfcn.h>

#include <atomic>
#include <string>

namespace engine::audio {
namespace {

std::atomic<const MixerLibrary*> g_open{nullptr};

template <typename F>
bool Bind(void* lib, const char* name, F& out) {
    // A missing symbol leaves `out` null and returns false, which ends the chain of Bind calls in
    // Get.
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

} // namespace

const MixerLibrary* MixerLibrary::Get() {
    // Initialising a local static runs once even with several threads. A failure is kept too, so
    // later calls return null without trying again.
    static const MixerLibrary* const library = []() -> const MixerLibrary* {
        static MixerLibrary m;
        void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) lib = dlopen("libSDL2_mixer.so", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Error(std::string("Audio: SDL_mixer could not be loaded (") + dlerror() + "); sound is off");
            return nullptr;
        }
        const bool ok = Bind(lib, "Mix_OpenAudio", m.OpenAudio) && Bind(lib, "Mix_QuerySpec", m.QuerySpec) &&
                        Bind(lib, "Mix_LoadWAV_RW", m.LoadWAV_RW) && Bind(lib, "Mix_FreeChunk", m.FreeChunk) &&
                        Bind(lib, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
                        Bind(lib, "Mix_HaltChannel", m.HaltChannel) && Bind(lib, "Mix_Pause", m.Pause) &&
                        Bind(lib, "Mix_Resume", m.Resume) && Bind(lib, "Mix_Volume", m.Volume) &&
                        Bind(lib, "Mix_AllocateChannels", m.AllocateChannels);
        if (!ok) {
            Log::Error("Audio: SDL_mixer lacks a function the engine needs; sound is off");
            return nullptr;
        }
        // Published only after all functions are bound, so IfOpen never exposes a partly filled
        // table.
        g_open.store(&m);
        return &m;
    }();
    return library;
}

const MixerLibrary* MixerLibrary::IfOpen() { return g_open.load(); }

} // namespace engine::audio

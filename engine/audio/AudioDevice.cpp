/*
 * Opens the mixer output once and remembers its format. Ensure tries the normal driver, falls back
 * to SDL's dummy driver, then records the outcome in shared state that the getters read.
 * UseNullOutput has to run before the first Ensure, which is when the request is read.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace engine::audio {
namespace {

// Ensure leaves Closed at its first call. Failed is final, so later clips do not retry the device
// or repeat the log lines.
enum class State { Closed, Open, Failed };

struct DeviceState {
    State state = State::Closed;
    bool nullAsked = false;
    bool isNull = true;
    int frequency = 44100;
    int channels = 2;
    int bytesPerSample = 2;
};

DeviceState& D() {
    static DeviceState d;
    return d;
}

// Null leaves the driver choice to SDL. A failed open shuts the audio subsystem again, so the next
// attempt can start it with another driver.
bool TryOpen(const char* driver) {
    const MixerLibrary* mix = MixerLibrary::Get();
    if (!mix) return false;
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

void AudioDevice::UseNullOutput(bool on) { D().nullAsked = on; }

bool AudioDevice::Ensure() {
    DeviceState& d = D();
    if (d.state != State::Closed) return d.state == State::Open;
    bool opened = TryOpen(d.nullAsked ? "dummy" : nullptr);
    if (!opened && !d.nullAsked) {
        Log::Warning(std::string("No sound output could be opened (") + SDL_GetError() + "); sound is silent.");
        opened = TryOpen("dummy");
    }
    if (!opened) {
        Log::Error(std::string("The audio mixer could not be started: ") + Mix_GetError());
        d.state = State::Failed;
        return false;
    }
    Uint16 format = 0;
    // The device may differ from what was requested, so the real format replaces the defaults; a
    // 16-bit format gives 2 bytes per sample.
    MixerLibrary::Get()->QuerySpec(&d.frequency, &format, &d.channels);
    d.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    const char* driver = SDL_GetCurrentAudioDriver();
    d.isNull = d.nullAsked || !driver || std::strcmp(driver, "dummy") == 0;
    d.state = State::Open;
    return true;
}

bool AudioDevice::IsNull() { return D().state != State::Open || D().isNull; }
int AudioDevice::Frequency() { return D().frequency; }
int AudioDevice::Channels() { return D().channels; }
int AudioDevice::BytesPerSample() { return D().bytesPerSample; }

} // namespace engine::audio

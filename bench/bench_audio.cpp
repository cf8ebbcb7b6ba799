// The cost of sound in a level with the five channels busy, as CPU time per second of audio.
// Two parts, measured in one process on a real output (SDL's disk driver into /dev/null, paced
// in real time like a sound card):
//   - the game's side, on the main thread: the sources' clocks, the channels' completion
//     timers, fades and effect starts, per 1/60 s frame, busy against idle in the same level;
//   - the mixer's side, on the audio thread: SDL_mixer mixing every busy source.
// Aim: both together under 2% of one core (20 ms of CPU per second of audio).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/Register.h"
#include "audio/AudioChannel.h"
#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "framework/Services.h"
#include "gameplay/EventManager.h"
#include "gameplay/progress/DataManager.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void OpenOutput() {
    static std::once_flag once;
    std::call_once(once, [] {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        game::RegisterAll();
        engine::Log::SetEcho(false);
        engine::MainThread::MarkCurrentAsMain();
        engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
        engine::Paths::SetPersistentDataDir(std::filesystem::temp_directory_path() / "bench_audio_data");
        engine::ProjectSettings::Get().Load(std::string(GAME_ASSETS_DIR) + "/ProjectSettings.json");
        engine::audio::AudioDevice::UseNullOutput(false);
        engine::audio::AudioDevice::Ensure();
    });
}

// The first scene's services, then a shipped level with its sound facade, paused so that only
// its steady per-frame work is left besides the sound.
struct Level {
    std::unique_ptr<engine::World> world;
    bool ok = false;

    Level() {
        OpenOutput();
        engine::assets::Resources::ClearCache();
        engine::platform::Platform::Reset();
        EventManager::ClearAll();
        DataManager::ResetForTests();
        SoundManager::ResetForRun();
        world = std::make_unique<engine::World>();
        world->time().fixedDeltaTime = 0.02;
        ok = engine::scene::SceneManager::LoadSceneNow("Splash");
        Step(2);
        ok = ok && engine::scene::SceneManager::LoadSceneNow("level_swiftail_02");
        Step(2);
        ok = ok && Brackenfold::Services::Sound() && SoundManager::instance();
        engine::Time::SetTimeScale(0);
    }
    ~Level() {
        engine::Time::SetTimeScale(1);
        if (auto* s = Brackenfold::Services::Sound())
            for (auto* c : {s->VOChannel.get(), s->HelpVOChannel.get(), s->SFXChannel.get(), s->UIChannel.get(),
                            s->BGChannel.get()})
                if (c) c->StopAll();
        world.reset();
        EventManager::ClearAll();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::platform::Platform::Tick(1.0 / 60);
            world->Step(1.0 / 60);
        }
    }
    // Every source of every channel sounding: voice-overs, 15 effects, 15 interface sounds
    // and both music loops mid cross-fade.
    static void FillChannels() {
        auto* s = Brackenfold::Services::Sound();
        s->VOChannel->Play(std::string(Sounds::Tada), 1.f, true);
        s->HelpVOChannel->Play(std::string(Sounds::Health), 1.f, true);
        for (int i = 0; i < 15; ++i) {
            s->SFXChannel->PlayFromLocalAssetBundle(std::string(Sounds::Shield), "sounds", "", 0.5f, true);
            s->UIChannel->Play(std::string(Sounds::Magnet_v1), 0.5f, true);
        }
        SoundManager::instance()->PlayBackgroundGameLoop(false);
        SoundManager::instance()->PlayBackgroundInterfaceLoop(false);
    }
};

// Main-thread CPU per frame. state.range(0): 1 with the channels busy (and a new effect every
// sixth frame, as a lively run has), 0 idle.
void BM_AudioFrame(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    Level level;
    if (!level.ok) {
        state.SkipWithError("the level or its sound could not be set up");
        return;
    }
    if (busy) Level::FillChannels();
    level.Step(30);
    int frame = 0;
    double total = 0;
    for (auto _ : state) {
        const double t0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        if (busy && ++frame % 6 == 0) SoundManager::instance()->PlaySoundEffect(Sounds::OrbCollect_3, 0.2f);
        level.Step(1);
        const double spent = Seconds(CLOCK_THREAD_CPUTIME_ID) - t0;
        total += spent;
        state.SetIterationTime(spent);
    }
    // 60 frames make a second of audio.
    state.counters["frame_cpu_ms_per_second"] = 60.0 * 1e3 * total / double(state.iterations());
}
BENCHMARK(BM_AudioFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The audio thread's CPU per second of real-time output, every source busy (1) or none (0).
void BM_AudioMixing(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    Level level;
    if (!level.ok) {
        state.SkipWithError("the level or its sound could not be set up");
        return;
    }
    if (busy) Level::FillChannels();
    level.Step(30);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double p0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), m0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const double w0 = Seconds(CLOCK_MONOTONIC);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double audio = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0) - (Seconds(CLOCK_THREAD_CPUTIME_ID) - m0);
        const double elapsed = Seconds(CLOCK_MONOTONIC) - w0;
        cpu += audio;
        wall += elapsed;
        state.SetIterationTime(audio / elapsed);  // CPU seconds per second of audio
        level.Step(1);  // the sources' volumes reach the mixer
    }
    state.counters["cpu_ms_per_audio_second"] = 1e3 * cpu / wall;
    state.counters["mixing_channels"] = Mix_Playing(-1);
}
BENCHMARK(BM_AudioMixing)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

BENCHMARK_MAIN();

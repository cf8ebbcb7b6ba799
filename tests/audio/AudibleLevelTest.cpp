// Ten seconds of a shipped level in a real window, recorded through SDL's disk audio driver:
// the output is not silent, and both the music and the effects groups reach it. The level
// runs in a child process of this test binary (a fresh sound device, its own display), which
// mutes one group at a time and notes where in the recording each stretch begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "audio/SoundManager.h"
#include "engine/app/App.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "framework/Services.h"
#include "support/EngineTest.h"
#include "support/Process.h"
#include "support/VirtualDisplay.h"
#include "tests/gameplay/levels/AutoPlayer.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kLevel = "level_swiftail_02";
constexpr const char* kOutVar = "AUDIBLE_LEVEL_OUT";
constexpr int kBytesPerFrame = 4;  // 16-bit stereo, as the game opens the device
constexpr int kRate = 44100;

// Waits up to `seconds` for the process; kills it when it overstays. Its exit status, or -1.
int WaitFor(pid_t pid, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (Clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

struct Stretch {
    std::uintmax_t from = 0, to = 0;  // bytes into the recording
};

// Root-mean-square level of the samples in [from, to) bytes, and the loudest 50 ms within.
struct Level {
    double rms = 0, loudest = 0;
    double sounding = 0;  // the share of 50 ms windows above the floor
};

// Silence is exactly 0; -60 dB of full scale is a clearly audible floor for these clips.
constexpr double kFloor = 32.8;

Level Measure(const std::vector<std::int16_t>& samples, const Stretch& s) {
    const std::size_t a = s.from / 2, b = std::min<std::size_t>(s.to / 2, samples.size());
    Level l;
    if (b <= a) return l;
    double total = 0;
    int windows = 0, above = 0;
    const std::size_t window = kRate / 20 * 2;
    for (std::size_t w = a; w < b; w += window) {
        double sum = 0;
        const std::size_t e = std::min(b, w + window);
        for (std::size_t i = w; i < e; ++i) sum += double(samples[i]) * samples[i];
        total += sum;
        const double rms = std::sqrt(sum / double(e - w));
        l.loudest = std::max(l.loudest, rms);
        ++windows;
        above += rms > kFloor;
    }
    l.rms = std::sqrt(total / double(b - a));
    l.sounding = double(above) / windows;
    return l;
}

// The child: the game in a window from its first scene into the level, played by the
// automatic player on a 20 ms frame pace for ten seconds: all on for 3 s, then the effects
// group muted for 3.5 s, then the music group muted for 3.5 s.
TEST(AudibleLevelChild, PlaysTheLevelInAWindow) {
    const char* out = std::getenv(kOutVar);
    if (!out) GTEST_SKIP() << "run by AudibleLevelTest";
    const char* recording = std::getenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(recording, nullptr);
    testsupport::RegisterAllOnce();
    engine::app::AppConfig config;
    config.title = "audible level";
    config.appName = "brackenfold-audible-test";
    config.firstScene = "Splash";
    config.scene = kLevel;
    config.assetsDir = GAME_ASSETS_DIR;
    config.dataDir = (fs::path(out).parent_path() / "data").string();
    config.width = 640;
    config.height = 360;
    engine::app::App app(config);
    ASSERT_FALSE(app.headless()) << "no window could be opened";
    ASSERT_TRUE(app.Boot());
    engine::GameObject* hero = engine::GameObject::FindWithTag("Hero");
    ASSERT_NE(hero, nullptr);
    auto* sound = Brackenfold::Services::Sound();
    ASSERT_TRUE(sound && sound->Mixer());
    levelplay::AutoPlayer player(*hero);
    auto size = [recording] {
        std::error_code ec;
        const auto n = fs::file_size(recording, ec);
        return ec ? std::uintmax_t(0) : n;
    };
    float bgDb = 0;
    sound->Mixer()->GetFloat("bgVolume", bgDb);
    std::map<std::string, std::uintmax_t> marks;
    const auto start = Clock::now();
    marks["all"] = size();
    for (int frame = 1;; ++frame) {
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        if (t >= 10.0) break;
        if (t >= 3.0 && !marks.count("music")) {
            sound->Mixer()->SetFloat("sfxVolume", -80);
            marks["music"] = size();
        }
        if (t >= 6.5 && !marks.count("effects")) {
            sound->Mixer()->SetFloat("sfxVolume", 0);
            sound->Mixer()->SetFloat("bgVolume", -80);
            marks["effects"] = size();
        }
        if (hero && engine::GameObject::FindWithTag("Hero") == hero) player.Think();
        app.Step();
        std::this_thread::sleep_until(start + std::chrono::milliseconds(20 * frame));
    }
    marks["end"] = size();
    sound->Mixer()->SetFloat("bgVolume", bgDb);
    std::ofstream file(out);
    for (auto& [name, bytes] : marks) file << name << " " << bytes << "\n";
}

TEST(AudibleLevelTest, TenSecondsOfALevelReachTheOutputWithMusicAndEffects) {
    auto x = std::make_unique<testsupport::VirtualDisplay>();
    if (!x->Start()) GTEST_SKIP() << "no Xvfb to open a window on";
    const fs::path dir = fs::temp_directory_path() / ("audible_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path recording = dir / "output.raw", marks = dir / "marks.txt";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::string key = kv.substr(0, kv.find('='));
        if (key != "DISPLAY" && key.rfind("SDL_", 0) != 0 && key != kOutVar && key != "ASAN_OPTIONS") env.push_back(kv);
    }
    // The window's X and D-Bus libraries keep allocations of their own until exit; in a
    // sanitizer build the child would report them as leaks of ours.
    env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    env.push_back("DISPLAY=" + x->Name());
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("SDL_AUDIODRIVER=disk");
    env.push_back("SDL_DISKAUDIOFILE=" + recording.string());
    env.push_back(std::string(kOutVar) + "=" + marks.string());
    const fs::path childLog = dir / "child.log";
    testsupport::SpawnSetup setup;
    setup.env = env;
    setup.inherit = false;
    setup.output = childLog.string();
    const pid_t child = testsupport::Spawn({"/proc/self/exe", "--gtest_filter=AudibleLevelChild.*"}, setup);
    ASSERT_GT(child, 0);
    const int status = WaitFor(child, 120);
    x.reset();
    if (status != 0) {
        std::ifstream log(childLog);
        std::stringstream text;
        text << log.rdbuf();
        const std::string all = text.str();
        FAIL() << "the windowed run failed:\n" << all.substr(all.size() > 4000 ? all.size() - 4000 : 0);
    }

    std::map<std::string, std::uintmax_t> at;
    std::ifstream in(marks);
    for (std::string name; in >> name;) in >> at[name];
    ASSERT_EQ(at.size(), 4u) << "the run noted its stretches";
    std::ifstream raw(recording, std::ios::binary);
    std::vector<std::int16_t> samples((at["end"] + 1) / 2);
    raw.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
    samples.resize(std::size_t(raw.gcount()) / 2);
    fs::remove_all(dir);

    // Each stretch without its first and last 0.3 s, where a switch of the mix may still be
    // on its way through the device's buffers.
    const std::uintmax_t margin = std::uintmax_t(0.3 * kRate) * kBytesPerFrame;
    auto inner = [margin](std::uintmax_t a, std::uintmax_t b) { return Stretch{a + margin, b > margin ? b - margin : 0}; };
    const Level all = Measure(samples, inner(at["all"], at["music"]));
    const Level music = Measure(samples, inner(at["music"], at["effects"]));
    const Level effects = Measure(samples, inner(at["effects"], at["end"]));
    std::printf("output RMS: all %.0f, music only %.0f (%.0f%% of 50 ms sounding), effects only %.0f (loudest 50 ms %.0f)\n",
                all.rms, music.rms, 100 * music.sounding, effects.rms, effects.loudest);
    EXPECT_GT(all.rms, kFloor) << "the level is silent";
    EXPECT_GT(music.rms, kFloor) << "the music group does not reach the output";
    EXPECT_GT(effects.loudest, kFloor) << "the effects group does not reach the output";
    // The music alone is a loop: it sounds through most of its stretch.
    EXPECT_GT(music.sounding, 0.75);
}

} // namespace

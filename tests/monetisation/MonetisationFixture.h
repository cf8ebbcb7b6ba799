/*
 * Supplies the shared ground for the monetisation tests: a temporary data folder for each test, a
 * clock moved by hand, and fakes that record adverts and analytics. A test usually writes a
 * configuration, calls Start, fires events and then inspects the fakes or the stored files. The
 * fakes answer inside the call, so results can be checked on the next line without waiting. Clock
 * and fakes belong to the fixture and not to the manager, so they keep their state when a test
 * replaces the manager to imitate a restart.
 */
#pragma once
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "monetisation/MonetisationManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace mmtest {
namespace mm = Orvex::MonetisationManager;
namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// 5 March 2026, 14:00:00 UTC. The date texts expected in the tests are worked out from this
// moment, so changing it means changing them.
inline mm::StoredTime StartTime() {
    return std::chrono::sys_days{std::chrono::year{2026} / 3 / 5} + 14h;
}

class FakeClock final : public mm::MonetisationClock {
public:
    mm::StoredTime UtcNow() const override { return now; }
    // Time stands still between calls, so runs without an Advance between them happen at the same
    // instant.
    void Advance(long long seconds) { now += std::chrono::seconds{seconds}; }
    mm::StoredTime now = StartTime();
};

// Records every show. Completes at once with the next queued result (true when none is
// queued), or holds the completion when `hold` is set.
class FakeDispatch final : public mm::AdvertDispatch {
public:
    // Completes inside the call, which lets a test treat the manager as ready as soon as Init
    // returns.
    void Setup(std::function<void()> setupComplete) override { setupComplete(); }
    void PreloadAdIDs(const mm::MonetisationConfig&) override { ++preloads; }
    void DisplayAd(const mm::MonetisationTrigger& trigger, mm::AdvertType, const mm::MonetisationConfig&,
                   mm::TriggerCompletion completed) override {
        shown.push_back(trigger.TriggerGuid);
        // A held show leaves the queued results untouched; the test supplies the result itself
        // when it calls the completion.
        if (hold) {
            // There is room for one completion. A second held show overwrites the first, so a test
            // that needs both must take the first out beforehand.
            pending = std::move(completed);
            return;
        }
        bool result = true;
        if (!results.empty()) {
            result = results.front();
            // Removed before the completion is called, because that call can lead straight to the
            // next DisplayAd, which must find the next result at the front.
            results.pop_front();
        }
        completed(result);
    }
    bool hold = false;
    std::deque<bool> results;
    // GUIDs in the order of the shows, held ones included.
    std::vector<std::string> shown;
    mm::TriggerCompletion pending;
    int preloads = 0;
};

class FakeAnalytics final : public mm::MonetisationAnalytics {
public:
    bool CanUseAnalytics() const override { return true; }
    void LogEvent(const std::string& name, const mm::AnalyticsParameters& parameters) override {
        events.emplace_back(name, parameters);
    }
    int Count(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : events) n += e.first == name;
        return n;
    }
    std::vector<std::pair<std::string, mm::AnalyticsParameters>> events;
};

// Counts the answers a caller of EventTrigger receives.
struct Answers {
    // The callback keeps a pointer to this object, so the object must stay in place for as long as
    // the callback can still be called.
    std::function<void(bool)> Callback() {
        return [this](bool success) {
            ++calls;
            last = success;
        };
    }
    int calls = 0;
    // Starts as false, so a check for true also proves that an answer arrived.
    bool last = false;
};

// One configured trigger; an advert interstitial passing on every run unless told otherwise.
struct ConfiguredTrigger {
    std::string TriggerID = "LevelStart";
    std::string SubTriggerID;
    // Left empty, the manager assigns a GUID at start and writes it to the configuration.
    std::string guid;
    int Priority = 0;
    int Frequency = 1;
    // The window in seconds. TimeMaxFrequency is the number of views allowed within it and has no
    // effect while this is -1.
    int TimeCap = -1;
    int TimeMaxFrequency = -1;
    int MinSecondsSinceLastView = -1;
    bool DontShowAnyTriggersAfterThis = false;
    std::string EventID = "Advert";
    std::string SubEventID = "Interstitial";
};

// The keys must match the ones the configuration parser reads, because a misspelt key would
// silently leave that field at its default.
inline json ToJson(const ConfiguredTrigger& t) {
    return {{"TriggerID", t.TriggerID},
            {"SubTriggerID", t.SubTriggerID},
            {"EventID", t.EventID},
            {"SubEventID", t.SubEventID},
            {"TriggerGuid", t.guid},
            {"Priority", t.Priority},
            {"DontShowAnyTriggersAfterThis", t.DontShowAnyTriggersAfterThis},
            {"Frequency", t.Frequency},
            {"TimeCap", t.TimeCap},
            {"TimeMaxFrequency", t.TimeMaxFrequency},
            {"MinSecondsSinceLastView", t.MinSecondsSinceLastView}};
}

// GAME_ASSETS_DIR comes from the build. If the asset cannot be read the result is an empty text.
inline std::string ShippedDefaultConfigText() {
    return engine::ReadFile(fs::path(GAME_ASSETS_DIR) / "Resources" / "MM" / "defaultConfig.json").value_or("");
}

// A persistent folder of its own, a fake clock and fakes for the dispatch and analytics.
class MonetisationTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests within one process.
        dir = fs::temp_directory_path() /
              ("mm_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        // Process ids are reused, so a folder left by an aborted run may already have this name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Paths::SetPersistentDataDir(dir);
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        // The manager goes first, so that it no longer exists when its folder is deleted.
        manager.reset();
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        fs::remove_all(dir, ec);
    }

    fs::path ConfigPath() const { return dir / "BF/MM/config.json"; }
    fs::path SettingsPath() const { return dir / "BF/MM/settings.json"; }

    // A failed ASSERT_TRUE leaves just this helper; the failure is recorded but the calling test
    // carries on.
    void WriteFile(const fs::path& path, const std::string& text) const {
        ASSERT_TRUE(engine::WriteFileAtomic(path, text));
    }
    // Call it before Start. Extra supplies further top-level fields, but a Triggers entry in it is
    // replaced.
    void WriteConfig(const std::vector<ConfiguredTrigger>& triggers, json extra = json::object()) const {
        json root = extra;
        // Set explicitly so that an empty list is written as [] and not as null.
        root["Triggers"] = json::array();
        for (const ConfiguredTrigger& t : triggers) root["Triggers"].push_back(ToJson(t));
        WriteFile(ConfigPath(), root.dump());
    }
    json ReadJson(const fs::path& path) const {
        // A missing file gives a null value and invalid text a discarded one, since exceptions are
        // switched off here.
        return json::parse(engine::ReadFile(path).value_or("null"), nullptr, false);
    }
    json Settings() const { return ReadJson(SettingsPath()); }

    // A manager wired to the fakes, not yet started.
    mm::MonetisationManager& Make() {
        manager = std::make_unique<mm::MonetisationManager>();
        manager->SetClock(clock);
        manager->SetAdvertDispatch(dispatch);
        manager->SetAnalytics(analytics);
        // The loader looks at defaultConfig when it is called, so a test may still change the text
        // between Make and Init. An empty optional stands for a missing default.
        manager->SetDefaultConfigLoader([this]() -> std::optional<std::string> {
            ++defaultLoads;
            return defaultConfig;
        });
        return *manager;
    }
    mm::MonetisationManager& Start() {
        Make().Init("google", nullptr);
        return *manager;
    }

    fs::path dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeDispatch> dispatch = std::make_shared<FakeDispatch>();
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    // Valid but without triggers, so tests that write no configuration start cleanly and show
    // nothing.
    std::optional<std::string> defaultConfig = std::string(R"({"Triggers":[]})");
    int defaultLoads = 0;
    std::unique_ptr<mm::MonetisationManager> manager;
};

} // namespace mmtest

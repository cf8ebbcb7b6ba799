/*
 * Local analytics: dependency checks report a preset result from threads of their own, and events
 * are appended to a file as JSON lines. The mutex guards the preset result and the list of
 * threads, which the destructor joins.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine::platform {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

LocalAnalytics::~LocalAnalytics() {
    // The threads are joined without the lock, because a callback that calls SetCheckResult would
    // otherwise wait for it forever.
    std::vector<std::thread> checks;
    {
        std::lock_guard lock(mutex_);
        checks.swap(checks_);
    }
    for (auto& t : checks) t.join();
}

void LocalAnalytics::SetCheckResult(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    result_ = status;
}

void LocalAnalytics::CheckDependencies(CheckCallback done) {
    std::lock_guard lock(mutex_);
    // Copied now, so a later SetCheckResult does not alter a check already started.
    DependencyStatus result = result_;
    checks_.emplace_back([done = std::move(done), result] {
        if (!done) return;
        // An exception leaving a thread's function would end the program.
        try {
            done(result);
        } catch (const std::exception& e) {
            Log::Error(std::string("Analytics dependency check continuation failed: ") + e.what());
        } catch (...) {
            Log::Error("Analytics dependency check continuation failed");
        }
    });
}

void LocalAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json line;
    line["event"] = name;
    // Without this, an event with no parameters would show null instead of {}. A repeated name
    // keeps its last value.
    line["parameters"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) line["parameters"][key] = value;
    // Events come from inside frames; the writer thread takes them there.
    if (!AppendFile(file_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n'))
        Log::Error("Analytics (local): could not append to " + file_.string());
}

} // namespace engine::platform

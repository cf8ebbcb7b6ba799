#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::platform {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

// An analytics service: a dependency check, then named events with string parameters.
class AnalyticsService {
public:
    using CheckCallback = std::function<void(DependencyStatus)>;
    virtual ~AnalyticsService() = default;
    // Completes on a worker thread: `done` runs there, not on the main thread.
    virtual void CheckDependencies(CheckCallback done) = 0;
    // Main thread. Failures are logged, never thrown.
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

// The stand-in: nothing leaves the machine. Each event is one JSON line
// {"event": name, "parameters": {name: value, ...}} appended to `file`.
class LocalAnalytics final : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit LocalAnalytics(std::filesystem::path file);
    ~LocalAnalytics() override;   // waits for running checks

    void CheckDependencies(CheckCallback done) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;

    // What the next checks report (Available unless set).
    void SetCheckResult(DependencyStatus status);
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::mutex mutex_;
    DependencyStatus result_ = DependencyStatus::Available;
    std::vector<std::thread> checks_;
};

} // namespace engine::platform

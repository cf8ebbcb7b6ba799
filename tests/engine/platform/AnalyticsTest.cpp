/*
 * Checks local analytics: a dependency check that calls back on another thread, events appended to
 * a file as one JSON object a line, and a failed write that is reported in the log. Each test
 * works in its own TempFolder.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace engine::platform {
namespace {

TEST(AnalyticsTest, DependencyCheckCompletesOnAWorkerThreadWithItsResult) {
    TempFolder dir;
    LocalAnalytics analytics(dir.Path() / LocalAnalytics::kFileName);
    for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        analytics.SetCheckResult(status);
        std::promise<std::pair<DependencyStatus, std::thread::id>> result;
        // The promise carries the result back across threads. get() blocks until the callback has
        // set it, so the captured reference is still valid when the callback writes.
        analytics.CheckDependencies([&result](DependencyStatus s) { result.set_value({s, std::this_thread::get_id()}); });
        auto [got, thread] = result.get_future().get();
        EXPECT_EQ(got, status);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST(AnalyticsTest, EventsAreJsonLinesWithParametersInOrder) {
    TempFolder dir;
    // The test does not create "sub", so the logger has to make the folder itself.
    auto file = dir.Path() / "sub" / LocalAnalytics::kFileName;
    {
        // The scope destroys the logger before the file is read, so the check does not depend on
        // when it flushes.
        LocalAnalytics analytics(file);
        analytics.LogEvent("app_screen", {{"Screen", "Splash"}});
        analytics.LogEvent("AdStarted", {{"AdTypeID", "Reward"}, {"Skippable", "1"}, {"TestGroup", "-1"}});
        analytics.LogEvent("quote\"d", {});
    }
    auto text = ReadFile(file);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "{\"event\":\"app_screen\",\"parameters\":{\"Screen\":\"Splash\"}}\n"
              "{\"event\":\"AdStarted\",\"parameters\":{\"AdTypeID\":\"Reward\",\"Skippable\":\"1\",\"TestGroup\":\"-1\"}}\n"
              "{\"event\":\"quote\\\"d\",\"parameters\":{}}\n");
}

TEST(AnalyticsTest, AnUnwritableFileIsLoggedNotThrown) {
    Log::SetEcho(false);
    TempFolder dir;
    LocalAnalytics analytics(dir.Path());   // a folder, not a file
    // Has to exist before the event is logged, or the message would be missed.
    LogCapture log;
    analytics.LogEvent("app_pause", {{"Screen", "Landing"}});
    EXPECT_TRUE(log.Contains("could not append"));
}

} // namespace
} // namespace engine::platform

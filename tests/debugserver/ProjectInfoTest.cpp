/*
 * Checks the project information, the time format, the console's link to the engine log and the
 * files the game ships. The route tests use the running server from the fixture. The shipped page
 * tests start no server: they read the asset folder and search its files as text for route names
 * and for the server's type name.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DebugServerFixture.h"
#include "debugserver/ProjectInfo.h"
#include "engine/core/Files.h"

namespace debugservertest {
namespace {

using Brackenfold::DebugServer::FormatTimeSpan;

// The fraction has seven digits and is left out when it is zero, and so are the days. In the last
// case 86400 seconds are one day, and 3661.25 are one hour, one minute and 1.25 seconds.
TEST(TimeAlive, HoursMinutesSecondsWithDaysAndFractionOnlyWhenThere) {
    EXPECT_EQ(FormatTimeSpan(0), "00:00:00");
    EXPECT_EQ(FormatTimeSpan(1.5), "00:00:01.5000000");
    EXPECT_EQ(FormatTimeSpan(3600 + 2 * 60 + 3), "01:02:03");
    EXPECT_EQ(FormatTimeSpan(86400 + 3661.25), "1.01:01:01.2500000");
}

TEST_F(DebugServerTest, ProjectInfoFieldsInOrder) {
    // Parsed with the ordered variant so that the order in the text can be compared.
    const auto info = nlohmann::ordered_json::parse(Get("/project/info").body);
    std::vector<std::string> keys;
    for (auto it = info.begin(); it != info.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"Title", "Version", "BuildNumber", "ScreenWidth", "ScreenHeight", "DPI",
                                              "graphicsMemory", "maxTextureSize", "systemMemorySize",
                                              "currentLanguage", "deviceLanguage"}));
    // Sizes are strings with their unit, not numbers.
    EXPECT_EQ(info["ScreenWidth"], "1920px");
    EXPECT_EQ(info["ScreenHeight"], "1080px");
}

// Engine log lines reach the console while the server's object is enabled, and only then.
TEST_F(DebugServerTest, EngineLogReachesTheConsoleWhileEnabled) {
    engine::Log::Warning("first");
    // Disabling the component is enough to stop the log lines; the object stays active.
    server->set_enabled(false);
    engine::Log::Info("second");
    const std::string out = Brackenfold::DebugServer::Console::Output();
    EXPECT_NE(out.find("<span class='Warning'>first"), std::string::npos) << out;
    EXPECT_EQ(out.find("second"), std::string::npos);
}

// The shipped page asks for the routes by their own spelling.
TEST(ShippedDebugPage, UsesTheServersRoutes) {
    const std::filesystem::path folder = std::filesystem::path(GAME_ASSETS_DIR) / "StreamingAssets" / "DebugServer";
    ASSERT_TRUE(engine::ReadFile(folder / "index.html").has_value());
    // A missing script becomes an empty text, so each route is then reported as not found.
    const std::string script = engine::ReadFile(folder / "app.js").value_or("");
    for (const char* route : {"console/out", "console/run?command=", "console/commandHistory?index=",
                              "console/complete?command=", "project/info", "project/tick", "heirarchy/out",
                              "debugButtons/getFunctions", "debugButtons/callFunction?command="})
        EXPECT_NE(script.find(route), std::string::npos) << route;
}

// Only a developer's build starts the server: no shipped scene or template holds it.
TEST(ShippedDebugPage, NoShippedSceneHoldsTheServer) {
    const std::filesystem::path assets(GAME_ASSETS_DIR);
    for (const char* folder : {"scenes", "Resources"}) {
        // A folder that does not exist holds no scene and is passed over.
        if (!std::filesystem::exists(assets / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string text = engine::ReadFile(entry.path()).value_or("");
            // Searches the raw text, so the type name is found at any depth of the file.
            EXPECT_EQ(text.find("Brackenfold::DebugServer::DebugServer"), std::string::npos) << entry.path();
        }
    }
}

} // namespace
} // namespace debugservertest

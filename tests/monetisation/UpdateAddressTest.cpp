/*
 * Checks which addresses a monetisation manager hands out for its update, and that one update
 * check gives one answer. The table test runs its body once for each address case, setting both
 * pairs by hand so that a mixed-up choice shows in the text. The defaults test reads a manager
 * nobody has configured. The routine test builds a manager on a game object in a live world, gives
 * it fakes for clock, adverts and analytics, and then steps frames to let the time-out's moment
 * pass.
 */
#include "MonetisationFixture.h"
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"

namespace mmtest {
namespace {

struct AddressCase {
    bool debug;
    const char* database;
    const char* config;
    const char* version;
    const char* logLine;
};
// GoogleTest finds this through the argument's namespace, so it must stay beside AddressCase;
// failures then show these words in place of raw bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << (c.debug ? "debug addresses" : "live addresses"); }

class UpdateAddressTest : public MonetisationTest, public ::testing::WithParamInterface<AddressCase> {};

// Addresses of the switched-off update: the debug switch picks the pair, the group address
// takes the file's path, and only the configuration address logs.
TEST_P(UpdateAddressTest, TheSwitchPicksItsPair) {
    const AddressCase& c = GetParam();
    engine::LogCapture log;
    Make();
    manager->UseDebugURLS = c.debug;
    manager->DebugDatabaseURL = "debug-db";
    manager->LiveDatabaseURL = "live-db";
    manager->DebugGroupURL = "debug-groups/";
    manager->LiveGroupURL = "live-groups/";
    EXPECT_EQ(manager->DataBaseURL(), c.database);
    EXPECT_EQ(manager->VersionURL(), c.version);
    // Asked after the first two addresses and before the third: a log line from either of those
    // would fail here.
    EXPECT_FALSE(log.Contains("Config URL"));
    EXPECT_EQ(manager->ConfigURL(), c.config);
    EXPECT_TRUE(log.Contains(c.logLine));
}

INSTANTIATE_TEST_SUITE_P(Table, UpdateAddressTest,
                         ::testing::Values(AddressCase{true, "debug-db", "debug-groups/[X]/config.json",
                                                       "debug-groups/[X]/version.json", "Config URL True"},
                                           AddressCase{false, "live-db", "live-groups/[X]/config.json",
                                                       "live-groups/[X]/version.json", "Config URL False"}));

TEST(UpdateAddressDefaults, TheShippedAddressesAreTheSameInBothPairsAndNeverResolve) {
    mm::MonetisationManager manager;
    EXPECT_TRUE(manager.UseDebugURLS);
    EXPECT_EQ(manager.AppID, 0);
    EXPECT_EQ(manager.DebugDatabaseURL, manager.LiveDatabaseURL);
    EXPECT_EQ(manager.DebugGroupURL, manager.LiveGroupURL);
    EXPECT_TRUE(manager.DebugDatabaseURL.ends_with("/clients/Orvex/testtool/php/bftt_assigngroup.php"));
    EXPECT_TRUE(manager.DebugGroupURL.ends_with("/clients/orvex/monetisation/groups/"));
    // The debug pair is enough here, since the live pair was compared equal to it above. The
    // .invalid top-level domain is reserved and has no hosts.
    for (const std::string& address : {manager.DebugDatabaseURL, manager.DebugGroupURL})
        EXPECT_NE(address.find(".invalid/"), std::string::npos) << address;
}

// A live manager runs the download and its time-out as routines: the download answers at once
// and stops the time-out, so nothing answers again when the time-out's 50 s have gone by.
class UpdateRoutineTest : public testsupport::EngineTest {};

TEST_F(UpdateRoutineTest, TheDownloadAnswersOnceAndItsTimeOutNeverFires) {
    auto* manager = engine::GameObject::Create("MonetisationManager")->AddComponent<mm::MonetisationManager>();
    auto clock = std::make_shared<FakeClock>();
    manager->SetClock(clock);
    manager->SetAdvertDispatch(std::make_shared<FakeDispatch>());
    manager->SetAnalytics(std::make_shared<FakeAnalytics>());
    manager->SetDefaultConfigLoader([]() -> std::optional<std::string> { return std::string(R"({"Triggers":[]})"); });
    manager->Init("google", nullptr);
    ASSERT_TRUE(manager->IsReady());

    clock->Advance(100000);
    int answers = 0;
    manager->CheckFilesForUpdate([&] { ++answers; });
    // Nothing steps between the call and this check, so the answer must come inside
    // CheckFilesForUpdate itself.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(manager->CurrentState(), mm::MonetisationManager::State::Ready);
    // 3300 frames of 1/60 s make 55 s, five more than the time-out.
    Step(60 * 55);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(manager->CurrentState(), mm::MonetisationManager::State::Ready);
}

} // namespace
} // namespace mmtest

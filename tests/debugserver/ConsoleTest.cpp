/*
 * Checks the debug console: running commands, completing typed words, recalling history and
 * turning log messages into HTML. Commands come from methods marked in the reflection data of the
 * probe component, and they are registered before each test. The console is a shared instance, so
 * its output is cleared as well, and the tests compare that output as text. Commands marked for
 * the main thread wait for Update, while log messages may arrive from several threads at once.
 */
#include <regex>
#include <thread>

#include "DebugServerFixture.h"
#include "debugserver/Console.h"

namespace debugservertest {
namespace {

using Brackenfold::DebugServer::CommandAttribute;
using Brackenfold::DebugServer::Console;

class ConsoleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The probe's type must be registered first, because the next call builds the commands
        // from the marked methods it finds.
        RegisterProbe();
        Console::Instance().RegisterAttributes();
        Console::Clear();
    }
};

TEST_F(ConsoleTest, HelpEchoesThenListsTheCommandsSorted) {
    // The echo keeps the typed capitals although the lookup ignores them. Probe methods without a
    // command marker, such as Secret and Ping, must not be listed.
    Console::Run("HELP");
    EXPECT_EQ(Console::Output(),
              "> HELP\n<span class='Help'>Commands:\nclear : clears console output\nhelp : prints commands\n"
              "later : next frame\nspawn thing : adds a thing</span>");
}

TEST_F(ConsoleTest, UnknownWordsAreNotFound) {
    Console::Run("foo bar");
    // An empty line leaves no echo and no error, so the output still ends with the reply to the
    // first command.
    Console::Run("");
    EXPECT_EQ(Console::Output(), "> foo bar\ncommand not found");
}

TEST_F(ConsoleTest, MarkedMethodsRunWithTheirArgumentsAndMainThreadOnesWaitForUpdate) {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<DebugProbe>();
    // Two words name the command and the rest are arguments; quotes keep "two words" together as
    // one.
    Console::Run("Spawn THING one \"two words\"");
    ASSERT_EQ(probe->spawned.size(), 1u);
    EXPECT_EQ(probe->spawned[0], (std::vector<std::string>{"one", "two words"}));
    Console::Run("later");
    EXPECT_EQ(probe->later, 0);
    Console::Update();
    EXPECT_EQ(probe->later, 1);
}

TEST_F(ConsoleTest, MarkedMethodWithoutAnObjectSaysSo) {
    Console::Run("spawn thing");
    EXPECT_NE(Console::Output().find("no DebugProbe in the loaded scenes for Spawn"), std::string::npos);
}

TEST_F(ConsoleTest, BadMarkersAreSkippedWithTheirErrors) {
    // Registers the type again with two unusable markers: a method that takes an int, which a
    // console command cannot supply, and a command with an empty name.
    engine::reflect::Type<DebugProbe>("DebugProbe")
        .Base<engine::Behaviour>()
        .Method("Wrong", &DebugProbe::Wrong).Attribute(CommandAttribute::Marker("wrong", "takes an int"))
        .Method("Ping", &DebugProbe::Ping).Attribute(CommandAttribute::Marker("", "no name"));
    Console::Instance().RegisterAttributes();
    EXPECT_TRUE(log->Contains("Method DebugProbe.Wrong takes the wrong arguments for a console command."));
    EXPECT_TRUE(log->Contains("Method DebugProbe.Ping needs a valid command name."));
    Console::Run("wrong");
    EXPECT_NE(Console::Output().find("command not found"), std::string::npos);
    EXPECT_FALSE(Console::RegisterCommand("", "nothing", {}, false));
    EXPECT_TRUE(log->Contains("Command String cannot be empty"));
}

struct CompleteCase {
    const char* typed;
    const char* completed;
    const char* logged;  // the whole output afterwards
};

// A unique start is completed with a trailing space, and several candidates are listed instead.
// "spawn" is complete but has a word below it, so it gains a space and that word is shown.
// Completion respects case, unlike running a command, so "HE" stays as it is; an unknown first
// word followed by more text gives an empty result.
const CompleteCase kCompletions[] = {
    {"he", "help ", ""},
    {"help", "help", ""},
    {"", "", "> \nclear\nhelp\nlater\nspawn"},
    {"spawn ", "spawn thing ", ""},
    {"spawn", "spawn ", "> spawn\nspawn thing"},
    {"x", "x", ""},
    {"HE", "HE", ""},
    {"nope more", "", ""},
};

class Completion : public ConsoleTest, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(Completion, CompletesFromTheTree) {
    EXPECT_EQ(Console::Complete(GetParam().typed), GetParam().completed);
    EXPECT_EQ(Console::Output(), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Console, Completion, ::testing::ValuesIn(kCompletions));

TEST_F(ConsoleTest, HistoryIsNewestFirst) {
    Console::Run("clear");
    Console::Run("help");
    EXPECT_EQ(Console::PreviousCommand(0), "help");
    EXPECT_EQ(Console::PreviousCommand(1), "clear");
    // Positions past the oldest entry or below zero give no value.
    EXPECT_EQ(Console::PreviousCommand(1000000), std::nullopt);
    EXPECT_EQ(Console::PreviousCommand(-1), std::nullopt);
}

TEST_F(ConsoleTest, LogMessagesBecomeHtmlEntries) {
    Console::LogCallback("plain <b>", "", engine::LogLevel::Info);
    Console::LogCallback("careful", "at one\nat two", engine::LogLevel::Warning);
    const std::string out = Console::Output();
    // The clock is not fixed, so the pattern accepts a time of the form [hh:mm].
    const std::string time = "\\[[0-2][0-9]:[0-5][0-9]\\] ";
    // The whole output must match: markup in a message is escaped, and line breaks in a stack
    // trace become br tags.
    EXPECT_TRUE(std::regex_match(out, std::regex(time + "plain &lt;b&gt;<br/>\n" + time +
                                                 "<span class='Warning'>careful\n"
                                                 "<p class='small'>at one<br>at two</p> </span><br/>")))
        << out;
}

TEST_F(ConsoleTest, LoggingFromManyThreadsKeepsEveryEntry) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) Console::LogCallback("worker", "", engine::LogLevel::Info);
        });
    // Reads while the workers write, so that both sides compete for the same output.
    for (int i = 0; i < 50; ++i) (void)Console::Output();
    for (auto& t : threads) t.join();
    const std::string out = Console::Output();
    int count = 0;
    for (std::size_t at = out.find("worker"); at != std::string::npos; at = out.find("worker", at + 1)) ++count;
    // Four threads with 200 messages make 800; a lost or trimmed entry would lower the count.
    EXPECT_EQ(count, 800);
}

} // namespace
} // namespace debugservertest

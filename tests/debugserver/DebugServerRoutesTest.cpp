/*
 * Checks what each route of the debug server answers and what it changes. Most tests send a
 * request through the fixture's running server and compare status, body and headers, with a
 * DebugProbe component in the scene to receive commands and button calls. The console is filled
 * directly before the requests that read it. Button calls depend on order: a method can be called
 * only after the function list has been asked for. Two tables drive the route and return value
 * tests, and the remaining tests cover single effects, the JSON records, unmatched paths and a
 * port already in use.
 */
#include <nlohmann/json.hpp>

#include "debugserver/Console.h"
#include "DebugServerFixture.h"

namespace debugservertest {
namespace {

using Brackenfold::DebugServer::Console;

// One route and its expected answer. With post set, contentType and bodyHas are not looked at,
// because that branch checks for an empty body and returns.
struct RouteCase {
    const char* name;
    const char* path;
    const char* contentType;  // "" when the answer has no body
    const char* bodyHas;      // a fragment of the GET body
    bool post = false;        // a command that changes the game: POST only
};

// Some rows rely on what the test does first: "marker line" and "spawn thing" are put into the
// console and its history, and the function list shows the probe's methods. ProjectInfoAnyCase
// expects paths to match without regard to case.
const RouteCase kRoutes[] = {
    {"ConsoleOut", "/console/out", "text/plain", "marker line"},
    {"ConsoleRun", "/console/run?command=later", "", "", true},
    {"History", "/console/commandHistory?index=0", "text/plain", "spawn thing"},
    {"Complete", "/console/complete?command=he", "text/plain", "help "},
    {"ProjectInfo", "/project/info", "text/plain", "{\"Title\":"},
    {"ProjectInfoAnyCase", "/PROJECT/INFO", "text/plain", "\"BuildNumber\":\"0\""},
    {"Tick", "/project/tick", "text/plain", "{\"TimeAlive\":"},
    {"Heirarchy", "/heirarchy/out", "text/plain", "\"sceneGraph\":"},
    {"GetFunctions", "/debugButtons/getFunctions", "text/plain", "Ping[]\nSetLevel[Int32]\n"},
    {"CallFunction", "/debugButtons/callFunction?command=Ping", "", "", true},
    {"RootIsIndex", "/", "text/html", "<html>index</html>"},
    {"StaticFile", "/app.css", "text/css", "body{}"},
    {"Download", "/download/app.css", "application/octet-stream", "body{}"},
};

class Routes : public DebugServerTest, public ::testing::WithParamInterface<RouteCase> {};

// Each route answers GET with its body and HEAD with the same status and type and no body;
// a command answers POST, and GET or HEAD on it finds no route.
TEST_P(Routes, AnswerGetAndHead) {
    const RouteCase& c = GetParam();
    engine::GameObject::Create("Probe")->AddComponent<DebugProbe>();
    // Makes this the newest history entry, which the History row reads back at index 0.
    Console::Run("spawn thing");
    Console::Log("marker line");
    // Both reading methods must miss before the POST is tried, so a link or an image tag in a page
    // cannot trigger a command.
    if (c.post) {
        EXPECT_EQ(Send("GET", c.path).status, 404);
        EXPECT_EQ(Send("HEAD", c.path).status, 404);
        Reply r = Send("POST", c.path);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, "");
        return;
    }
    for (const char* method : {"GET", "HEAD"}) {
        // Adds the method to a failure message, since both passes run the same checks.
        SCOPED_TRACE(method);
        Reply r = Send(method, c.path);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.status, 200);
        if (std::string(method) == "HEAD") {
            EXPECT_EQ(r.body, "");
        } else {
            EXPECT_NE(r.body.find(c.bodyHas), std::string::npos) << r.body;
            // Searching for an empty fragment succeeds in any body, so an empty expectation needs
            // this comparison of its own.
            if (*c.bodyHas == 0) {
                EXPECT_EQ(r.body, "");
            }
        }
        if (*c.contentType) {
            EXPECT_EQ(r.Header("Content-Type"), c.contentType);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DebugServer, Routes, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

// The same file is fetched with and without the /download prefix; only the prefixed path may carry
// the attachment header, and the name in it has no folder.
TEST_F(DebugServerTest, DownloadNamesTheFileAsAnAttachment) {
    Reply r = Get("/download/app.css");
    EXPECT_EQ(r.Header("Content-disposition"), "attachment; filename=app.css");
    EXPECT_EQ(Get("/app.css").Header("Content-disposition"), "");
}

TEST_F(DebugServerTest, RoutesHaveTheirEffects) {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<DebugProbe>();
    EXPECT_EQ(Post("/debugButtons/callFunction?command=Ping").status, 200);
    EXPECT_EQ(probe->pings, 0) << "nothing is listed before the list is asked for";
    // Asking for the list is what makes Ping and SetLevel callable; the identical call above left
    // pings at 0.
    Get("/debugButtons/getFunctions");
    Post("/debugButtons/callFunction?command=Ping");
    // %2C decodes to a comma, which parts the method name from its argument: "SetLevel,7" calls
    // SetLevel with the number 7.
    Post("/debugButtons/callFunction?command=SetLevel%2C7");
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(probe->level, 7);
    // Encoded twice by the page; decoded once by the listener, once by the route.
    Post("/console/run?command=spawn%2520thing%2520a%2520%2522b%2520c%2522");
    ASSERT_EQ(probe->spawned.size(), 1u);
    // The first decoding gives spawn%20thing%20a%20%22b%20c%22, the second gives spawn thing a "b
    // c". The command name takes two words, and the quotes join b and c into one argument and are
    // then dropped.
    EXPECT_EQ(probe->spawned[0], (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(Get("/console/commandHistory?index=0").body, "spawn thing a \"b c\"");
    // An index far past the end gives an empty body instead of an entry.
    EXPECT_EQ(Get("/console/commandHistory?index=1000000").body, "");
}

TEST_F(DebugServerTest, TickAndHeirarchyGiveTheSameRecord) {
    Step(30);
    Reply tick = Get("/project/tick");
    Reply tree = Get("/heirarchy/out");
    auto a = nlohmann::json::parse(tick.body), b = nlohmann::json::parse(tree.body);
    // Only the scene is compared, since the time and frame figures may differ between two
    // requests.
    EXPECT_EQ(a["sceneGraph"], b["sceneGraph"]);
    // The ordered variant keeps the keys as they stand in the text; plain nlohmann::json would
    // sort them and hide a changed order.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(tick.body);
    std::vector<std::string> keys;
    for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"TimeAlive", "averageFPS", "minFPS", "maxFPS", "ramReserved",
                                              "ramAllocated", "ramMono", "decibels", "sceneGraph"}));
    // The prefix holds for any time below ten seconds, so the check does not depend on the exact
    // run time.
    EXPECT_TRUE(a["TimeAlive"].get<std::string>().rfind("00:00:0", 0) == 0) << a["TimeAlive"];
}

TEST_F(DebugServerTest, UnmatchedMethodOrPathGetsAnEmptyNotFound) {
    Reply post = Send("POST", "/console/out");
    EXPECT_EQ(post.status, 404);
    EXPECT_EQ(post.body, "");
    Reply missing = Get("/nothing.html");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "");
}

TEST_F(DebugServerTest, BindsToLoopbackAndLogsItsAddress) {
    EXPECT_TRUE(log->Contains("Local IP: 127.0.0.1:" + std::to_string(server->ListeningPort())));
}

TEST_F(DebugServerTest, PortInUseIsLoggedAndServesNothing) {
    auto* second = engine::GameObject::Create("Second")->AddComponent<Brackenfold::DebugServer::DebugServer>();
    // Takes the port the fixture's server holds, so the second Setup cannot bind. It must log that
    // and stay not listening.
    second->Port = server->ListeningPort();
    second->Setup();
    EXPECT_FALSE(second->IsListening());
    EXPECT_TRUE(log->Contains("DebugServer: could not listen on 127.0.0.1:" + std::to_string(server->ListeningPort())));
}

struct CallCase {
    const char* command;  // as the page sends it, encoded once more
    const char* body;     // the method's return value as text; "" for a method without one
};

// Joins the fixture with the running server to a table of calls.
class CallResults : public DebugServerTest, public ::testing::WithParamInterface<CallCase> {};

// A developer button answers with the text form of what its method returns.
TEST_P(CallResults, WriteTheReturnValueAsText) {
    engine::GameObject::Create("Probe")->AddComponent<DebugProbe>();
    // Needed before the call, as the server only calls methods it has listed.
    Get("/debugButtons/getFunctions");
    const Reply r = Post(std::string("/debugButtons/callFunction?command=") + GetParam().command);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, GetParam().body);
    // A method without a return value gives no text, so the content type is checked only when
    // there is some.
    if (*GetParam().body) {
        EXPECT_EQ(r.Header("Content-Type"), "text/plain");
    }
}

// The rows cover an integer, a string, a bool written as True, a fraction and two methods that
// return nothing. "Ratio,4" gives 0.25, so the argument reaches the method as a number.
INSTANTIATE_TEST_SUITE_P(DebugButtons, CallResults,
                         ::testing::Values(CallCase{"Score", "1250"}, CallCase{"Echo%2Chello", "echo hello"},
                                           CallCase{"Ready", "True"}, CallCase{"Ratio%2C4", "0.25"},
                                           CallCase{"Ping", ""}, CallCase{"SetLevel%2C3", ""}));

} // namespace
} // namespace debugservertest

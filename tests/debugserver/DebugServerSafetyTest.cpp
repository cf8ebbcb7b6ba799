/*
 * Checks that the debug server keeps to its folder and its marked commands, and how its request
 * queue follows the object's life. The file tests lay out files and symbolic links around the
 * served folder and ask for them by many spellings of a path. The queue tests send requests in the
 * background, wait until they are queued and then step the world by hand, which shows what one
 * frame answers. The last tests destroy or pause the server and look at what becomes of its
 * listening and its waiting requests.
 */
#include <filesystem>
#include <fstream>

#include "DebugServerFixture.h"

namespace debugservertest {
namespace {

namespace fs = std::filesystem;

// A refused path and a file that is not there both answer 404, so the client sees no difference.
// refusalLogged tells them apart by the server's log.
struct FileCase {
    const char* name;
    const char* path;
    int status;
    bool refusalLogged;
};

// secret.html lies beside the served folder; inside.html links within it, outside.html out of it.
const FileCase kFiles[] = {
    {"Served", "/sub/page.html", 200, false},
    {"LinkInside", "/inside.html", 200, false},
    {"ParentSegment", "/../secret.html", 404, true},
    {"EncodedParent", "/%2e%2e/secret.html", 404, true},
    {"DeepParent", "/sub/../../secret.html", 404, true},
    {"ParentInsideIsStillRefused", "/sub/../index.html", 404, true},
    {"DownloadParent", "/download/../secret.html", 404, true},
    {"Absolute", "//etc/hostname.html", 404, true},
    {"Backslash", "/sub/..%5c..%5csecret.html", 404, true},
    {"LinkOutside", "/outside.html", 404, true},
    {"Missing", "/none.html", 404, false},
    {"NotInTable", "/secret.txt", 404, false},
};

// Adds to the fixture's web folder the files and links that the table asks for.
class StaticFiles : public DebugServerTest, public ::testing::WithParamInterface<FileCase> {
protected:
    void SetUp() override {
        // Must come first, since it sets up the web folder used below.
        DebugServerTest::SetUp();
        std::ofstream(web.parent_path() / "secret.html") << "secret";
        // Lies inside the folder, so its 404 comes from its file type and not from its place; no
        // refusal is logged for it.
        std::ofstream(web / "secret.txt") << "text";
        WriteWeb("sub/page.html", "page");
        // Both links sit in the served folder and differ only in their targets. The check
        // therefore has to follow a link to its end, not just look at the requested path.
        fs::create_symlink(web / "sub" / "page.html", web / "inside.html");
        fs::create_symlink(web.parent_path() / "secret.html", web / "outside.html");
    }
};

TEST_P(StaticFiles, ServeOnlyWhatLiesInTheFolder) {
    const FileCase& c = GetParam();
    Reply r = Get(c.path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body.find("secret"), std::string::npos);
    if (c.status == 200) {
        EXPECT_EQ(r.body, "page");
    }
    // Compared for equality, so a served or merely missing file must also leave no refusal in the
    // log.
    EXPECT_EQ(log->Contains("DebugServer: refused the file path"), c.refusalLogged);
}

INSTANTIATE_TEST_SUITE_P(DebugServer, StaticFiles, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The method matters: the command routes exist for POST only, so a GET there would end in 404
// before the bad argument was looked at.
struct BadCase {
    const char* name;
    const char* path;
    const char* method = "GET";
};

// "1x" guards against a number parser that stops at the first wrong character and accepts the 1.
const BadCase kBad[] = {
    {"HistoryIndexNotANumber", "/console/commandHistory?index=abc"},
    {"HistoryIndexTrailingText", "/console/commandHistory?index=1x"},
    {"RunWithoutCommand", "/console/run", "POST"},
    {"CallWithoutCommand", "/debugButtons/callFunction", "POST"},
    {"CallArgumentOfWrongType", "/debugButtons/callFunction?command=SetLevel%2Cabc", "POST"},
};

class BadRequests : public DebugServerTest, public ::testing::WithParamInterface<BadCase> {};

// A malformed request is answered 400 with a log line; the server goes on answering.
TEST_P(BadRequests, AnswerBadRequestAndLog) {
    engine::GameObject::Create("Probe")->AddComponent<DebugProbe>();
    // Lists SetLevel first, so that the row with the argument abc fails on its type and not on an
    // unknown method.
    Get("/debugButtons/getFunctions");
    Reply r = Send(GetParam().method, GetParam().path);
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body, "");
    EXPECT_TRUE(log->Contains("DebugServer: bad request"));
    // A further request must still succeed, which shows that the bad one did not end the handling.
    EXPECT_EQ(Get("/project/info").status, 200);
}

INSTANTIATE_TEST_SUITE_P(DebugServer, BadRequests, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugServerTest, ConsoleRunsOnlyMarkedMethods) {
    // The three posts are one valid command and two spellings of one that must not run. The
    // refused text is still echoed in the output, followed by "command not found".
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<DebugProbe>();
    Post("/console/run?command=spawn%2520thing%2520x");
    Post("/console/run?command=secret");
    Post("/console/run?command=Secret");
    ASSERT_EQ(probe->spawned.size(), 1u);
    EXPECT_EQ(probe->spawned[0], std::vector<std::string>{"x"});
    EXPECT_EQ(probe->secrets, 0);
    EXPECT_NE(Brackenfold::DebugServer::Console::Output().find("> secret\ncommand not found"), std::string::npos);
}

TEST_F(DebugServerTest, CommandTextIsEscapedInTheOutput) {
    // %253C becomes %3C and then <, so the console receives <img src=x>. Its output holds markup
    // such as the spans around log lines, so command text has to be escaped before it is added.
    Post("/console/run?command=%253Cimg%2520src%253Dx%253E");
    const std::string out = Brackenfold::DebugServer::Console::Output();
    EXPECT_EQ(out.find("<img"), std::string::npos);
    EXPECT_NE(out.find("> &lt;img src=x&gt;"), std::string::npos) << out;
}

// Two main-thread requests queued together are answered in two frames, first come first.
TEST_F(DebugServerTest, OneQueuedRequestPerFrame) {
    auto first = SendAsync("GET", "/console/commandHistory?index=0");
    // Waiting for the first request to be queued before sending the second fixes their order,
    // which the background sending alone would not.
    WaitQueued(1);
    auto second = SendAsync("POST", "/console/run?command=help");
    WaitQueued(2);
    // Run after the first request was queued, yet that request must answer "clear". This shows
    // that the history is read in the frame that handles the request, not when it arrives.
    Brackenfold::DebugServer::Console::Run("clear");
    Step();
    EXPECT_EQ(server->QueuedRequestCount(), 1u);
    EXPECT_EQ(first.get().body, "clear");
    Step();
    EXPECT_EQ(server->QueuedRequestCount(), 0u);
    EXPECT_EQ(second.get().status, 200);
}

// The main-thread handling ends with the object's deactivation and starts again with it.
TEST_F(DebugServerTest, SwitchedOffAndOnItGoesOnAnsweringOnePerFrame) {
    server->gameObject().SetActive(false);
    server->gameObject().SetActive(true);
    auto first = SendAsync("GET", "/project/info");
    WaitQueued(1);
    auto second = SendAsync("GET", "/project/tick");
    WaitQueued(2);
    Step();
    // One request must be left after one Step. If switching off and on had left a second handler
    // running, both would be gone here.
    EXPECT_EQ(server->QueuedRequestCount(), 1u);
    EXPECT_EQ(first.get().status, 200);
    Step();
    EXPECT_EQ(server->QueuedRequestCount(), 0u);
    EXPECT_EQ(second.get().status, 200);
}

TEST_F(DebugServerTest, TeardownAnswersWaitingRequests) {
    auto waiting = SendAsync("GET", "/project/info");
    WaitQueued(1);
    // No Step runs after the request is queued, so only the teardown can answer it. From here on
    // server points to a destroyed component and must not be used.
    engine::GameObject::DestroyImmediate(&server->gameObject());
    Reply r = waiting.get();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 503);
}

TEST_F(DebugServerTest, PauseStopsListeningAndResumeListensAgain) {
    // Pausing closes the listener and resuming opens it again; the request at the end shows that
    // it also answers, not only that it listens.
    world->SendApplicationPause(true);
    EXPECT_FALSE(server->IsListening());
    world->SendApplicationPause(false);
    ASSERT_TRUE(server->IsListening());
    EXPECT_EQ(Get("/project/info").status, 200);
}

} // namespace
} // namespace debugservertest

// The server against other sites' pages (DNS rebinding, cross-site requests) and slow clients.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "DebugServerFixture.h"

namespace debugservertest {
namespace {

using Brackenfold::DebugServer::Console;

// One row of the table below: the request to send and the status it must get. The two kinds of
// refusal differ: 403 is a page or host that may not ask at all, 404 is a command asked for by
// GET, which has no such route.
struct GuardCase {
    const char* name;
    const char* method;
    const char* path;
    httplib::Headers headers;
    int status;
};

const GuardCase kGuards[] = {
    {"ForeignHostReadsNoConsole", "GET", "/console/out", {{"Host", "evil.example:55055"}}, 403},
    {"ForeignHostGetsNoPage", "GET", "/index.html", {{"Host", "evil.example"}}, 403},
    {"LookalikeHost", "GET", "/console/out", {{"Host", "127.0.0.1.evil.example"}}, 403},
    {"ForeignOriginRunsNothing", "POST", "/console/run?command=clear", {{"Origin", "http://evil.example"}}, 403},
    {"ForeignOriginReadsNoConsole", "GET", "/console/out", {{"Origin", "http://evil.example"}}, 403},
    {"NullOrigin", "GET", "/console/out", {{"Origin", "null"}}, 403},
    {"GetOnACommand", "GET", "/console/run?command=clear", {}, 404},
    {"GetOnADeveloperButton", "GET", "/debugButtons/callFunction?command=Ping", {}, 404},
    {"LocalhostName", "GET", "/console/out", {{"Host", "localhost:55055"}}, 200},
    {"LoopbackV6", "GET", "/console/out", {{"Host", "[::1]:55055"}}, 200},
    {"OwnOrigin", "POST", "/console/run?command=help", {{"Host", "localhost:9"}, {"Origin", "http://localhost:9"}}, 200},
};

class Guards : public DebugServerTest, public ::testing::WithParamInterface<GuardCase> {};

// Refused requests change nothing: the console keeps its line.
TEST_P(Guards, OnlyLoopbackPagesAreServed) {
    const GuardCase& c = GetParam();
    // Logged before the request, so that a clear command which got through would remove it and
    // fail the last check.
    Console::Log("kept line");
    Reply r = Send(c.method, c.path, c.headers);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, c.status);
    // Only a 403 must have an empty body and leave the refusal in the log; the 404 and 200 rows
    // are judged by status and by the kept line.
    if (c.status == 403) {
        EXPECT_EQ(r.body, "");
        EXPECT_TRUE(log->Contains("DebugServer: refused"));
    }
    EXPECT_NE(Console::Output().find("kept line"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DebugServer, Guards, ::testing::ValuesIn(kGuards),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DebugServerHost, LoopbackNames) {
    using Brackenfold::DebugServer::DebugServer;
    for (const char* yes : {"127.0.0.1", "127.0.0.1:55055", "LOCALHOST", "127.1.2.3:80", "[::1]"})
        EXPECT_TRUE(DebugServer::IsLoopbackHost(yes)) << yes;
    for (const char* no : {"", "evil.example", "localhost.evil.example", "127.0.0.1.nip.io", "127.0.0.256",
                           "127.0.0.1:80x", "[::1]x", "0.0.0.0", "192.168.1.2", "[::2]"})
        EXPECT_FALSE(DebugServer::IsLoopbackHost(no)) << no;
}

// Bound beyond loopback, any Host may ask but only with the logged token; pages need none.
TEST_F(DebugServerTest, ElsewhereNeedsTheToken) {
    // The fixture's server is already listening, so it is taken down before the address changes.
    // The token is emptied too, which means the 32 characters checked below were made by this
    // restart.
    server->teardownServer();
    server->BindAddress = "0.0.0.0";
    server->AccessToken.clear();
    server->Setup();
    server->OnEnable();   // accepting again, as when its object comes back
    ASSERT_TRUE(server->IsListening());
    const std::string token = server->AccessToken;
    ASSERT_EQ(token.size(), 32u);
    EXPECT_TRUE(log->Contains("requests need the token " + token));
    // A Host outside loopback, the kind refused with 403 in the guard table. Here the token alone
    // decides: missing and wrong give 403, right gives 200, in the query or in the X-Debug-Token
    // header.
    const httplib::Headers device{{"Host", "192.168.1.20:55055"}};
    EXPECT_EQ(Send("GET", "/console/out", device).status, 403);
    EXPECT_EQ(Send("GET", "/console/out?token=wrong", device).status, 403);
    EXPECT_EQ(Send("GET", "/console/out?token=" + token, device).status, 200);
    httplib::Headers withHeader = device;
    withHeader.emplace("X-Debug-Token", token);
    EXPECT_EQ(Send("GET", "/project/info", withHeader).status, 200);
    EXPECT_EQ(Send("GET", "/app.css", device).status, 200);
}

// Clients that open a connection and stall (more of them than the server has workers) are
// dropped after the read time-out; a real request is still answered.
TEST_F(DebugServerTest, SlowClientsDoNotStallTheServer) {
    // The sockets stay open until the timing is done, since closing one earlier would free the
    // worker it occupies.
    std::vector<int> sockets;
    for (int i = 0; i < 48; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(server->ListeningPort()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        // The blank line that ends the headers is left out, so the server keeps waiting for the
        // rest. The write sends one byte less than sizeof to drop the terminating zero.
        const char partial[] = "GET /console/out HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        (void)!::write(fd, partial, sizeof(partial) - 1);
        sockets.push_back(fd);
    }
    const auto start = std::chrono::steady_clock::now();
    Reply r = Get("/project/info");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Closed before the ASSERT below, which would leave the function and keep the sockets open.
    for (int fd : sockets) ::close(fd);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_LT(seconds, 15.0);
}

// Three million bytes are logged to pass the limit. The bound allows one byte per entry on top of
// MAX_OUTPUT_BYTES. History index 0 is the newest command, so MAX_HISTORY is the first index past
// the end and must give no value.
TEST(DebugConsole, OutputAndHistoryStayBounded) {
    // The console is static and shared by the tests in this process, so it is cleared before and
    // after.
    Console::Clear();
    const std::string line(1000, 'x');
    for (int i = 0; i < 3000; ++i) Console::Log(line);
    EXPECT_LE(Console::Output().size(), Console::MAX_OUTPUT_BYTES + Console::MAX_OUTPUT_ENTRIES);
    for (int i = 0; i < 300; ++i) Console::Run("help");
    EXPECT_FALSE(Console::PreviousCommand(static_cast<int>(Console::MAX_HISTORY)).has_value());
    EXPECT_EQ(Console::PreviousCommand(0), "help");
    Console::Clear();
}

} // namespace
} // namespace debugservertest

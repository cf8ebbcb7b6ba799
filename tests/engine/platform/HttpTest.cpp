/*
 * Runs the HTTP client and listener against each other over loopback, with raw sockets where a
 * test needs a peer that breaks the usual pattern. A request started with Get is answered by the
 * listener's handler and its result comes back through the main-thread queue, which GetAndWait
 * drains; Fetch returns its result directly. TearDown frees a handler parked in "/stall" before it
 * stops the listener.
 */
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/HttpListener.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace engine::platform {
namespace {

// A loopback server: "/ok" answers 200, "/missing" 404 with a body, "/stall" holds the
// request until the test ends (so a client time-out is certain, whatever the timing).
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // GetAndWait drains the queue on the test's thread, and its callback checks that it runs
        // on the main one.
        MainThread::MarkCurrentAsMain();
        ASSERT_TRUE(listener.Start({}, [this](const HttpRequestIn& req, HttpResponseOut& res) {
            if (req.path == "/ok") {
                res.body = "hello " + (req.query.count("q") ? req.query.find("q")->second : "");
            } else if (req.path == "/missing") {
                res.status = 404;
                res.body = "not here";
            } else if (req.path == "/stall") {
                std::unique_lock lock(mutex);
                // The predicate covers spurious wake-ups and a release that came before the wait
                // began.
                release.wait(lock, [this] { return released; });
            } else if (req.path.rfind("/echo/", 0) == 0) {
                res.body = req.method + " " + req.path;
            } else if (req.path == "/big") {
                res.body.assign(64 * 1024, 'b');
            } else if (req.path == "/throw") {
                throw std::runtime_error("boom");
            } else {
                res.status = 400;
            }
        }));
    }
    void TearDown() override {
        {
            // The release has to come before Stop: a handler parked in "/stall" cannot return
            // until the flag is set and the waiters are woken.
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
        listener.Stop();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(listener.Port()) + path;
    }

    // Runs the main-thread queue until the callback has come (bounded, never a fixed sleep).
    HttpResult GetAndWait(CurlHttpClient& client, const std::string& url, double timeout) {
        std::optional<HttpResult> result;
        int calls = 0;
        client.Get(url, timeout, [&](const HttpResult& r) {
            result = r;
            ++calls;
            EXPECT_TRUE(MainThread::IsMainThread());
        });
        // At least 20 s in all, well past the 5 s time-out the tests pass, so a request that
        // merely times out still delivers its callback here.
        for (int i = 0; i < 20000 && !result; ++i) {
            MainThread::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A second callback that is already queued would run now and show up in the count.
        MainThread::Drain();
        EXPECT_EQ(calls, 1);
        // Status -1 tells a callback that never came from a time-out, which reports 0.
        return result.value_or(HttpResult{false, -1, "", "no callback"});
    }

    HttpListener listener;
    std::mutex mutex;
    std::condition_variable release;
    // Guarded by mutex, as handlers read it outside the test's thread.
    bool released = false;
};

TEST_F(HttpTest, ListenerIsOnLoopbackByDefault) {
    EXPECT_EQ(listener.Address(), "127.0.0.1");
    EXPECT_TRUE(listener.IsListening());
    EXPECT_GT(listener.Port(), 0);
}

TEST_F(HttpTest, SuccessCarriesStatusAndBody) {
    CurlHttpClient client;
    HttpResult r = GetAndWait(client, Url("/ok?q=there"), 5.0);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello there");
}

TEST_F(HttpTest, ErrorStatusIsAFailureWithItsBody) {
    CurlHttpClient client;
    HttpResult r = GetAndWait(client, Url("/missing"), 5.0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "not here");
    EXPECT_EQ(r.error, "HTTP 404");
}

TEST_F(HttpTest, TimeOutIsAFailure) {
    CurlHttpClient client;
    HttpResult r = GetAndWait(client, Url("/stall"), 0.2);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, "timed out");
}

TEST_F(HttpTest, ListenerHandsOverTheDecodedPath) {
    CurlHttpClient client;
    EXPECT_EQ(GetAndWait(client, Url("/echo/two%20words.html"), 5.0).body, "GET /echo/two words.html");
}

TEST_F(HttpTest, HandlerThatThrowsAnswers500) {
    LogCapture log;
    CurlHttpClient client;
    // The handler's exception must stay inside the listener: the client sees a plain 500, and the
    // text goes to the log.
    HttpResult r = GetAndWait(client, Url("/throw"), 5.0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 500);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(HttpTest, RefusedConnectionAndOtherSchemesFail) {
    CurlHttpClient client;
    // Starting and stopping a listener yields a port that was just free and now has nobody behind
    // it, so the connection is refused without guessing a number.
    HttpListener closed;
    ASSERT_TRUE(closed.Start({}, nullptr));
    std::string deadUrl = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/";
    closed.Stop();
    EXPECT_FALSE(GetAndWait(client, deadUrl, 5.0).ok);
    // libcurl can read file URLs itself, so the client has to refuse the scheme; the empty body
    // shows that no file content came through.
    HttpResult file = GetAndWait(client, "file:///etc/hostname", 5.0);
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.body.empty());
}

// Answers one connection with a body of `bytes` and no declared length, then closes.
std::string ServeUndeclaredBody(std::thread& server, size_t bytes) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which asks the system for a free one; getsockname then reads back the port
    // it chose.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(at);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&at), len) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len) != 0)
        return "";
    // The socket is already listening, so a client may connect before accept runs. The thread
    // closes the socket itself, and the caller has to join it.
    server = std::thread([fd, bytes] {
        int client = ::accept(fd, nullptr, nullptr);
        char request[4096];
        (void)::recv(client, request, sizeof(request), 0);
        // With no Content-Length, the body ends where the connection closes, so the client cannot
        // know the size in advance.
        std::string answer = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(bytes, 'u');
        for (size_t sent = 0; sent < answer.size();) {
            // send may take only part of the data, hence the loop. The client hangs up once its
            // bound is passed, and MSG_NOSIGNAL turns that into an error return instead of a
            // SIGPIPE that would end the process.
            const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(client);
        ::close(fd);
    });
    return "http://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/";
}

// An answer past the bound, declared or not, is a failure and keeps none of the body.
TEST_F(HttpTest, OversizedAnswerIsCutOffAsAFailure) {
    LogCapture log;
    HttpResult declared = CurlHttpClient::Fetch(Url("/big"), 5.0, 16 * 1024);
    std::thread server;
    const std::string url = ServeUndeclaredBody(server, 1 << 20);
    ASSERT_FALSE(url.empty());
    HttpResult streamed = CurlHttpClient::Fetch(url, 5.0, 16 * 1024);
    server.join();
    for (const HttpResult& r : {declared, streamed}) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.body.empty());
        EXPECT_EQ(r.error, "the answer is larger than 16384 bytes");
    }
    // The body is exactly 64 * 1024 bytes, so the bound itself is still allowed.
    EXPECT_TRUE(CurlHttpClient::Fetch(Url("/big"), 5.0, 64 * 1024).ok);
    // A huge address is logged cut short.
    EXPECT_FALSE(CurlHttpClient::Fetch("ftp://" + std::string(3 << 20, 'x'), 1.0).ok);
    EXPECT_TRUE(log.Contains("HTTP GET refused for ftp://xxx"));
    EXPECT_FALSE(log.Contains(std::string(300, 'x')));
}

// Clients that trickle their request a byte at a time, each read inside the read time-out,
// hold every worker; they are dropped once their request has taken the whole bound.
TEST(HttpListenerBounds, TricklingClientsAreDroppedAndOthersServed) {
    Log::SetEcho(false);
    LogCapture log;
    HttpListener server;
    HttpListener::Options options;
    // Four slow clients against two workers: both are held and two more connections wait ahead of
    // the real client, which is served only after slow ones have been dropped.
    options.workers = 2;
    options.readTimeoutMs = 1000;
    // A byte every 300 ms never trips the 1000 ms read time-out, so only this bound on the whole
    // request can end the connection.
    options.headerTimeoutMs = 1500;
    ASSERT_TRUE(server.Start(options, [](const HttpRequestIn&, HttpResponseOut& res) { res.body = "served"; }));
    std::vector<int> tricklers;
    for (int i = 0; i < 4; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<uint16_t>(server.Port()));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at)), 0);
        tricklers.push_back(fd);
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        // There is no closing blank line, so the request never completes. Its 241 bytes at 300 ms
        // each would last about 72 s, far beyond the 10 s allowed below.
        const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(200, 's');
        for (size_t at = 0; at < request.size() && !done; ++at) {
            for (int fd : tricklers) (void)::send(fd, &request[at], 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    // Gives the slow clients time to occupy the workers before the real request arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    httplib::Client client("127.0.0.1", server.Port());
    // Longer than the 10 s limit checked below, so a slow answer fails on its time and not as a
    // missing answer.
    client.set_read_timeout(20, 0);
    auto answer = client.Get("/");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The thread is joined before any fatal check, since destroying a joinable std::thread ends
    // the process. The sockets are closed only after the join, because the thread still sends on
    // them.
    done = true;
    trickle.join();
    for (int fd : tricklers) ::close(fd);
    server.Stop();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "served");
    // Two rounds of two slow clients at 1.5 s each come to about 3 s, which leaves room for a busy
    // machine.
    EXPECT_LT(seconds, 10.0);
    EXPECT_TRUE(log.Contains("whose request took longer than 1500 ms to arrive"));
}

TEST_F(HttpTest, PortInUseIsLoggedAndRefused) {
    LogCapture log;
    HttpListener second;
    HttpListener::Options options;
    // The fixture's listener already holds this port, so the second one must report failure and
    // stay closed.
    options.port = listener.Port();
    EXPECT_FALSE(second.Start(options, nullptr));
    EXPECT_FALSE(second.IsListening());
    EXPECT_TRUE(log.Contains("could not listen"));
}

} // namespace
} // namespace engine::platform

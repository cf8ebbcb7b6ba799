/*
 * Shared ground for the debug server and console tests: a probe component with marked methods, and
 * a fixture that runs a real server on loopback. Requests go out on a client thread, and the test
 * thread steps frames until the reply is ready, so work that the server leaves to the main thread
 * can proceed. A test that wants to see requests waiting uses SendAsync with WaitQueued, which
 * steps no frames. The type must be registered before the console gathers its commands, and the
 * web files are written before the server is set up.
 */
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "debugserver/Console.h"
#include "debugserver/DebugServer.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Type.h"
#include "support/EngineTest.h"

namespace debugservertest {

// A component whose methods the console and the developer buttons may (or may not) reach.
class DebugProbe final : public engine::Behaviour {
public:
    // Keeps one entry per call, so tests can check both the number of calls and how the arguments
    // were split.
    void Spawn(std::vector<std::string> args) { spawned.push_back(std::move(args)); }
    void Later() { ++later; }
    // Registered without an attribute, so neither the console nor the developer buttons have a
    // marker to find it by.
    void Secret() { ++secrets; }
    void Ping() { ++pings; }
    void SetLevel(int value) { level = value; }
    // RegisterProbe leaves this one out; a console test registers it to provoke the error for
    // unsuitable arguments.
    void Wrong(int) {}
    int Score() { return 1250; }
    std::string Echo(std::string text) { return "echo " + text; }
    bool Ready() const { return true; }
    // Four parts give 0.25. The cast avoids integer division, which would give 0.
    float Ratio(int parts) { return 1.f / static_cast<float>(parts); }

    std::vector<std::vector<std::string>> spawned;
    int later = 0, secrets = 0, pings = 0, level = 0;
};

// Console commands carry a marker with name and help text, and the true on Later defers it to the
// main thread. Methods for the developer buttons carry the plain DebugMenuCommand attribute
// instead, so the two sets stay apart.
inline void RegisterProbe() {
    using Brackenfold::DebugServer::CommandAttribute;
    engine::reflect::Type<DebugProbe>("DebugProbe")
        .Base<engine::Behaviour>()
        .Method("Spawn", &DebugProbe::Spawn).Attribute(CommandAttribute::Marker("spawn thing", "adds a thing"))
        .Method("Later", &DebugProbe::Later).Attribute(CommandAttribute::Marker("later", "next frame", true))
        .Method("Secret", &DebugProbe::Secret)
        .Method("Ping", &DebugProbe::Ping).Attribute("DebugMenuCommand")
        .Method("SetLevel", &DebugProbe::SetLevel).Attribute("DebugMenuCommand")
        .Method("Score", &DebugProbe::Score).Attribute("DebugMenuCommand")
        .Method("Echo", &DebugProbe::Echo).Attribute("DebugMenuCommand")
        .Method("Ready", &DebugProbe::Ready).Attribute("DebugMenuCommand")
        .Method("Ratio", &DebugProbe::Ratio).Attribute("DebugMenuCommand");
}

struct Reply {
    bool ok = false;  // a response came at all
    int status = 0;
    std::string body;
    httplib::Headers headers;
    // An absent header and an empty one both give an empty string. Names match without regard to
    // case, as httplib's header map compares them.
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
};

// A debug server on an ephemeral loopback port over the test's own assets folder, with the
// console emptied. Requests run on a client thread while the test steps frames.
class DebugServerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterProbe();
        Brackenfold::DebugServer::Console::Instance().RegisterAttributes();
        Brackenfold::DebugServer::Console::Clear();
        web = dir / "assets" / "StreamingAssets" / "DebugServer";
        std::filesystem::create_directories(web);
        WriteWeb("index.html", "<html>index</html>");
        WriteWeb("app.css", "body{}");
        server = engine::GameObject::Create("DebugServer")->AddComponent<Brackenfold::DebugServer::DebugServer>();
        // Port 0 lets the system pick a free port, so it must be set before Setup; the real number
        // comes from ListeningPort.
        server->Port = 0;
        server->Setup();
        ASSERT_TRUE(server->IsListening());
    }

    void WriteWeb(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((web / name).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a request can ask for it.
        std::ofstream(web / name) << text;
    }

    // Starts the request and returns at once. Keep the future while stepping frames: one from
    // std::async waits in its destructor until the request has ended.
    std::future<Reply> SendAsync(const std::string& method, const std::string& path, httplib::Headers headers = {}) {
        const int port = server->ListeningPort();
        // Captures copies, because the task outlives this call and its parameters.
        return std::async(std::launch::async, [port, method, path, headers] {
            httplib::Client client("127.0.0.1", port);
            // Sends the path exactly as written, so a test can supply its own escapes.
            client.set_url_encode(false);
            // A method other than HEAD or POST is sent as GET.
            httplib::Result r = method == "HEAD" ? client.Head(path.c_str(), headers)
                                : method == "POST" ? client.Post(path.c_str(), headers, "", "text/plain")
                                                   : client.Get(path.c_str(), headers);
            Reply reply;
            if (!r) return reply;
            reply.ok = true;
            reply.status = r->status;
            reply.body = r->body;
            reply.headers = r->headers;
            return reply;
        });
    }

    // Steps frames until the answer has come (bounded; the count does not matter).
    Reply Send(const std::string& method, const std::string& path, httplib::Headers headers = {}) {
        auto future = SendAsync(method, path, std::move(headers));
        for (int i = 0; i < 20000; ++i) {
            // The wait of up to 1 ms also paces the frames. If the loop runs out, get below still
            // blocks until the client gives up or has its answer.
            if (future.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready) break;
            Step();
        }
        return future.get();
    }
    Reply Get(const std::string& path) { return Send("GET", path); }
    Reply Post(const std::string& path) { return Send("POST", path); }

    // Waits for requests to arrive without stepping, so that frames do not work off the queue
    // meanwhile. It gives up after 20000 waits, and a count above the expected one fails too.
    void WaitQueued(std::size_t count) {
        for (int i = 0; i < 20000 && server->QueuedRequestCount() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(server->QueuedRequestCount(), count);
    }

    std::filesystem::path web;
    Brackenfold::DebugServer::DebugServer* server = nullptr;
};

} // namespace debugservertest

/*
 * Serves HTTP requests by walking a table of regular-expression routes, partly on the listener's
 * threads and partly on the main thread. OnListenerRequest checks a request and passes it to
 * HandleRequest, which runs file routes at once; for a main-thread route it queues a Pending and
 * blocks until HandleOneQueued, driven by the coroutine or by Update, has filled the response. The
 * queue and accepting_ share one lock, while the route table is built before listening starts and
 * then read without one. Setup must run on the main thread, and the queue takes requests only
 * after OnEnable.
 */
#include "debugserver/DebugServer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <future>
#include <random>

#include "debugserver/Console.h"
#include "debugserver/Heirarchy.h"
#include "debugserver/LocalAddress.h"
#include "debugserver/RequestContext.h"
#include "debugserver/RequestGuard.h"
#include "debugserver/ResponseExtension.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpListener.h"

namespace Brackenfold::DebugServer {
namespace {
// Compact; names that are not valid UTF-8 get replacement characters instead of failing.
std::string Dump(const nlohmann::ordered_json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
} // namespace

// A request waiting for the main thread; its context lives on the listener thread, which
// waits on `done` and sends the answer afterwards.
struct DebugServer::Pending {
    RequestContext* context = nullptr;
    std::promise<void> done;
};

DebugServer::DebugServer() = default;

DebugServer::~DebugServer() {
    if (logListener_) engine::Log::RemoveListener(logListener_);
    // After OnDestroy the listener is already null and this is skipped. In a destructor the
    // virtual call reaches this class's own teardownServer, not an override.
    if (listener) teardownServer();
}

const std::vector<std::pair<std::string, std::string>>& DebugServer::fileTypes() {
    static const std::vector<std::pair<std::string, std::string>> types = {
        {"js", "application/javascript"}, {"json", "application/json"}, {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},           {"gif", "image/gif"},         {"png", "image/png"},
        {"css", "text/css"},              {"htm", "text/html"},         {"html", "text/html"},
        {"ico", "image/x-icon"},
    };
    return types;
}

void DebugServer::Setup() {
    _tickInfo = ProjectTickInfo{};
    _startTime = engine::Time::realtimeSinceStartup();
    // Whichever thread calls Setup counts as the main thread when HandleRequest decides whether to
    // queue.
    mainThread = std::this_thread::get_id();
    fileRoot = engine::Paths::StreamingAssetsDir() / "DebugServer";
    if (!IsLoopbackHost(BindAddress) && AccessToken.empty()) {
        AccessToken = RandomToken();
        engine::Log::Warning("DebugServer: bound to " + BindAddress + "; requests need the token " + AccessToken +
                             " (open the page with ?token=" + AccessToken + ")");
    }
    BuildRoutes();  // before the first request can arrive
    if (!StartListening()) {
        engine::Log::Error("DebugServer: could not listen on " + BindAddress + ":" + std::to_string(Port));
        return;
    }
    _ip = LocalAddress(listener->Address()) + ":" + std::to_string(listener->Port());
    engine::Log::Info("Local IP: " + _ip);
    // Stays false when listening failed, so Update and OnApplicationPause then do nothing.
    setUp_ = true;
    StartHandlingRequests();
}

void DebugServer::StartHandlingRequests() {
    // A nonzero id means a routine is already running; a second one would answer two requests per
    // frame.
    if (!handleRequests_ && IsLive()) handleRequests_ = StartCoroutine(HandleRequests());
}

engine::Coroutine DebugServer::HandleRequests() {
    for (;;) {
        if (HandleOneQueued())
            co_await engine::NextFrame();
        else
            co_await engine::WaitForEndOfFrame();
    }
}

void DebugServer::BuildRoutes() {
    registeredRoutes.clear();
    const std::string methods = "(GET|HEAD)";
    // Routes that change the game's state answer POST only: a page of another site can
    // make a browser send a GET (an image, a link) without asking.
    const std::string changing = "^POST$";
    // Binds a member handler to this server, giving it the same call shape as the static Console
    // routes.
    auto own = [this](void (DebugServer::*handler)(RequestContext&)) {
        return [this, handler](RequestContext& context) { (this->*handler)(context); };
    };
    using Route = void (*)(RequestContext&);
    // Console overloads these names, so the cast picks the version that takes a RequestContext.
    registeredRoutes.emplace_back("^/console/out$", methods, true, static_cast<Route>(&Console::Output));
    registeredRoutes.emplace_back("^/console/run$", changing, true, static_cast<Route>(&Console::Run));
    registeredRoutes.emplace_back("^/console/commandHistory$", methods, true, static_cast<Route>(&Console::History));
    registeredRoutes.emplace_back("^/console/complete$", methods, true, static_cast<Route>(&Console::Complete));
    registeredRoutes.emplace_back("^/project/info$", methods, true, own(&DebugServer::Info));
    registeredRoutes.emplace_back("^/project/tick$", methods, true, own(&DebugServer::Tick));
    registeredRoutes.emplace_back("^/heirarchy/out$", methods, true, own(&DebugServer::UpdateHeirarchy));
    registeredRoutes.emplace_back("^/debugButtons/getFunctions$", methods, true, own(&DebugServer::GetAllFunctions));
    registeredRoutes.emplace_back("^/debugButtons/callFunction$", changing, true, own(&DebugServer::CallFunction));

    // Builds "(js|json|jpg|...)". The order does no harm to longer names: for "a.json" the js
    // branch matches first, fails at the closing $, and json is tried next.
    std::string extensions = "(";
    for (std::size_t i = 0; i < fileTypes().size(); ++i) extensions += (i ? "|" : "") + fileTypes()[i].first;
    extensions += ")";
    // Files are read on the listener's threads; a packed data folder is not supported here.
    registeredRoutes.emplace_back("^/download/(.*\\." + extensions + ")$", methods, false,
                                  [this](RequestContext& context) { FileHandler(context, true); });
    // Must come after the download route, because this pattern fits those paths too:
    // "/download/a.js" would match here with "download/a.js" as its capture.
    registeredRoutes.emplace_back("^/(.*\\." + extensions + ")$", methods, false,
                                  [this](RequestContext& context) { FileHandler(context, false); });
}

bool DebugServer::StartListening() {
    // The listener object is kept across a pause and made anew only after teardownServer has
    // released it.
    if (!listener) listener = std::make_unique<engine::platform::HttpListener>();
    engine::platform::HttpListener::Options options;
    options.bindAddress = BindAddress;
    options.port = Port;
    return listener->Start(options, [this](const engine::platform::HttpRequestIn& in, engine::platform::HttpResponseOut& out) {
        OnListenerRequest(in, out);
    });
}

void DebugServer::StopListening() {
    // Waiting requests first: the listener's stop waits for its threads.
    SetAccepting(false);
    if (listener) listener->Stop();
}

// Can be called twice: with no listener left, only the flags are set again. Clearing setUp_ makes
// Update and OnApplicationPause return early until another Setup succeeds.
void DebugServer::teardownServer() {
    StopListening();
    listener.reset();
    setUp_ = false;
}

bool DebugServer::IsListening() const { return listener && listener->IsListening(); }
int DebugServer::ListeningPort() const { return listener ? listener->Port() : 0; }

std::size_t DebugServer::QueuedRequestCount() const {
    std::lock_guard lock(mainRequestsLock);
    return mainRequests.size();
}

void DebugServer::OnEnable() {
    if (RegisterLogCallback && !logListener_) {
        Console::Instance();  // made here, never inside the log's own call
        logListener_ = engine::Log::AddListener([](engine::LogLevel level, const std::string& text) {
            Console::LogCallback(text, "", level);
        });
    }
    SetAccepting(true);
    // Routines end with the object's deactivation; a server switched on again goes on handling.
    if (setUp_) StartHandlingRequests();
}

void DebugServer::OnDisable() {
    if (handleRequests_) StopCoroutine(handleRequests_);
    // Must go back to 0, or StartHandlingRequests would take the stopped routine for a running one
    // after the next OnEnable.
    handleRequests_ = 0;
    if (logListener_) engine::Log::RemoveListener(logListener_);
    logListener_ = 0;
    // The listener itself stays open: main-thread routes now get 503, while file routes still
    // answer on its threads.
    SetAccepting(false);
}

void DebugServer::OnDestroy() { teardownServer(); }

void DebugServer::OnApplicationPause(bool paused) {
    if (!setUp_) return;
    if (paused) {
        StopListening();
        return;
    }
    if (!IsListening() && !StartListening()) {
        engine::Log::Error("DebugServer: could not listen again on " + BindAddress + ":" + std::to_string(Port));
        return;
    }
    // StopListening closed the queue, so it is reopened here, but only if the component is
    // enabled; a disabled server has nothing to empty it.
    SetAccepting(isActiveAndEnabled());
}

void DebugServer::Update() {
    if (!setUp_) return;
    _tickInfo.TimeAlive = FormatTimeSpan(engine::Time::realtimeSinceStartup() - _startTime);
    Console::Update();
    Heirarchy::Rebuild();
    // Stands in for the coroutine when none is running, so a frame's request is taken by one or
    // the other, not both.
    if (!handleRequests_) HandleOneQueued();
}

void DebugServer::SetAccepting(bool accepting) {
    std::deque<std::shared_ptr<Pending>> abandoned;
    {
        std::lock_guard lock(mainRequestsLock);
        accepting_ = accepting;
        // The flag and the queue change under one lock, so no request can slip in after the swap
        // and wait with nobody to answer it.
        if (!accepting) abandoned.swap(mainRequests);
    }
    for (auto& pending : abandoned) {
        // The response must be written before set_value: that call wakes the listener thread,
        // whose context may be gone a moment later.
        pending->context->Response() = engine::platform::HttpResponseOut{503, "text/plain", {}, ""};
        pending->done.set_value();
    }
}

void DebugServer::OnListenerRequest(const engine::platform::HttpRequestIn& in, engine::platform::HttpResponseOut& out) {
    RequestContext context(in, out);
    // The file patterns need a dot and the other routes' paths have none, so the kind of route is
    // known before any matching.
    const bool staticFile = context.path.find('.') != std::string::npos;
    if (std::string why = RefusalOf(in, staticFile); !why.empty()) {
        // The reason goes to the log only; the client gets a bare 403.
        engine::Log::Warning("DebugServer: refused " + in.method + " " + in.path + ": " + why);
        out = engine::platform::HttpResponseOut{403, "text/plain", {}, ""};
        return;
    }
    HandleRequest(context);
}

std::string DebugServer::RandomToken() {
    std::random_device device;
    static const char hex[] = "0123456789abcdef";
    std::string token;
    // Gives 32 hex digits of 4 bits each. 16 divides the range of unsigned int evenly, so the
    // remainder favours no digit.
    for (int i = 0; i < 32; ++i) token += hex[device() % 16];
    return token;
}

bool DebugServer::IsLoopbackHost(const std::string& hostHeader) { return RequestGuard::IsLoopbackHost(hostHeader); }

std::string DebugServer::RefusalOf(const engine::platform::HttpRequestIn& in, bool staticFile) const {
    return RequestGuard::RefusalOf(in, BindAddress, AccessToken, staticFile);
}

bool DebugServer::HandleOneQueued() {
    std::shared_ptr<Pending> next;
    {
        std::lock_guard lock(mainRequestsLock);
        if (mainRequests.empty()) return false;
        // Only the removal is locked. The route runs after the lock is released, so other threads
        // can queue meanwhile and a route that calls SetAccepting does not deadlock.
        next = std::move(mainRequests.front());
        mainRequests.pop_front();
    }
    HandleRequest(*next->context);
    // The context must not be touched after this. RunRoute turns a route's exceptions into a
    // response, so they do not skip this line.
    next->done.set_value();
    return true;
}

void DebugServer::HandleRequest(RequestContext& context) {
    auto& response = context.Response();
    // The position is kept in the context, so the main thread resumes at the route that caused the
    // queuing instead of running earlier ones again. It repeats that route's match, then goes on
    // from there.
    for (; context.currentRoute < static_cast<int>(registeredRoutes.size()); ++context.currentRoute) {
        const RouteAttribute& route = registeredRoutes[static_cast<std::size_t>(context.currentRoute)];
        if (!std::regex_search(context.path, context.match, route.m_route)) continue;
        if (!std::regex_search(context.Request().method, route.m_methods)) continue;
        // Once on the main thread a request stays there, even if a later route could run
        // elsewhere.
        if (route.m_runOnMainThread && std::this_thread::get_id() != mainThread) {
            auto pending = std::make_shared<Pending>();
            pending->context = &context;
            std::future<void> done = pending->done.get_future();
            {
                std::lock_guard lock(mainRequestsLock);
                // Checked under the same lock as the push: a request added after
                // SetAccepting(false) had emptied the queue would block its thread.
                if (!accepting_) {
                    response = engine::platform::HttpResponseOut{503, "text/plain", {}, ""};
                    return;
                }
                mainRequests.push_back(std::move(pending));
            }
            // There is no time limit: the wait ends when the request is handled or abandoned with
            // 503. Blocking here also keeps the context that Pending points to alive.
            done.wait();
            return;
        }
        // A route sets pass to hand the request on, so the flag is cleared before each one.
        context.pass = false;
        RunRoute(context, route);
        if (!context.pass) return;
    }
    // No route answered.
    response = engine::platform::HttpResponseOut{404, "text/plain", {}, ""};
}

void DebugServer::RunRoute(RequestContext& context, const RouteAttribute& route) {
    auto& response = context.Response();
    try {
        route.m_callback(context);
    } catch (const BadRequest& e) {
        engine::Log::Warning("DebugServer: bad request " + context.path + ": " + e.what());
        // Replaces whatever the route had already written. The client sees only the status: 400
        // for a BadRequest, 500 for anything else thrown.
        response = engine::platform::HttpResponseOut{400, "text/plain", {}, ""};
    } catch (const std::exception& e) {
        engine::Log::Error("DebugServer: route failed for " + context.path + ": " + e.what());
        response = engine::platform::HttpResponseOut{500, "text/plain", {}, ""};
    } catch (...) {
        engine::Log::Error("DebugServer: route failed for " + context.path);
        response = engine::platform::HttpResponseOut{500, "text/plain", {}, ""};
    }
}

void DebugServer::Info(RequestContext& context) {
    ResponseExtension::WriteString(context.Response(), Dump(ProjectInfo::Current().ToJson()), "text/plain");
}

void DebugServer::Tick(RequestContext& context) {
    // The tree goes in as JSON text, not as a nested object, so a reader has to parse it
    // separately. It is the state left by the last Heirarchy::Rebuild in Update.
    _tickInfo.sceneGraph = Dump(Heirarchy::ToJson(Heirarchy::items));
    ResponseExtension::WriteString(context.Response(), Dump(_tickInfo.ToJson()), "text/plain");
}

void DebugServer::UpdateHeirarchy(RequestContext& context) { Tick(context); }

} // namespace Brackenfold::DebugServer

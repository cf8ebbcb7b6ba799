#pragma once
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "debugserver/ProjectInfo.h"
#include "debugserver/RouteAttribute.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "framework/AbstractService.h"

namespace engine::ui {
class Image;
}
namespace engine::platform {
class HttpListener;
struct HttpRequestIn;
struct HttpResponseOut;
}

namespace Brackenfold::DebugServer {

class RequestContext;

// The developers' HTTP service: console, project information, tick record, scene tree,
// developer buttons and the static pages of the shipped "DebugServer" folder. No start-up
// code creates it; a developer's build does (CreateGenericService), and Setup starts it.
// Requests arrive on the listener's threads; routes that touch the game wait in a queue for
// the main thread, which answers one of them per frame.
class DebugServer : public AbstractService {
public:
    using FileHandlerDelegate = std::function<void(RequestContext&, bool download)>;

    int Port = 55055;           // 0: any free port (tests)
    bool RegisterLogCallback = true;
    // Loopback unless a developer opens it wider (for example "0.0.0.0" to reach a device).
    std::string BindAddress = "127.0.0.1";
    // Needed (header "X-Debug-Token" or query "token") by every route but the static pages
    // when the server is bound to another address than loopback; made at random by Setup
    // and logged when left empty.
    std::string AccessToken;

    // Why a request is refused (empty when it is accepted): on loopback only loopback Host
    // names; an Origin other than the request's own host; elsewhere, no or a wrong token.
    std::string RefusalOf(const engine::platform::HttpRequestIn& in, bool staticFile) const;
    static bool IsLoopbackHost(const std::string& hostHeader);

    // A toggle picture for a developer's on-screen control; read by nothing.
    engine::Ref<engine::ui::Image> _uiButtonImage;

    DebugServer();
    ~DebugServer() override;

    void Setup() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // Closes the listener; queued requests are answered 503 first.
    virtual void teardownServer();

    void ToggleUI() { _uiToggled = !_uiToggled; }
    void SetupUI() {}

    // --- routes (main thread) ---
    void Info(RequestContext& context);
    void Tick(RequestContext& context);
    void UpdateHeirarchy(RequestContext& context);
    void GetAllFunctions(RequestContext& context);
    void CallFunction(RequestContext& context);
    void FileHandler(RequestContext& context, bool download);

    // Runs the routes from context.currentRoute on: queues the request when the route needs
    // the main thread and this is another thread.
    void HandleRequest(RequestContext& context);

    bool IsListening() const;
    int ListeningPort() const;
    std::size_t QueuedRequestCount() const;
    const std::filesystem::path& FileRoot() const { return fileRoot; }

    // MIME types by lower-case extension, in the order the file routes list them.
    static const std::vector<std::pair<std::string, std::string>>& fileTypes();

private:
    struct Pending;
    struct DebugMethod {
        std::string type, method;
        int arity = 0;
        std::type_index argType = typeid(void);
    };

    void BuildRoutes();
    bool StartListening();
    static std::string RandomToken();
    void StopListening();
    void OnListenerRequest(const engine::platform::HttpRequestIn& in, engine::platform::HttpResponseOut& out);
    // Handles the first queued request; false when none waits.
    bool HandleOneQueued();
    // Main thread, from Setup on: one queued request per frame; with none, looks again at the
    // end of each frame.
    engine::Coroutine HandleRequests();
    void StartHandlingRequests();
    void SetAccepting(bool accepting);
    void RunRoute(RequestContext& context, const RouteAttribute& route);
    void BuildMethodList();

    std::thread::id mainThread;
    std::filesystem::path fileRoot;
    std::unique_ptr<engine::platform::HttpListener> listener;
    std::vector<RouteAttribute> registeredRoutes;
    std::deque<std::shared_ptr<Pending>> mainRequests;
    mutable std::mutex mainRequestsLock;
    bool accepting_ = false;  // under mainRequestsLock
    std::string _ip;
    bool _uiToggled = false;
    ProjectTickInfo _tickInfo;
    double _startTime = 0;
    bool _methodsBuilt = false;
    std::string _methodString;
    std::vector<DebugMethod> _methods;
    int logListener_ = 0;
    bool setUp_ = false;
    engine::CoroutineId handleRequests_ = 0;
};

} // namespace Brackenfold::DebugServer

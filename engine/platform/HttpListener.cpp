#include "engine/platform/HttpListener.h"

#include "engine/core/Log.h"
#include "engine/platform/HttpServerBackend.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>

namespace engine::platform {
namespace {

using CreateBackend = HttpServerBackend* (*)();

// The server module, opened once, from beside the executable first; null when it cannot be
// had (logged once).
CreateBackend Module() {
    static const CreateBackend create = []() -> CreateBackend {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::string beside = ((ec ? std::filesystem::current_path() : exe.parent_path()) / "libengine_http.so").string();
        void* lib = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) lib = dlopen("libengine_http.so", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Error(std::string("HTTP listener: the server module could not be loaded (") + dlerror() + ")");
            return nullptr;
        }
        auto fn = reinterpret_cast<CreateBackend>(dlsym(lib, "engine_http_create_backend"));
        if (!fn) Log::Error("HTTP listener: the server module has no entry point");
        return fn;
    }();
    return create;
}

} // namespace

HttpListener::HttpListener() = default;
HttpListener::~HttpListener() { Stop(); }

bool HttpListener::Start(const Options& options, Handler handler) {
    Stop();
    CreateBackend create = Module();
    if (!create) return false;
    std::unique_ptr<HttpServerBackend> server(create());
    // A handler that throws answers 500; nothing is thrown into the server's threads.
    Handler guarded = [handler = std::move(handler)](const HttpRequestIn& in, HttpResponseOut& out) {
        try {
            if (handler) handler(in, out);
        } catch (const std::exception& e) {
            Log::Error("HTTP listener: handler failed for " + in.path + ": " + e.what());
            out = HttpResponseOut{500, "text/plain", {}, "Internal error"};
        } catch (...) {
            Log::Error("HTTP listener: handler failed for " + in.path);
            out = HttpResponseOut{500, "text/plain", {}, "Internal error"};
        }
    };
    std::string error;
    const int port = server->Bind(options, std::move(guarded), error);
    if (port <= 0) {
        Log::Error("HTTP listener: " + error);
        return false;
    }
    server_ = std::move(server);
    port_ = port;
    address_ = options.bindAddress;
    HttpServerBackend* raw = server_.get();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([raw, ended] {
        raw->Listen();
        ended->store(true);
    });
    // Stop only takes effect once the accept loop runs, so wait for it to begin.
    while (!raw->IsRunning() && !ended->load()) std::this_thread::yield();
    Log::Info("HTTP listener on " + address_ + ":" + std::to_string(port_));
    return true;
}

void HttpListener::Stop() {
    if (!server_) return;
    server_->Stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    port_ = 0;
}

bool HttpListener::IsListening() const { return server_ && server_->IsRunning(); }

} // namespace engine::platform

/*
 * Serves HTTP through a backend loaded from a shared library, and limits how long a request may
 * take to arrive. Start wraps the handler so that exceptions become a 500 answer and the Watch
 * learns when answering begins and ends. One thread runs the accept loop; another, if a limit is
 * set, scans the process's sockets and matches them by client address with the Watch's map, which
 * its mutex guards. Stop ends the watch thread first, then the server.
 */
#include "engine/platform/HttpListener.h"

#include "engine/core/Log.h"
#include "engine/platform/HttpServerBackend.h"

#include <dlfcn.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace engine::platform {
namespace {

using CreateBackend = HttpServerBackend* (*)();

// The server module, opened once, from beside the executable first; null when it cannot be
// had (logged once).
CreateBackend Module() {
    // A local static is set up once even when several threads call. A failure is kept too: later
    // calls get null without a new attempt. The library is never closed, so the backend's code
    // stays valid.
    static const CreateBackend create = []() -> CreateBackend {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::string beside = ((ec ? std::filesystem::current_path() : exe.parent_path()) / "libengine_http.so").string();
        void* lib = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        // A name without a slash makes the loader go through its usual search path.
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

using Clock = std::chrono::steady_clock;

// "address:port" of a socket's far end (or of its own end), empty when it has none.
std::string EndOf(int fd, bool peer) {
    sockaddr_storage at{};
    socklen_t len = sizeof(at);
    const int got = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&at), &len)
                         : ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
    if (got != 0) return {};
    char text[INET6_ADDRSTRLEN] = {};
    int port = 0;
    if (at.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&at);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
        port = ntohs(v4->sin_port);
    } else if (at.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&at);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
        port = ntohs(v6->sin6_port);
    } else {
        return {};
    }
    // IPv6 addresses get no brackets, as in "::1:8080". Keys in Watch::connections have to be
    // spelled this way to match.
    return std::string(text) + ":" + std::to_string(port);
}

int PortOf(const std::string& end) {
    // Searches from the right because IPv6 text has colons of its own: "::1:8080" gives 8080.
    // Empty text gives 0.
    const auto colon = end.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(end.c_str() + colon + 1);
}

} // namespace

// The server library bounds each read of a request, not the whole of it. This watch finds
// the listener's connections among the process's sockets and shuts those whose request has
// not arrived in time; one whose request is being answered is left alone.
struct HttpListener::Watch {
    struct Connection {
        int fd = -1;
        Clock::time_point since;
        bool answering = false;
    };

    int port = 0;
    std::chrono::milliseconds limit{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Connection> connections;   // by the client's "address:port"
    std::thread thread;

    // Called on the server's threads around each handler run. It makes the entry itself when a
    // request arrives before a scan has seen its connection.
    void Answering(const std::string& client, bool answering) {
        std::lock_guard lock(mutex);
        Connection& c = connections[client];
        c.answering = answering;
        c.since = Clock::now();   // the next request on the connection starts its time now
    }

    void Run() {
        std::unique_lock lock(mutex);
        // A time-out returns false and starts a scan, about every 100 ms; stopping returns true
        // and ends the loop at once.
        while (!wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping; })) {
            // The scan makes many system calls, so handlers must not wait on the mutex meanwhile.
            lock.unlock();
            std::map<std::string, int> open;   // client -> fd, as the sockets are now
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
                const int fd = std::atoi(entry.path().filename().c_str());
                struct stat st {};
                if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
                // Keeps sockets whose own end is on the listener's port. The listening socket
                // passes too, but has no far end, so its empty client text drops it below.
                if (PortOf(EndOf(fd, false)) != port) continue;
                const std::string client = EndOf(fd, true);
                if (!client.empty()) open[client] = fd;
            }
            lock.lock();
            const auto now = Clock::now();
            for (auto it = connections.begin(); it != connections.end();) {
                // Forgets connections that are gone; a later client with the same address and port
                // would otherwise inherit the old start time.
                if (!open.count(it->first)) it = connections.erase(it);
                else ++it;
            }
            for (const auto& [client, fd] : open) {
                auto [it, fresh] = connections.try_emplace(client, Connection{fd, now, false});
                Connection& c = it->second;
                c.fd = fd;
                // Time runs from the first scan that saw the connection or from the end of its
                // last answer. With a limit of 5000 ms a new connection is dropped at roughly 5.0
                // to 5.2 s. One that sits idle between requests is counted the same way.
                if (fresh || c.answering || now - c.since <= limit) continue;
                // The same connection still (the number may have been reused meanwhile).
                if (EndOf(fd, true) != client || PortOf(EndOf(fd, false)) != port) continue;
                ::shutdown(fd, SHUT_RDWR);
                // The socket is shut but not closed, since the descriptor belongs to the server.
                // Restarting the time keeps the next scan from dropping and logging it again.
                c.since = now;
                Log::Warning("HTTP listener: dropped " + client + ", whose request took longer than " +
                             std::to_string(limit.count()) + " ms to arrive");
            }
        }
    }
};

HttpListener::HttpListener() = default;
HttpListener::~HttpListener() { Stop(); }

bool HttpListener::Start(const Options& options, Handler handler) {
    // Also needed for thread_: assigning over a thread that is still joinable would terminate the
    // program.
    Stop();
    CreateBackend create = Module();
    if (!create) return false;
    std::unique_ptr<HttpServerBackend> server(create());
    std::shared_ptr<Watch> watch;
    if (options.headerTimeoutMs > 0) {
        watch = std::make_shared<Watch>();
        watch->limit = std::chrono::milliseconds(options.headerTimeoutMs);
    }
    // A handler that throws answers 500; nothing is thrown into the server's threads.
    Handler guarded = [handler = std::move(handler), watch](const HttpRequestIn& in, HttpResponseOut& out) {
        // The lambda shares ownership of the Watch, because Stop lets go of watch_ while the
        // server can still be running handlers.
        if (watch) watch->Answering(in.client, true);
        // The destructor clears the mark on every way out, exceptions included. A mark left set
        // would exempt the connection from the limit.
        struct Done {
            Watch* watch;
            const std::string& client;
            ~Done() {
                if (watch) watch->Answering(client, false);
            }
        } done{watch.get(), in.client};
        try {
            if (handler) handler(in, out);
        } catch (const std::exception& e) {
            Log::Error("HTTP listener: handler failed for " + in.path + ": " + e.what());
            // Replaces the whole response, so nothing a handler filled in before throwing is sent.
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
    if (watch) {
        // Set before the thread starts, because Run reads port and limit without the mutex.
        watch->port = port;
        watch->thread = std::thread([w = watch.get()] { w->Run(); });
        watch_ = std::move(watch);
    }
    address_ = options.bindAddress;
    HttpServerBackend* raw = server_.get();
    // If Listen returns at once, IsRunning may never be seen true; this flag then ends the wait
    // below.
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
    if (watch_) {
        {
            // Set under the mutex, so the change cannot fall between the watch thread's test and
            // its sleep and be missed.
            std::lock_guard lock(watch_->mutex);
            watch_->stopping = true;
        }
        watch_->wake.notify_all();
        if (watch_->thread.joinable()) watch_->thread.join();
        watch_.reset();
    }
    // Listen has to return before the join can finish, and the backend is deleted only after that,
    // since the thread uses it through a raw pointer.
    server_->Stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    port_ = 0;
}

bool HttpListener::IsListening() const { return server_ && server_->IsRunning(); }

} // namespace engine::platform

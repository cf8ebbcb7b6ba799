#include "engine/platform/HttpListener.h"

#include "engine/core/Log.h"

#include <httplib.h>

#include <atomic>

namespace engine::platform {

HttpListener::HttpListener() = default;
HttpListener::~HttpListener() { Stop(); }

bool HttpListener::Start(const Options& options, Handler handler) {
    Stop();
    auto server = std::make_unique<httplib::Server>();
    // The library's default also sets SO_REUSEPORT, which would let a second listener
    // (of this or another program) share the port; keep address reuse only.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    const int workers = options.workers > 0 ? options.workers : 1;
    server->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
    const time_t readSeconds = options.readTimeoutMs / 1000, readMicros = (options.readTimeoutMs % 1000) * 1000;
    server->set_read_timeout(readSeconds, readMicros);
    server->set_write_timeout(readSeconds, readMicros);
    server->set_keep_alive_timeout(readSeconds > 0 ? readSeconds : 1);
    server->set_keep_alive_max_count(16);
    server->set_payload_max_length(options.maxBodyBytes);
    server->set_pre_routing_handler(
        [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
            HttpRequestIn in;
            in.method = req.method;
            in.path = req.path;
            in.query.insert(req.params.begin(), req.params.end());
            in.headers.insert(req.headers.begin(), req.headers.end());
            in.body = req.body;
            HttpResponseOut out;
            try {
                if (handler) handler(in, out);
            } catch (const std::exception& e) {
                Log::Error("HTTP listener: handler failed for " + in.path + ": " + e.what());
                out = HttpResponseOut{500, "text/plain", {}, "Internal error"};
            } catch (...) {
                Log::Error("HTTP listener: handler failed for " + in.path);
                out = HttpResponseOut{500, "text/plain", {}, "Internal error"};
            }
            res.status = out.status;
            for (const auto& [name, value] : out.headers) res.set_header(name, value);
            res.set_content(out.body, out.contentType);
            return httplib::Server::HandlerResponse::Handled;
        });
    int port = options.port;
    bool bound = false;
    if (port == 0) {
        port = server->bind_to_any_port(options.bindAddress);
        bound = port > 0;
    } else {
        bound = server->bind_to_port(options.bindAddress, port);
    }
    if (!bound) {
        Log::Error("HTTP listener: could not listen on " + options.bindAddress + ":" +
                   std::to_string(options.port));
        return false;
    }
    server_ = std::move(server);
    port_ = port;
    address_ = options.bindAddress;
    httplib::Server* raw = server_.get();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([raw, ended] {
        raw->listen_after_bind();
        ended->store(true);
    });
    // stop() only takes effect once the accept loop runs, so wait for it to begin.
    while (!raw->is_running() && !ended->load()) std::this_thread::yield();
    Log::Info("HTTP listener on " + address_ + ":" + std::to_string(port_));
    return true;
}

void HttpListener::Stop() {
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    port_ = 0;
}

bool HttpListener::IsListening() const { return server_ && server_->is_running(); }

} // namespace engine::platform

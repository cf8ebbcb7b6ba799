// The HTTP server module: cpp-httplib behind HttpServerBackend. It calls nothing of the
// engine's (the executable exports no symbols to it); errors come back as text.
#include "engine/platform/HttpServerBackend.h"

#include <httplib.h>

namespace {

using engine::platform::HttpListener;
using engine::platform::HttpRequestIn;
using engine::platform::HttpResponseOut;

// Bind must succeed before Listen; both work on the one server_ object.
class Backend final : public engine::platform::HttpServerBackend {
public:
    // Returns the port in use, or 0 with `error` filled in.
    int Bind(const HttpListener::Options& options, HttpListener::Handler handler, std::string& error) override {
        // The library's default also sets SO_REUSEPORT, which would let a second listener
        // (of this or another program) share the port; keep address reuse only.
        server_.set_socket_options([](socket_t sock) {
            // Address reuse lets a restarted server bind while old connections still linger in
            // TIME_WAIT.
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        });
        const int workers = options.workers > 0 ? options.workers : 1;
        // The library calls this when listening starts, after Bind has returned, so the count is
        // captured by value.
        server_.new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
        // Splits milliseconds into seconds and microseconds: 2500 gives 2 and 500000.
        const time_t readSeconds = options.readTimeoutMs / 1000, readMicros = (options.readTimeoutMs % 1000) * 1000;
        server_.set_read_timeout(readSeconds, readMicros);
        server_.set_write_timeout(readSeconds, readMicros);
        // Takes whole seconds only, so 500 ms, which divides to 0, is raised to 1.
        server_.set_keep_alive_timeout(readSeconds > 0 ? readSeconds : 1);
        server_.set_keep_alive_max_count(16);
        server_.set_payload_max_length(options.maxBodyBytes);
        // Returning Handled here ends routing, so no routes are registered and the one handler
        // sees every path and method that gets this far.
        server_.set_pre_routing_handler(
            [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
                HttpRequestIn in;
                in.method = req.method;
                in.path = req.path;
                in.query.insert(req.params.begin(), req.params.end());
                in.headers.insert(req.headers.begin(), req.headers.end());
                in.body = req.body;
                in.client = req.remote_addr + ":" + std::to_string(req.remote_port);
                HttpResponseOut out;
                // With an empty handler the defaults of HttpResponseOut are sent.
                if (handler) handler(in, out);
                res.status = out.status;
                for (const auto& [name, value] : out.headers) res.set_header(name, value);
                res.set_content(out.body, out.contentType);
                return httplib::Server::HandlerResponse::Handled;
            });
        int port = options.port;
        bool bound = false;
        // Port 0 lets the system choose a free port; the call returns it, or a negative number on
        // failure.
        if (port == 0) {
            port = server_.bind_to_any_port(options.bindAddress);
            bound = port > 0;
        } else {
            bound = server_.bind_to_port(options.bindAddress, port);
        }
        if (!bound) {
            // Names the requested port, since `port` may hold the failure value by now.
            error = "could not listen on " + options.bindAddress + ":" + std::to_string(options.port);
            return 0;
        }
        return port;
    }

    // Blocks the calling thread until Stop() is called from another one.
    void Listen() override { server_.listen_after_bind(); }
    bool IsRunning() const override { return server_.is_running(); }
    void Stop() override { server_.stop(); }

private:
    httplib::Server server_;
};

} // namespace

// C linkage keeps the symbol name unmangled, so it can be looked up by that name. The caller takes
// over the object; no pointer to it is kept here.
extern "C" engine::platform::HttpServerBackend* engine_http_create_backend() { return new Backend(); }

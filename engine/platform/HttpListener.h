#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace engine::platform {

class HttpServerBackend;

struct HttpRequestIn {
    std::string method;
    std::string path;                                 // absolute path, escapes decoded
    std::multimap<std::string, std::string> query;    // decoded query parameters
    std::multimap<std::string, std::string> headers;
    std::string body;
    std::string client;                               // the client's "address:port"
};

struct HttpResponseOut {
    int status = 200;
    std::string contentType = "text/plain";
    std::multimap<std::string, std::string> headers;
    std::string body;
};

// An HTTP listener (cpp-httplib, in a module opened at the first Start). The handler runs on the listener's threads, several at
// once; it may block (for example until the main thread has answered). A handler that
// throws answers 500. Bound to the loopback address unless the options name another one.
class HttpListener final {
public:
    using Handler = std::function<void(const HttpRequestIn&, HttpResponseOut&)>;

    // A client gets `readTimeoutMs` for each read of its request (so one that sends nothing
    // frees its worker soon) and `headerTimeoutMs` for the whole of it (so one that trickles
    // a byte at a time is dropped too), a request body at most `maxBodyBytes`, and
    // `workers` requests are served at once; the others wait their turn.
    struct Options {
        std::string bindAddress = "127.0.0.1";
        int port = 0;   // 0: any free port (see Port())
        int workers = 32;
        int readTimeoutMs = 2000;
        int headerTimeoutMs = 5000;   // 0: no bound
        std::size_t maxBodyBytes = 1024 * 1024;
    };

    HttpListener();
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds and starts accepting; logs and returns false when the address or port is
    // unavailable. Stops a listener already running first.
    bool Start(const Options& options, Handler handler);
    // Stops accepting and waits for the listener thread. Safe to call when stopped.
    void Stop();

    bool IsListening() const;
    int Port() const { return port_; }
    const std::string& Address() const { return address_; }

private:
    struct Watch;
    std::shared_ptr<Watch> watch_;
    std::unique_ptr<HttpServerBackend> server_;
    std::thread thread_;
    int port_ = 0;
    std::string address_;
};

} // namespace engine::platform

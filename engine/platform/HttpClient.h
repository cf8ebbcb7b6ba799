#pragma once
#include <functional>
#include <string>

namespace engine::platform {

struct HttpResult {
    bool ok = false;       // a response with a 2xx status arrived in time
    long status = 0;       // the response's status; 0 when none arrived
    std::string body;      // the response body, also for an error status
    std::string error;     // why it failed (transport error, time-out or "HTTP <status>")
};

// HTTP GET off the main thread. The callback runs on the main thread (through
// MainThread::Post) exactly once per request.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;
    virtual ~HttpClient() = default;
    // Only http and https addresses are fetched; anything else fails.
    virtual void Get(const std::string& url, double timeoutSeconds, Callback callback) = 0;
};

} // namespace engine::platform

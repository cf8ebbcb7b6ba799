#pragma once
#include "engine/platform/HttpClient.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine::platform {

// libcurl on one worker thread; requests run one after another in order of asking.
// The destructor waits for the request in progress (bounded by its time-out).
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Get(const std::string& url, double timeoutSeconds, Callback callback) override;

    // The blocking request itself, on the calling thread (the worker uses it).
    static HttpResult Fetch(const std::string& url, double timeoutSeconds);

private:
    struct Job {
        std::string url;
        double timeout;
        Callback callback;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine::platform

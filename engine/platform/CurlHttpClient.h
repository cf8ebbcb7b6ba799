#pragma once
#include "engine/platform/HttpClient.h"

#include <condition_variable>
#include <cstddef>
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

    // No answer of this app's servers comes near this; a longer body is cut off as a failure
    // instead of growing until memory is gone.
    static constexpr std::size_t MAX_ANSWER_BYTES = 8u * 1024 * 1024;

    // The blocking request itself, on the calling thread (the worker uses it).
    static HttpResult Fetch(const std::string& url, double timeoutSeconds, std::size_t maxBytes = MAX_ANSWER_BYTES);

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

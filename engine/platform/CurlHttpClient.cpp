#include "engine/platform/CurlHttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/OutsideLinks.h"

#include <curl/curl.h>

namespace engine::platform {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

CurlHttpClient::CurlHttpClient() {
    GlobalInit();
    worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void CurlHttpClient::Get(const std::string& url, double timeoutSeconds, Callback callback) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{url, timeoutSeconds, std::move(callback)});
    }
    wake_.notify_one();
}

void CurlHttpClient::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpResult result = Fetch(job.url, job.timeout);
        if (job.callback) {
            MainThread::Post([cb = std::move(job.callback), r = std::move(result)] { cb(r); });
        }
    }
}

HttpResult CurlHttpClient::Fetch(const std::string& url, double timeoutSeconds) {
    HttpResult result;
    if (!IsOutsideLinkAllowed(url)) {
        result.error = "not an http or https address";
        Log::Warning("HTTP GET refused for " + url + ": " + result.error);
        return result;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "could not start a request";
        Log::Error("HTTP GET " + url + ": " + result.error);
        return result;
    }
    long timeoutMs = timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds * 1000.0) : 30000;
    if (timeoutMs < 1) timeoutMs = 1;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // Redirects may not lead to file:, ftp: or other schemes.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        result.ok = result.status >= 200 && result.status < 300;
        if (!result.ok) result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.error = code == CURLE_OPERATION_TIMEDOUT ? "timed out" : curl_easy_strerror(code);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        result.status = status;
    }
    curl_easy_cleanup(curl);
    if (!result.ok) Log::Warning("HTTP GET " + url + " failed: " + result.error);
    return result;
}

} // namespace engine::platform

/*
 * Fetches web addresses one at a time on a worker thread. Get queues a job under the mutex and
 * wakes Run, which takes jobs in order, fetches each without holding the lock and posts the
 * callback to the main thread. Fetch checks the address, gets libcurl's functions from Library and
 * collects the answer up to a size bound. Destruction waits until the queue is empty.
 */
#include "engine/platform/CurlHttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/OutsideLinks.h"

// Only the declarations: libcurl (and the TLS, LDAP and Kerberos libraries it pulls in) is
// opened on the worker thread at its first request, so loading it costs start-up nothing.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>
#include <dlfcn.h>

namespace engine::platform {
namespace {

// libcurl's entry points, usable only when ok is true.
struct Curl {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    bool ok = false;
};

// The signature comes from the field passed as out, so each name must be paired with its own
// field.
template <typename F>
bool Bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

// The library, opened and initialised once; null when it cannot be had (logged once).
const Curl* Library() {
    // A static local is initialised once even when threads race for it. A failure is kept as well,
    // so later requests do not try again. The library is never closed, as the pointers lead into
    // it.
    static const Curl curl = [] {
        Curl c;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) lib = dlopen("libcurl.so", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Error(std::string("HTTP: libcurl could not be loaded (") + dlerror() + "); requests fail");
            return c;
        }
        c.ok = Bind(lib, "curl_global_init", c.global_init) && Bind(lib, "curl_easy_init", c.easy_init) &&
               Bind(lib, "curl_easy_setopt", c.easy_setopt) && Bind(lib, "curl_easy_perform", c.easy_perform) &&
               Bind(lib, "curl_easy_getinfo", c.easy_getinfo) && Bind(lib, "curl_easy_strerror", c.easy_strerror) &&
               Bind(lib, "curl_easy_cleanup", c.easy_cleanup);
        if (!c.ok) {
            Log::Error("HTTP: libcurl lacks a function this client needs; requests fail");
            return c;
        }
        // Has to come before the first easy handle is made.
        c.global_init(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return curl.ok ? &curl : nullptr;
}

// Points at the result's text without owning it, so the result must outlive the transfer.
struct Body {
    std::string* text;
    size_t maxBytes;
    bool tooLarge = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<Body*>(target);
    const size_t n = size * count;
    // The text never exceeds maxBytes, so the subtraction cannot wrap. With a bound of 10 and 8
    // bytes held, a block of 2 is taken and one of 3 refused.
    if (n > body->maxBytes - body->text->size()) {
        // Answering less than was handed over makes libcurl stop the transfer.
        body->tooLarge = true;
        return 0;
    }
    body->text->append(data, n);
    return n;
}

// Addresses go into log lines cut short and without control characters.
std::string Shown(const std::string& url) {
    std::string out;
    // A line break in an address would split the log entry. An address of 201 bytes shows its
    // first 200 and then dots.
    for (size_t i = 0; i < url.size() && i < 200; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : url[i];
    }
    if (url.size() > 200) out += "...";
    return out;
}

} // namespace

CurlHttpClient::CurlHttpClient() {
    // Started in the constructor's body, when the mutex, queue and flag that Run uses already
    // exist.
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
            // The condition covers spurious wake-ups and jobs queued before the wait began.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // When stopping, jobs still queued are fetched first, so the destructor can wait for
            // several timeouts.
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

HttpResult CurlHttpClient::Fetch(const std::string& url, double timeoutSeconds, size_t maxBytes) {
    HttpResult result;
    if (!IsOutsideLinkAllowed(url)) {
        result.error = "not an http or https address";
        Log::Warning("HTTP GET refused for " + Shown(url) + ": " + result.error);
        return result;
    }
    const Curl* lib = Library();
    if (!lib) {
        result.error = "no HTTP library";
        return result;
    }
    CURL* curl = lib->easy_init();
    if (!curl) {
        result.error = "could not start a request";
        Log::Error("HTTP GET " + Shown(url) + ": " + result.error);
        return result;
    }
    // Zero or less means 30 seconds. A tiny value such as 0.0004 truncates to 0, which libcurl
    // reads as no limit, so it is raised to 1 ms.
    long timeoutMs = timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds * 1000.0) : 30000;
    if (timeoutMs < 1) timeoutMs = 1;
    lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib->easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals for timeouts, which does not suit a program with several
    // threads.
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // Redirects may not lead to file:, ftp: or other schemes.
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    Body body{&result.body, maxBytes};
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // A declared length past the bound fails before any of the body is read.
    lib->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    CURLcode code = lib->easy_perform(curl);
    // CURLE_OK only means the transfer finished; a 404 arrives here too and keeps its body, but is
    // not ok.
    if (code == CURLE_OK) {
        lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        result.ok = result.status >= 200 && result.status < 300;
        if (!result.ok) result.error = "HTTP " + std::to_string(result.status);
    } else {
        // The bound shows in two ways: AppendBody stopped the transfer, or the declared length was
        // already too big.
        const bool tooLarge = body.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
        result.error = tooLarge ? "the answer is larger than " + std::to_string(maxBytes) + " bytes"
                       : code == CURLE_OPERATION_TIMEDOUT ? "timed out" : lib->easy_strerror(code);
        // Other failures, such as a timeout, keep the part that arrived.
        if (tooLarge) result.body.clear();
        // Stays 0 if no answer came before the failure.
        long status = 0;
        lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        result.status = status;
    }
    lib->easy_cleanup(curl);
    if (!result.ok) Log::Warning("HTTP GET " + Shown(url) + " failed: " + result.error);
    return result;
}

} // namespace engine::platform

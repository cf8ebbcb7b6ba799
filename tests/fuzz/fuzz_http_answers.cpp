// libFuzzer target for HTTP answers: a loopback server sends the input as the whole answer,
// and the client gives a result without a crash, a hang or a body past its bound.
#include "engine/core/Log.h"
#include "engine/platform/CurlHttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdlib.h>
#include <string>
#include <thread>

namespace {

constexpr std::size_t kBound = 4096;

int g_listener = -1;
std::string g_url;

void Listen() {
    g_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(at);
    if (g_listener < 0 || ::bind(g_listener, reinterpret_cast<sockaddr*>(&at), len) != 0 ||
        ::listen(g_listener, 4) != 0 || ::getsockname(g_listener, reinterpret_cast<sockaddr*>(&at), &len) != 0)
        std::abort();
    g_url = "http://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/page";
}

// One connection: read what the client asks (up to the end of its headers), answer with
// `answer`, close.
void Answer(const std::string& answer) {
    int client = ::accept(g_listener, nullptr, nullptr);
    if (client < 0) return;
    std::string request;
    char chunk[2048];
    pollfd wait{client, POLLIN, 0};
    while (request.find("\r\n\r\n") == std::string::npos && ::poll(&wait, 1, 1000) > 0) {
        const ssize_t n = ::recv(client, chunk, sizeof(chunk), 0);
        if (n <= 0) break;
        request.append(chunk, static_cast<size_t>(n));
    }
    for (size_t sent = 0; sent < answer.size();) {
        const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    ::close(client);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    // An answer may redirect anywhere: every address but loopback goes to a closed loopback
    // port instead, so nothing leaves the machine (not even a name lookup).
    for (const char* name : {"http_proxy", "https_proxy", "ALL_PROXY"}) ::setenv(name, "http://127.0.0.1:9", 1);
    ::setenv("no_proxy", "127.0.0.1", 1);
    Listen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    std::thread server([&] { Answer(answer); });
    const engine::platform::HttpResult r = engine::platform::CurlHttpClient::Fetch(g_url, 2.0, kBound);
    server.join();
    if (r.body.size() > kBound) std::abort();
    if (r.ok && (r.status < 200 || r.status >= 300)) std::abort();
    if (!r.ok && r.error.empty()) std::abort();
    return 0;
}

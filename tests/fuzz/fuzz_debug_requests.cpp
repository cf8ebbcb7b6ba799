// libFuzzer target for the debug server's request checks: any Host, Origin, token and path
// is judged without a crash, and a foreign Host never passes on loopback.
#include "debugserver/RequestGuard.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace guard = Brackenfold::DebugServer::RequestGuard;
    std::string input(reinterpret_cast<const char*>(data), size);
    // Fields separated by newlines: Host, Origin, token, path.
    std::string fields[4];
    for (std::size_t i = 0, at = 0; i < 4; ++i) {
        const std::size_t end = input.find('\n', at);
        fields[i] = input.substr(std::min(at, input.size()), end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? input.size() : end + 1;
    }
    engine::platform::HttpRequestIn in;
    in.method = "GET";
    in.path = fields[3];
    in.headers.emplace("Host", fields[0]);
    if (!fields[1].empty()) in.headers.emplace("Origin", fields[1]);
    in.query.emplace("token", fields[2]);
    const bool loopback = guard::IsLoopbackHost(fields[0]);
    const std::string onLoopback = guard::RefusalOf(in, "127.0.0.1", "", false);
    if (!loopback && onLoopback.empty()) std::abort();
    const std::string elsewhere = guard::RefusalOf(in, "0.0.0.0", "0123456789abcdef0123456789abcdef", false);
    if (elsewhere.empty() && fields[2] != "0123456789abcdef0123456789abcdef") std::abort();
    return 0;
}

#pragma once
#include "engine/platform/HttpListener.h"

#include <string>

// Which requests the debug server takes: a page of another site must not reach it, even
// through a name that resolves to this machine (DNS rebinding).
namespace Brackenfold::DebugServer::RequestGuard {

// "localhost", "[::1]" or 127.x.x.x, with or without a port.
bool IsLoopbackHost(const std::string& hostHeader);

// Why the request is refused (empty when accepted). Bound to loopback: the Host must be a
// loopback name. An Origin, when sent, must be the request's own host. Bound elsewhere:
// every route but the static pages needs `token` (header "X-Debug-Token" or query "token").
std::string RefusalOf(const engine::platform::HttpRequestIn& in, const std::string& bindAddress,
                      const std::string& token, bool staticFile);

} // namespace Brackenfold::DebugServer::RequestGuard

#pragma once
#include <functional>
#include <regex>
#include <string>

namespace Brackenfold::DebugServer {

class RequestContext;

// One route of the debug server: a path pattern (case-insensitive), an HTTP-method pattern
// (case-sensitive) and whether the handler must run on the main thread.
struct RouteAttribute {
    using Callback = std::function<void(RequestContext&)>;

    RouteAttribute(const std::string& route, const std::string& methods, bool runOnMainThread, Callback callback = {})
        : m_route(route, std::regex::ECMAScript | std::regex::icase),
          m_methods(methods, std::regex::ECMAScript),
          m_runOnMainThread(runOnMainThread),
          m_callback(std::move(callback)) {}

    std::regex m_route;
    std::regex m_methods;
    bool m_runOnMainThread;
    Callback m_callback;
};

} // namespace Brackenfold::DebugServer

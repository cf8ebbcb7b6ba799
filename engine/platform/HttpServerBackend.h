#pragma once
#include <string>

#include "engine/platform/HttpListener.h"

namespace engine::platform {

// The HTTP server behind HttpListener. It lives in a module of its own (libengine_http.so,
// built beside the executables), opened when the first listener starts: the server library
// and the TLS libraries it links stay out of the game's start-up. The handler it is given
// never throws.
class HttpServerBackend {
public:
    virtual ~HttpServerBackend() = default;
    // Binds the address and port (0: any free one); the port bound, or 0 with `error` set.
    virtual int Bind(const HttpListener::Options& options, HttpListener::Handler handler, std::string& error) = 0;
    // Accepts and serves until Stop; returns when stopped.
    virtual void Listen() = 0;
    virtual bool IsRunning() const = 0;
    virtual void Stop() = 0;
};

} // namespace engine::platform

// The module's one entry point.
extern "C" engine::platform::HttpServerBackend* engine_http_create_backend();

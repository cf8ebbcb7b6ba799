/*
 * Describes DebugServer and DebugLog to the engine's reflection registry: a base type for both
 * and, for DebugServer, four fields. The quoted strings are the registered names, kept separately
 * from the C++ members they point to.
 */
#include "debugserver/DebugServerRegister.h"

#include "debugserver/DebugLog.h"
#include "debugserver/DebugServer.h"
#include "engine/reflect/Type.h"
#include "engine/ui/Image.h"

namespace Brackenfold::DebugServer {

void Register() {
    using engine::reflect::Type;
    Type<DebugServer>("Brackenfold::DebugServer::DebugServer")
        .Base<AbstractService>()
        .Field("Port", &DebugServer::Port)
        .Field("RegisterLogCallback", &DebugServer::RegisterLogCallback)
        .Field("BindAddress", &DebugServer::BindAddress)
        .Field("_uiButtonImage", &DebugServer::_uiButtonImage);
    Type<DebugLog>("DebugLog").Base<engine::Behaviour>();
}

} // namespace Brackenfold::DebugServer

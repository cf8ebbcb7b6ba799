#pragma once

namespace engine { class Component; }
namespace engine::reflect { struct TypeInfo; }

namespace Brackenfold::DebugServer {

// The first live component of `type` (or a type derived from it) among the loaded objects;
// null when there is none. Main thread only.
engine::Component* FindObjectOfType(const engine::reflect::TypeInfo& type);

} // namespace Brackenfold::DebugServer

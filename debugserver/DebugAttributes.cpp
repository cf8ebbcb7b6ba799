/*
 * Reads a marker string back into its attribute: the text after the prefix is kept as it stands,
 * so a marker ending at the colon yields an empty value, not nullopt.
 */
#include "debugserver/DebugAttributes.h"

namespace Brackenfold::DebugServer {

std::optional<DebugMenuCommandList> DebugMenuCommandList::FromMarker(std::string_view attribute) {
    if (attribute.substr(0, Prefix.size()) != Prefix) return std::nullopt;
    return DebugMenuCommandList(std::string(attribute.substr(Prefix.size())));
}

std::optional<DebugMenuCommandListCallback> DebugMenuCommandListCallback::FromMarker(std::string_view attribute) {
    if (attribute.substr(0, Prefix.size()) != Prefix) return std::nullopt;
    return DebugMenuCommandListCallback(std::string(attribute.substr(Prefix.size())));
}

} // namespace Brackenfold::DebugServer

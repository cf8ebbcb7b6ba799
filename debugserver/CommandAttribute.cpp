/*
 * Writes a console command as one marker string and reads it back, so that a method's attribute
 * list can carry it as plain text. The command must not hold '|', since the first bar ends it.
 */
#include "debugserver/CommandAttribute.h"

namespace Brackenfold::DebugServer {

// "Command:<command>|<main or nothing>|<help>": the help text comes last so it may hold '|'.
std::string CommandAttribute::Marker(const std::string& command, const std::string& help, bool runOnMainThread) {
    return std::string(Prefix) + command + "|" + (runOnMainThread ? "main" : "") + "|" + help;
}

std::optional<CommandAttribute> CommandAttribute::FromMarker(std::string_view attribute) {
    if (attribute.substr(0, Prefix.size()) != Prefix) return std::nullopt;
    std::string_view rest = attribute.substr(Prefix.size());
    // "Command:spawn||adds a|b" leaves "spawn||adds a|b": the bars at 5 and 6 enclose an empty
    // flag, and the help is "adds a|b".
    const std::size_t first = rest.find('|');
    if (first == std::string_view::npos) return CommandAttribute(std::string(rest), "");
    const std::size_t second = rest.find('|', first + 1);
    std::string_view flag = rest.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    std::string help = second == std::string_view::npos ? "" : std::string(rest.substr(second + 1));
    // Only the exact word "main" sets the flag.
    return CommandAttribute(std::string(rest.substr(0, first)), std::move(help), flag == "main");
}

} // namespace Brackenfold::DebugServer

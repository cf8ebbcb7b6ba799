#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brackenfold::DebugServer {

// A console command. On a registered method it is written as a marker string:
//     Type<T>(...).Method("Spawn", &T::Spawn).Attribute(CommandAttribute::Marker("spawn", "adds one"));
// The method takes nothing or a std::vector<std::string> of argument words.
class CommandAttribute {
public:
    using Callback = std::function<void(const std::vector<std::string>& args)>;
    using CallbackSimple = std::function<void()>;

    CommandAttribute(std::string command, std::string help, bool runOnMainThread = false)
        : m_command(std::move(command)), m_help(std::move(help)), m_runOnMainThread(runOnMainThread) {}

    static std::string Marker(const std::string& command, const std::string& help, bool runOnMainThread = false);
    // The attribute a marker stands for; nullopt when `attribute` is not a command marker.
    static std::optional<CommandAttribute> FromMarker(std::string_view attribute);

    std::string m_command;   // words separated by single spaces
    std::string m_help;
    bool m_runOnMainThread = false;
    Callback m_callback;

    static constexpr std::string_view Prefix = "Command:";
};

struct QueuedCommand {
    std::shared_ptr<CommandAttribute> command;
    std::vector<std::string> args;
};

} // namespace Brackenfold::DebugServer

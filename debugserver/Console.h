#pragma once
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "debugserver/CommandAttribute.h"
#include "debugserver/CommandTree.h"
#include "engine/core/Log.h"

namespace Brackenfold::DebugServer {

class RequestContext;

// The remote console: an output log of HTML fragments, the command history (newest first)
// and the command tree. Commands are the console's own "clear" and "help" plus registered
// component methods marked with CommandAttribute::Marker; nothing else can be run.
// Output, history and queue are locked, since log messages arrive from any thread; the tree
// and the commands themselves are used on the main thread.
class Console {
public:
    static constexpr const char* COMMAND_OUTPUT_PREFIX = "> ";
    // The output and the history are kept within these bounds, oldest entries dropped first.
    static constexpr std::size_t MAX_OUTPUT_ENTRIES = 5000;
    static constexpr std::size_t MAX_OUTPUT_BYTES = 1024 * 1024;
    static constexpr std::size_t MAX_HISTORY = 200;

    static Console& Instance();

    // --- routes (main thread) ---
    static void Output(RequestContext& context);
    static void Run(RequestContext& context);
    static void History(RequestContext& context);
    static void Complete(RequestContext& context);

    // --- operations ---
    // Echoes the line, puts it at the front of the history and runs it; an empty line is ignored.
    static void Run(const std::string& commandLine);
    static void Queue(std::shared_ptr<CommandAttribute> command, std::vector<std::string> args);
    // Runs the queued main-thread commands; called by the server every frame.
    static void Update();
    static void Log(std::string entry);
    static void Clear();
    static std::string Output();
    static std::string Complete(const std::string& partial);
    static std::optional<std::string> PreviousCommand(int index);
    // False, with the error "Command String cannot be empty", for an empty command.
    static bool RegisterCommand(const std::string& command, const std::string& description,
                                CommandAttribute::Callback callback, bool runOnMainThread);
    static void Help();
    // Formats one engine log message into the output; safe on any thread.
    static void LogCallback(const std::string& message, const std::string& stackTrace, engine::LogLevel logType);
    // Text made safe to show inside the output's HTML.
    static std::string Escape(const std::string& text);

    // Builds the tree again: the console's own commands, then every marked registered method.
    void RegisterAttributes();

private:
    Console();
    void AddBuiltIns();

    CommandTree m_commands;
    std::deque<std::string> m_output;
    std::size_t m_outputBytes = 0;
    std::deque<std::string> m_history;
    std::deque<QueuedCommand> m_commandQueue;
    mutable std::mutex m_lock;
};

} // namespace Brackenfold::DebugServer

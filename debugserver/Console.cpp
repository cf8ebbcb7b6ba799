/*
 * Runs text commands, keeps their output and history, and exposes both to HTTP requests through
 * the route overloads. A line passed to Run is echoed and put into the history, then goes to the
 * command tree, which calls the command or hands it to Queue; queued commands wait until Update is
 * called. Commands come from marked methods in the type registry, from RegisterCommand and from
 * two built-ins. Output entries are HTML, so plain text has to pass through Escape before Log.
 * m_lock guards the output, the history and the queue.
 */
#include "debugserver/Console.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <ctime>

#include "debugserver/RequestContext.h"
#include "debugserver/ResponseExtension.h"
#include "debugserver/SceneLookup.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace Brackenfold::DebugServer {
namespace {

std::string ShortTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // "HH:MM" and its terminator need 6 of the 8 bytes.
    char text[8];
    std::strftime(text, sizeof(text), "%H:%M", &local);
    return text;
}

// LogCallback uses the result as a CSS class name, so a change here also changes which page styles
// apply.
const char* LevelName(engine::LogLevel level) {
    switch (level) {
    case engine::LogLevel::Warning: return "Warning";
    case engine::LogLevel::Error: return "Error";
    default: return "Log";
    }
}

// A registered component method as a command callback: runs on the first object of its
// type in the loaded scenes. Looked up by name each time, so a re-registered type is used.
CommandAttribute::Callback MethodCallback(const std::string& typeName, const std::string& methodName, bool takesArgs) {
    // The names are captured by copy because the callback is stored in the tree and outlives this
    // call.
    return [typeName, methodName, takesArgs](const std::vector<std::string>& args) {
        const engine::reflect::TypeInfo* type = engine::reflect::Registry::Find(typeName);
        const engine::reflect::MethodInfo* method = type ? type->FindMethod(methodName) : nullptr;
        engine::Component* target = type ? FindObjectOfType(*type) : nullptr;
        // An unregistered type leaves both pointers null, so this one check covers a missing type,
        // a missing method and a type without an object.
        if (!method || !target) {
            Console::Log(Console::Escape("no " + typeName + " in the loaded scenes for " + methodName));
            return;
        }
        method->invoke(*target, takesArgs ? std::any(args) : std::any());
    };
}

} // namespace

Console& Console::Instance() {
    static Console instance;
    return instance;
}

// This runs while the static in Instance() is still being built, so the registration has to work
// on the members directly; calling Instance() from here would re-enter that initialisation.
Console::Console() { RegisterAttributes(); }

void Console::AddBuiltIns() {
    auto clear = std::make_shared<CommandAttribute>("clear", "clears console output");
    clear->m_callback = [](const std::vector<std::string>&) { Clear(); };
    m_commands.Add(clear);
    auto help = std::make_shared<CommandAttribute>("help", "prints commands");
    help->m_callback = [](const std::vector<std::string>&) { Help(); };
    m_commands.Add(help);
}

void Console::RegisterAttributes() {
    // Starting from an empty tree drops commands added through RegisterCommand too; they have to
    // be registered again after a later call.
    m_commands = CommandTree();
    // The built-ins go in first, so a marked method called "help" or "clear" replaces them.
    AddBuiltIns();
    for (const engine::reflect::TypeInfo* type : engine::reflect::Registry::All()) {
        for (const engine::reflect::MethodInfo& method : type->methods) {
            std::vector<CommandAttribute> marked;
            for (const std::string& attribute : method.attributes)
                if (auto command = CommandAttribute::FromMarker(attribute)) marked.push_back(std::move(*command));
            // Most methods carry no command marker. One with several markers gets a command for
            // each of them.
            if (marked.empty()) continue;
            const bool takesArgs = method.arity == 1;
            // MethodCallback passes the words as a std::any holding exactly this vector type, so a
            // method with a different single argument is refused here.
            if (takesArgs && method.argType != std::type_index(typeid(std::vector<std::string>))) {
                engine::Log::Error("Method " + type->name + "." + method.name +
                                   " takes the wrong arguments for a console command.");
                continue;
            }
            for (CommandAttribute& command : marked) {
                if (command.m_command.empty()) {
                    engine::Log::Error("Method " + type->name + "." + method.name + " needs a valid command name.");
                    continue;
                }
                // A marker carries only text, so the callback is attached here, before the command
                // is moved into the tree.
                command.m_callback = MethodCallback(type->name, method.name, takesArgs);
                m_commands.Add(std::make_shared<CommandAttribute>(std::move(command)));
            }
        }
    }
}

// --- routes ---

void Console::Output(RequestContext& context) {
    ResponseExtension::WriteString(context.Response(), Output(), "text/plain");
}

void Console::Run(RequestContext& context) {
    auto command = context.Query("command");
    // A missing query is a bad request, while an empty one is accepted and runs nothing.
    if (!command) throw BadRequest("no \"command\" query");
    const std::string line = UnescapeDataString(*command);
    if (!line.empty()) Run(line);
    // The status does not tell how the command went; even "command not found" appears only in the
    // console output.
    context.Response().status = 200;
}

void Console::History(RequestContext& context) {
    auto index = context.Query("index");
    std::string text;
    if (index && !index->empty()) {
        int value = 0;
        auto [end, error] = std::from_chars(index->data(), index->data() + index->size(), value);
        // from_chars stops at the first character it cannot use, so "3x" parses as 3 and only the
        // end check refuses it. "-1" is a whole number and passes; PreviousCommand then finds
        // nothing and the answer is empty text.
        if (error != std::errc() || end != index->data() + index->size())
            throw BadRequest("\"index\" is not a whole number: " + *index);
        text = PreviousCommand(value).value_or("");
    }
    ResponseExtension::WriteString(context.Response(), text, "text/plain");
}

void Console::Complete(RequestContext& context) {
    auto command = context.Query("command");
    ResponseExtension::WriteString(context.Response(), command ? Complete(*command) : std::string(), "text/plain");
}

// --- operations ---

void Console::Run(const std::string& commandLine) {
    if (commandLine.empty()) return;
    Console& console = Instance();
    // Echoed before the command runs, so that its output follows the line that caused it.
    Log(COMMAND_OUTPUT_PREFIX + Escape(commandLine));
    {
        // Held for the history alone: the command run below may call Log or Queue, which take
        // m_lock themselves.
        std::lock_guard lock(console.m_lock);
        // The newest line goes to the front, so the one dropped at the back is the oldest.
        console.m_history.push_front(commandLine);
        if (console.m_history.size() > MAX_HISTORY) console.m_history.pop_back();
    }
    console.m_commands.Run(commandLine);
}

void Console::Queue(std::shared_ptr<CommandAttribute> command, std::vector<std::string> args) {
    Console& console = Instance();
    std::lock_guard lock(console.m_lock);
    console.m_commandQueue.push_back({std::move(command), std::move(args)});
}

void Console::Update() {
    Console& console = Instance();
    // Runs until the queue is empty, so a command queued by another command still runs in this
    // call. One that queues itself again each time would keep Update from returning.
    for (;;) {
        QueuedCommand next;
        {
            std::lock_guard lock(console.m_lock);
            if (console.m_commandQueue.empty()) return;
            next = std::move(console.m_commandQueue.front());
            console.m_commandQueue.pop_front();
        }
        // Outside the lock: a command may log or queue another.
        if (next.command && next.command->m_callback) next.command->m_callback(next.args);
    }
}

void Console::Log(std::string entry) {
    Console& console = Instance();
    std::lock_guard lock(console.m_lock);
    // Bounded: a long run logs without end. The oldest entries go first.
    if (entry.size() > MAX_OUTPUT_BYTES / 4) {
        // One huge entry would otherwise push out all the others. The dots come on top of the cut
        // length.
        entry.resize(MAX_OUTPUT_BYTES / 4);
        entry += "...";
    }
    // Added before the move, which leaves the string's content unspecified. The total must stay
    // equal to the sum of the stored sizes, because the loop below subtracts them again.
    console.m_outputBytes += entry.size();
    console.m_output.push_back(std::move(entry));
    while (console.m_output.size() > MAX_OUTPUT_ENTRIES || console.m_outputBytes > MAX_OUTPUT_BYTES) {
        console.m_outputBytes -= console.m_output.front().size();
        console.m_output.pop_front();
    }
}

void Console::Clear() {
    Console& console = Instance();
    std::lock_guard lock(console.m_lock);
    console.m_output.clear();
    // Reset together with the entries; a stale total would make Log discard new ones too early.
    console.m_outputBytes = 0;
}

std::string Console::Output() {
    Console& console = Instance();
    std::lock_guard lock(console.m_lock);
    std::string out;
    for (std::size_t i = 0; i < console.m_output.size(); ++i) {
        // The line break stands between entries only. An entry may hold breaks of its own, as the
        // help text does, so lines and entries do not match one to one.
        if (i) out += "\n";
        out += console.m_output[i];
    }
    return out;
}

std::string Console::Complete(const std::string& partial) { return Instance().m_commands.Complete(partial); }

std::optional<std::string> Console::PreviousCommand(int index) {
    Console& console = Instance();
    std::lock_guard lock(console.m_lock);
    // Index 0 is the latest line. With three lines stored, 0 to 2 are valid, while 3 and -1 give
    // nullopt.
    if (index < 0 || static_cast<std::size_t>(index) >= console.m_history.size()) return std::nullopt;
    return console.m_history[static_cast<std::size_t>(index)];
}

bool Console::RegisterCommand(const std::string& command, const std::string& description,
                              CommandAttribute::Callback callback, bool runOnMainThread) {
    if (command.empty()) {
        engine::Log::Error("Command String cannot be empty");
        return false;
    }
    auto attribute = std::make_shared<CommandAttribute>(command, description, runOnMainThread);
    attribute->m_callback = std::move(callback);
    // A command of the same words is replaced without notice, and true is returned then as well.
    Instance().m_commands.Add(std::move(attribute));
    return true;
}

void Console::Help() {
    auto commands = Instance().m_commands.Commands();
    // Sorts a separate list of shared pointers, so the tree keeps its order. Names compare as
    // written, which puts upper-case letters before lower-case ones.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const auto& a, const auto& b) { return a->m_command < b->m_command; });
    std::string text = "Commands:";
    for (const auto& command : commands) text += "\n" + Escape(command->m_command) + " : " + Escape(command->m_help);
    // The names and help texts are already escaped, so the span added here remains real markup.
    // The whole list is a single entry and counts once towards the entry limit.
    Log("<span class='Help'>" + text + "</span>");
}

void Console::LogCallback(const std::string& message, const std::string& stackTrace, engine::LogLevel logType) {
    const std::string time = "[" + ShortTime() + "] ";
    // Info messages are stored without their stack trace.
    if (logType == engine::LogLevel::Info) {
        Log(time + Escape(message) + "<br/>");
        return;
    }
    // Escaped before the breaks are put in; the other way round the "<br>" tags would show up as
    // text.
    std::string trace = Escape(stackTrace);
    // The search goes on 4 characters later, just past the inserted "<br>".
    for (std::size_t at = trace.find('\n'); at != std::string::npos; at = trace.find('\n', at + 4))
        trace.replace(at, 1, "<br>");
    // The span opened in this entry is closed at the end of the next one, so the two calls belong
    // together and in this order.
    Log(time + "<span class='" + LevelName(logType) + "'>" + Escape(message));
    Log("<p class='small'>" + trace + "</p> </span><br/>");
}

std::string Console::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Each character is replaced in a single pass, so the '&' of a new escape is not escaped
    // again: "a<b & c" becomes "a&lt;b &amp; c".
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

} // namespace Brackenfold::DebugServer

// The debug server's file and developer-button routes.
#include "debugserver/DebugServer.h"

#include <any>
#include <cctype>
#include <charconv>

#include "debugserver/DebugAttributes.h"
#include "debugserver/RequestContext.h"
#include "debugserver/ResponseExtension.h"
#include "debugserver/SceneLookup.h"
#include "debugserver/StaticFiles.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Brackenfold::DebugServer {
namespace {

// Type names for the function list and for ConvertArgument's error text, in .NET's spelling. A
// type outside the table falls back to type.name(), whose text depends on the compiler.
std::string ShortTypeName(std::type_index type) {
    if (type == typeid(std::string)) return "String";
    if (type == typeid(int)) return "Int32";
    if (type == typeid(float)) return "Single";
    if (type == typeid(double)) return "Double";
    if (type == typeid(bool)) return "Boolean";
    if (type == typeid(std::vector<std::string>)) return "String[]";
    return type.name();
}

// Succeeds only when the number fills the whole text: from_chars stops at the first character it
// cannot use, so "12a" gives nullopt. Empty text, leading blanks and out-of-range values do too.
template <class N>
std::optional<N> ParseNumber(const std::string& text) {
    N value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A developer-button argument (always a string on the wire) as the method's own type.
std::any ConvertArgument(const std::string& text, std::type_index type) {
    if (type == typeid(std::string)) return text;
    if (type == typeid(std::vector<std::string>)) return std::vector<std::string>{text};
    if (type == typeid(bool)) {
        if (text == "true" || text == "True" || text == "1") return true;
        if (text == "false" || text == "False" || text == "0") return false;
    } else if (type == typeid(int)) {
        if (auto v = ParseNumber<int>(text)) return *v;
    } else if (type == typeid(float)) {
        if (auto v = ParseNumber<float>(text)) return *v;
    } else if (type == typeid(double)) {
        if (auto v = ParseNumber<double>(text)) return *v;
    }
    throw BadRequest("argument \"" + text + "\" does not fit " + ShortTypeName(type));
}

} // namespace

// Serves the file named by the route pattern's first capture group. When no file resolves or it
// cannot be read, only `pass` is set and the response stays as it was.
void DebugServer::FileHandler(RequestContext& context, bool download) {
    const std::string relative = context.match[1].str();
    const auto file = ResolveStaticFile(fileRoot, relative);
    if (!file) {
        context.pass = true;
        return;
    }
    std::string extension = file->extension().string();
    // extension() keeps its leading dot, while the table is compared without one: "Page.HTML"
    // gives ".HTML", then "HTML", then "html".
    if (!extension.empty()) extension.erase(0, 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string type = "application/octet-stream";
    if (!download)
        for (const auto& [ext, mime] : fileTypes())
            if (ext == extension) type = mime;
    if (!ResponseExtension::WriteFile(context.Response(), *file, type, download)) context.pass = true;
}

// Walks the methods of the registered types and fills two results: _methods for CallFunction to
// search and _methodString for GetAllFunctions to send. Both are cleared first, so a second run
// does not double the entries.
void DebugServer::BuildMethodList() {
    _methodsBuilt = true;
    _methods.clear();
    _methodString.clear();
    for (const engine::reflect::TypeInfo* type : engine::reflect::Registry::All()) {
        for (const engine::reflect::MethodInfo& method : type->methods) {
            for (const std::string& attribute : method.attributes) {
                if (attribute == DebugMenuCommand::Marker) {
                    _methods.push_back({type->name, method.name, method.arity, method.argType});
                    // A method "Jump" taking one int adds "Jump[Int32]"; one taking nothing adds
                    // "Jump[]".
                    _methodString += method.name + "[" + (method.arity == 1 ? ShortTypeName(method.argType) : "") + "]\n";
                } else if (DebugMenuCommandList::FromMarker(attribute)) {
                    // Called once as the list is made; what it gives is not listed.
                    if (engine::Component* target = FindObjectOfType(*type)) method.invoke(*target, std::any());
                }
            }
        }
    }
}

// Builds the list on first use and then reuses it. With nothing listed, WriteString answers 200
// without a body.
void DebugServer::GetAllFunctions(RequestContext& context) {
    if (!_methodsBuilt) BuildMethodList();
    ResponseExtension::WriteString(context.Response(), _methodString, "text/plain");
}

// Runs a command such as "Jump,3": name "Jump", argument "3". The loop does not stop at the first
// match, so methods of that name on several types can all run. It searches _methods as
// BuildMethodList left it and does not build it here.
void DebugServer::CallFunction(RequestContext& context) {
    auto command = context.Query("command");
    if (!command) throw BadRequest("no \"command\" query");
    // Unescaping comes before splitting, so a comma that was still escaped separates too. SplitAt
    // returns at least one piece, which keeps front() valid.
    std::vector<std::string> pieces = SplitAt(UnescapeDataString(*command), ',');
    const std::string name = pieces.front();
    if (name.empty()) return;
    const std::vector<std::string> args(pieces.begin() + 1, pieces.end());
    for (const DebugMethod& entry : _methods) {
        // An entry without parameters matches whatever arguments came. Otherwise the counts must
        // be equal, which is why args.front() exists below for arity 1.
        if (entry.method != name || (entry.arity != static_cast<int>(args.size()) && entry.arity != 0)) continue;
        const engine::reflect::TypeInfo* type = engine::reflect::Registry::Find(entry.type);
        const engine::reflect::MethodInfo* method = type ? type->FindMethod(entry.method) : nullptr;
        engine::Component* target = type ? FindObjectOfType(*type) : nullptr;
        if (!method || !target) {
            engine::Log::Warning("DebugServer: no " + entry.type + " in the loaded scenes for " + entry.method);
            continue;
        }
        const std::any argument = entry.arity == 1 ? ConvertArgument(args.front(), entry.argType) : std::any();
        std::optional<std::string> result;
        method->invokeForResult(*target, argument, &result);
        // A later non-empty result replaces an earlier one, since WriteString overwrites the body.
        if (result) ResponseExtension::WriteString(context.Response(), *result, "text/plain");
    }
}

} // namespace Brackenfold::DebugServer

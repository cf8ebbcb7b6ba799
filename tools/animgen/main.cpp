// animgen: turns the short animation sources of a folder into animator controllers and
// their clips, in the format the engine's animator reads.
//
//   animgen --in SOURCES_DIR --out RESOURCES_DIR [--stamp FILE]
//
// Every *.json file of SOURCES_DIR (read in name order) holds "controllers": [controller, ...]:
//   "name":       "Animators/HeroSwiftail"     resource path of the controller, no extension
//   "parameters": {"grounded": "Bool", "jump": "Trigger", "type": "Int", "anim_speed": 0.0}
//                 a type name, or a number (a Float with that default), or true/false (a Bool)
//   "layers":     [ layer, ... ]   the first is the base layer; later ones override it
// A layer:
//   "name": "Powered", "weight": 0, "default": "Off",
//   "states": {"Run": state, ...},    in order; the first is the default unless "default" says
//   "any":    [ transition, ... ]     from any state
// A state:
//   "clip": clip, "speed": 1, "speedParameter": "anim_speed", "to": [ transition, ... ]
// A transition:
//   "state": "Jump", "when": "jump" | ["!grounded", "type==2", "speed>0.5"],
//   "exit": 1.0 (normalised exit time), "fade": 0.1 (seconds), "offset": 0, "self": false
// A clip: "length", "loop", "curves" (as the engine reads them), "events":
//   [{"time": 0.5, "call": "Method", "parameter": 1}], and "frames", a sprite cycle:
//   {"path": "Costume", "sprite": "heroes/swiftail_run", "count": 4, "fps": 12}
//   (keys "sheet#0" .. "sheet#count-1") or {"path": ..., "sprites": ["a", "b"], "fps": 8}.
//   "length" defaults to the frames' length or the last key.
// Output: RESOURCES_DIR/<name>.json and one clip per state at
// RESOURCES_DIR/Animations/<controller file name>_<layer index>_<state>.json. A condition on
// an undeclared parameter or one of the wrong type, a transition to an unknown state or a
// clip without length stops the tool with one line naming the file and the place.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Carries one line that names the place inside a source; main catches it with every other
// std::exception and puts the source's path in front, so the messages built here leave that path
// out.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Works out a parameter's type from how it is declared. A literal number is a Float even when it
// is whole, so "lives": 3 gives a Float; an Int has to be asked for by name and then carries no
// default.
std::string TypeOf(const json& declared, const std::string& where) {
    if (declared.is_string()) {
        const std::string t = declared.get<std::string>();
        if (t == "Float" || t == "Int" || t == "Bool" || t == "Trigger") return t;
        throw Failure(where + ": unknown parameter type '" + t + "'");
    }
    if (declared.is_boolean()) return "Bool";
    if (declared.is_number()) return "Float";
    throw Failure(where + ": a parameter type must be a name, a number or true/false");
}

// Builds the output list and, on the side, fills types, which Condition and the speed parameter
// check look names up in. It therefore has to run before the first layer is converted. The ordered
// json keeps the parameters in the order of the source.
json Parameters(const json& src, const std::string& where, std::map<std::string, std::string>& types) {
    json out = json::array();
    if (!src.is_object()) throw Failure(where + ": \"parameters\" must be an object");
    for (const auto& [name, declared] : src.items()) {
        const std::string type = TypeOf(declared, where + " parameter '" + name + "'");
        types[name] = type;
        json p = {{"name", name}, {"type", type}};
        // A literal is both the type and the default. A parameter declared by type name gets no
        // "default" key.
        if (declared.is_number()) p["default"] = declared;
        if (declared.is_boolean()) p["default"] = declared;
        out.push_back(p);
    }
    return out;
}

// Splits a condition at its operator and checks the parameter's type against it: "speed>0.5"
// becomes parameter speed, mode Greater, threshold 0.5. Spaces before the operator stay in the
// name, so "speed >0.5" looks up "speed " and fails as undeclared.
json Condition(const std::string& text, const std::map<std::string, std::string>& types, const std::string& where) {
    static const char* kOps[] = {"==", "!=", ">", "<"};
    // Runs parallel to kOps: the mode at an index belongs to the operator at the same index, and
    // the two equality tests have to stay first for the i < 2 check below.
    static const char* kModes[] = {"Equals", "NotEqual", "Greater", "Less"};
    // Operators are looked for before the leading '!' is considered, so "type!=2" is read as a
    // comparison and "!grounded", which contains none of the four, falls through to the flag form.
    for (int i = 0; i < 4; ++i) {
        const auto at = text.find(kOps[i]);
        if (at == std::string::npos) continue;
        const std::string name = text.substr(0, at);
        const std::string value = text.substr(at + std::string(kOps[i]).size());
        auto it = types.find(name);
        if (it == types.end()) throw Failure(where + ": condition on undeclared parameter '" + name + "'");
        if (it->second != "Float" && it->second != "Int")
            throw Failure(where + ": '" + text + "' compares a parameter that is no number");
        // Equality is kept to whole numbers; a Float can be compared with > and < alone.
        if (i < 2 && it->second != "Int") throw Failure(where + ": '" + text + "' needs an Int parameter");
        float threshold = 0;
        try {
            // stof throws both when there is no number to read and when it does not fit a float;
            // either way the author gets the condition's text instead of the library's message.
            threshold = std::stof(value);
        } catch (...) {
            throw Failure(where + ": bad number in '" + text + "'");
        }
        return {{"parameter", name}, {"mode", kModes[i]}, {"threshold", threshold}};
    }
    // No operator was found, so the text is a bare flag, with an optional '!' in front:
    // "!grounded" gives parameter grounded with mode IfNot.
    const bool negated = !text.empty() && text[0] == '!';
    const std::string name = negated ? text.substr(1) : text;
    auto it = types.find(name);
    if (it == types.end()) throw Failure(where + ": condition on undeclared parameter '" + name + "'");
    if (it->second != "Bool" && it->second != "Trigger")
        throw Failure(where + ": '" + text + "' needs a Bool or Trigger parameter");
    // A negated Bool is a state that can be tested, but a trigger is a one-time signal, so its
    // absence is refused as a condition.
    if (negated && it->second == "Trigger") throw Failure(where + ": a trigger cannot be negated");
    return {{"parameter", name}, {"mode", negated ? "IfNot" : "If"}};
}

// Converts one transition, for a state's "to" list as well as for a layer's "any" list. The states
// passed in are those of the layer being built, so a transition cannot lead into another layer.
// Optional keys missing from the source are left out of the output too.
json Transition(const json& src, const std::set<std::string>& states, const std::map<std::string, std::string>& types,
                const std::string& where) {
    if (!src.is_object() || !src.contains("state")) throw Failure(where + ": a transition needs \"state\"");
    const std::string to = src["state"].get<std::string>();
    if (!states.count(to)) throw Failure(where + ": transition to unknown state '" + to + "'");
    json out = {{"to", to}};
    // The presence of "exit" is what switches the exit time on, so an exit of 0 still counts as
    // one.
    if (src.contains("exit")) {
        out["hasExitTime"] = true;
        out["exitTime"] = src["exit"];
    }
    if (src.contains("fade")) out["duration"] = src["fade"];
    if (src.contains("offset")) out["offset"] = src["offset"];
    if (src.contains("self")) out["canTransitionToSelf"] = src["self"];
    // A single string and a list of one give the same output; the conditions of a list keep their
    // order.
    json conditions = json::array();
    if (src.contains("when")) {
        const json& when = src["when"];
        if (when.is_string()) conditions.push_back(Condition(when.get<std::string>(), types, where));
        else if (when.is_array())
            for (const json& w : when) conditions.push_back(Condition(w.get<std::string>(), types, where));
        else throw Failure(where + ": \"when\" must be a condition or a list of them");
    }
    if (!conditions.empty()) out["conditions"] = conditions;
    // With neither a condition nor an exit time, nothing would say when to leave the state. An
    // empty "when" list counts as no condition and is refused here as well, unless "exit" is
    // given.
    if (conditions.empty() && !src.contains("exit")) throw Failure(where + ": a transition needs \"when\" or \"exit\"");
    return out;
}

// Gathers the curves, the sprite cycle and the events of one clip, and keeps the latest time met
// in last, which becomes the length when the source gives none.
json Clip(const json& src, const std::string& where) {
    if (!src.is_object()) throw Failure(where + ": a clip must be an object");
    json out = json::object();
    out["loop"] = src.value("loop", false);
    // This is a copy, because the sprite cycle below is appended to the curves the source already
    // has.
    json curves = src.contains("curves") ? src["curves"] : json::array();
    float last = 0;
    for (const json& c : curves)
        if (c.contains("keys") && c["keys"].is_array())
            for (const json& k : c["keys"]) last = std::max(last, k.is_array() ? k[0].get<float>() : k.value("time", 0.f));
    if (src.contains("frames")) {
        const json& f = src["frames"];
        const float fps = f.value("fps", 8.f);
        // Checked before the divisions below, which turn frame numbers into seconds.
        if (fps <= 0) throw Failure(where + ": frames need a positive fps");
        std::vector<std::string> sprites;
        // An explicit list wins over "sprite" and "count" when both are present.
        if (f.contains("sprites")) {
            for (const json& s : f["sprites"]) sprites.push_back(s.get<std::string>());
        } else {
            const std::string sheet = f.value("sprite", std::string());
            const int count = f.value("count", 0);
            if (sheet.empty() || count <= 0) throw Failure(where + ": frames need \"sprite\" and \"count\", or \"sprites\"");
            // Sheet names count from zero: a count of 3 gives "#0", "#1" and "#2".
            for (int i = 0; i < count; ++i) sprites.push_back(sheet + "#" + std::to_string(i));
        }
        json keys = json::array();
        // Frame i starts at i / fps, so four frames at 8 fps get keys at 0, 0.125, 0.25 and 0.375.
        for (std::size_t i = 0; i < sprites.size(); ++i) keys.push_back({static_cast<float>(i) / fps, sprites[i]});
        json curve = {{"property", "sprite"}, {"keys", keys}};
        if (f.contains("path")) curve["path"] = f["path"];
        curves.push_back(curve);
        // Uses the number of frames, not the last key, so that the final picture is shown as long
        // as the others: four frames at 8 fps last 0.5 seconds although the last key is at 0.375.
        last = std::max(last, static_cast<float>(sprites.size()) / fps);
    }
    json events = json::array();
    if (src.contains("events"))
        for (const json& e : src["events"]) {
            if (!e.contains("call")) throw Failure(where + ": an event needs \"call\"");
            json ev = {{"time", e.value("time", 0.f)}, {"function", e["call"]}};
            if (e.contains("parameter")) ev["parameter"] = e["parameter"];
            events.push_back(ev);
            // An event after the last key stretches the default length, so that the clip runs far
            // enough to reach it.
            last = std::max(last, e.value("time", 0.f));
        }
    // A given length is taken as it stands, even when it is shorter than the last key or event.
    const float length = src.contains("length") ? src["length"].get<float>() : last;
    // Also catches a clip whose single key sits at time 0: last stays 0, so such a still pose has
    // to state its "length".
    if (length <= 0) throw Failure(where + ": the clip has no length");
    out["length"] = length;
    out["curves"] = curves;
    if (!events.empty()) out["events"] = events;
    return out;
}

// Writes one resource and then adds its path, without extension, to written, which main puts into
// the stamp file. The name is added after the flush has succeeded, so the list holds finished
// files.
void Write(const fs::path& file, const json& j, std::string& written, const std::string& name) {
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, opening the file fails and
    // the check after the flush reports it.
    fs::create_directories(file.parent_path(), error);
    // Binary mode keeps line ends the same on every platform.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << j.dump(1) << "\n";
    if (!stream.flush()) throw Failure("cannot write " + file.string());
    written += name + "\n";
}

// Converts one controller in a fixed order: parameters first, since conditions need their types,
// then layer by layer with each clip written as its state is met, and the controller's own file
// last. A Failure on the way therefore leaves that file unwritten.
void Controller(const json& src, const fs::path& out, std::string& written, std::set<std::string>& seen,
                const std::string& file) {
    const std::string name = src.value("name", std::string());
    if (name.empty() || name.find("..") != std::string::npos) throw Failure(file + ": a controller needs a relative \"name\"");
    // The set belongs to main and spans all sources, so the same name in two different files is
    // refused too.
    if (!seen.insert(name).second) throw Failure(file + ": controller '" + name + "' is described twice");
    std::map<std::string, std::string> types;
    json controller = json::object();
    controller["parameters"] = src.contains("parameters") ? Parameters(src["parameters"], name, types) : json::array();
    // Clip names use just the last part of the path: "Animators/HeroSwiftail" gives clips that
    // begin with "HeroSwiftail_".
    const std::string base = fs::path(name).filename().string();
    json layers = json::array();
    // The two branches have different value kinds, so the result is a temporary copy; binding it
    // to a const reference keeps it alive to the end of the function.
    const json& layerSources = src.contains("layers") ? src["layers"] : json::array();
    if (!layerSources.is_array() || layerSources.empty()) throw Failure(name + ": a controller needs \"layers\"");
    for (std::size_t li = 0; li < layerSources.size(); ++li) {
        const json& ls = layerSources[li];
        // Unnamed layers become "Base Layer", "Layer 1", "Layer 2" and so on, by their index.
        const std::string layerName = ls.value("name", li == 0 ? std::string("Base Layer") : "Layer " + std::to_string(li));
        const std::string where = name + " layer '" + layerName + "'";
        if (!ls.contains("states") || !ls["states"].is_object() || ls["states"].empty())
            throw Failure(where + ": a layer needs \"states\"");
        std::set<std::string> states;
        // All names are collected before the first state is converted, so that a transition may
        // point to a state further down the list.
        for (const auto& [stateName, state] : ls["states"].items()) states.insert(stateName);
        json layer = {{"name", layerName}};
        if (ls.contains("weight")) layer["weight"] = ls["weight"];
        // The ordered json makes begin() the first state as written; a json type that sorts its
        // keys would pick the alphabetically first one. The check above ensures that there is one.
        const std::string def = ls.value("default", ls["states"].begin().key());
        if (!states.count(def)) throw Failure(where + ": unknown default state '" + def + "'");
        layer["defaultState"] = def;
        json outStates = json::array();
        for (const auto& [stateName, state] : ls["states"].items()) {
            const std::string at = where + " state '" + stateName + "'";
            json s = {{"name", stateName}};
            // A state without a clip is allowed and simply gets no "clip" key, as an "Off" state
            // may need.
            if (state.contains("clip")) {
                // The layer index keeps states of the same name apart: Run in layers 0 and 1 gives
                // "_0_Run" and "_1_Run".
                const std::string clipName = "Animations/" + base + "_" + std::to_string(li) + "_" + stateName;
                Write(out / (clipName + ".json"), Clip(state["clip"], at), written, clipName);
                s["clip"] = clipName;
            }
            if (state.contains("speed")) s["speed"] = state["speed"];
            if (state.contains("speedParameter")) {
                const std::string p = state["speedParameter"].get<std::string>();
                // The count is tested first, so the lookup with [] cannot add an undeclared name
                // to types.
                if (!types.count(p) || types[p] != "Float") throw Failure(at + ": speed parameter '" + p + "' is no Float");
                s["speedParameter"] = p;
            }
            json transitions = json::array();
            if (state.contains("to"))
                for (const json& t : state["to"]) transitions.push_back(Transition(t, states, types, at));
            if (!transitions.empty()) s["transitions"] = transitions;
            outStates.push_back(s);
        }
        layer["states"] = outStates;
        // These transitions are checked against the same state names and parameter types as those
        // of a single state.
        if (ls.contains("any")) {
            json any = json::array();
            for (const json& t : ls["any"]) any.push_back(Transition(t, states, types, where + " any state"));
            layer["anyState"] = any;
        }
        layers.push_back(layer);
    }
    controller["layers"] = layers;
    Write(out / (name + ".json"), controller, written, name);
}

int Usage() {
    std::fprintf(stderr, "usage: animgen --in SOURCES_DIR --out RESOURCES_DIR [--stamp FILE]\n");
    return 2;
}

} // namespace

// Returns 0 on success, 2 for a wrong command line and 1 when reading, converting or writing
// fails. The first failing source ends the run, and later ones are not read.
int main(int argc, char** argv) {
    fs::path in, out, stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag in last place has no value to take, matches none of the branches and ends in the
        // usage text.
        if (arg == "--in" && i + 1 < argc) in = argv[++i];
        else if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--stamp" && i + 1 < argc) stamp = argv[++i];
        else return Usage();
    }
    if (in.empty() || out.empty()) return Usage();
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(in, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes the order of conversion, and so the
    // stamp's content, repeatable.
    std::sort(files.begin(), files.end());
    if (error || files.empty()) {
        std::fprintf(stderr, "animgen: no sources in %s\n", in.c_str());
        return 1;
    }
    std::string written;
    std::set<std::string> seen;
    for (const fs::path& file : files) {
        // One handler serves both the Failures thrown here and the json library's own exceptions,
        // such as a syntax error or a field of the wrong type. A file that cannot be opened reads
        // as empty input, which the parser rejects as well.
        try {
            std::ifstream stream(file, std::ios::binary);
            const json doc = json::parse(stream);
            if (!doc.contains("controllers") || !doc["controllers"].is_array())
                throw Failure("no \"controllers\" list");
            for (const json& c : doc["controllers"]) Controller(c, out, written, seen, file.filename().string());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "animgen: %s: %s\n", file.c_str(), e.what());
            return 1;
        }
    }
    // Reached when each source has been converted, so a failed run does not touch an existing
    // stamp. The stamp lists the written resources, one per line, with the clips of a controller
    // before the controller itself.
    if (stamp.empty()) return 0;
    std::ofstream stream(stamp, std::ios::binary | std::ios::trunc);
    stream << written;
    if (!stream.flush()) {
        std::fprintf(stderr, "animgen: cannot write %s\n", stamp.c_str());
        return 1;
    }
    return 0;
}

/*
 * Builds an animator controller from JSON, turning the names used in the data into indices.
 * Parameters are read first, because speed parameters and transition conditions are looked up
 * among them while the layers are parsed. Each layer gathers its state names before it reads a
 * transition, so states may refer to ones further down. Once all layers stand, the curves of their
 * clips are pooled into one list of targets, and each state notes which target each of its curves
 * drives.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine::anim {
namespace {
using json = nlohmann::json;

// Ties a spelling in the JSON to the number of an enumerator. The numbers are cast straight to
// ParameterType and ConditionMode, so they must follow the order of those enums: "Trigger" gives
// 3, which is ParameterType::Trigger.
struct Named {
    const char* name;
    int value;
};
constexpr Named kTypes[] = {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}};
constexpr Named kModes[] = {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}};

// Matches exactly, case included: "Int" gives 1, "int" gives -1. Callers must rule out -1 before
// casting to the enum.
template <std::size_t N>
int Lookup(const Named (&table)[N], const std::string& name) {
    for (const Named& n : table)
        if (name == n.name) return n.value;
    return -1;
}

// Holds references into the controller being built, so it must not outlive it. Parameters added
// after construction are seen through them too.
class Parser {
public:
    Parser(AnimatorController& c, const std::string& name, std::vector<AnimatorController::Parameter>& params)
        : c_(c), name_(name), params_(params) {}

    void Warn(const std::string& what) const { Log::Warning("Animator controller '" + name_ + "': " + what); }

    // A string is loaded as a resource, an object is parsed in place under the name
    // "controller/state". JSON null gives no clip and no warning, so a state may go without one on
    // purpose.
    std::shared_ptr<AnimationClip> Clip(const json& j, const std::string& state) const {
        if (j.is_string()) {
            auto clip = assets::Resources::Load<AnimationClip>(j.get<std::string>());
            if (!clip) Warn("state '" + state + "': missing clip '" + j.get<std::string>() + "'");
            return clip;
        }
        if (j.is_object()) return AnimationClip::FromJson(j, name_ + "/" + state);
        if (!j.is_null()) Warn("state '" + state + "': bad clip");
        return nullptr;
    }

    // On false, `t` may be half filled and must be thrown away; callers keep it only on true.
    bool ParseTransition(const json& tj, const std::vector<std::string>& stateNames,
                         AnimatorController::Transition& t) const {
        if (!tj.is_object()) return false;
        const std::string to = tj.value("to", std::string());
        auto at = std::find(stateNames.begin(), stateNames.end(), to);
        if (at == stateNames.end()) {
            Warn("transition to unknown state '" + to + "' skipped");
            return false;
        }
        t.destination = static_cast<int>(at - stateNames.begin());
        t.hasExitTime = tj.value("hasExitTime", false);
        t.exitTime = std::max(0.f, tj.value("exitTime", 1.f));
        t.duration = std::max(0.f, tj.value("duration", 0.f));
        t.offset = std::max(0.f, tj.value("offset", 0.f));
        t.canTransitionToSelf = tj.value("canTransitionToSelf", true);
        if (auto it = tj.find("conditions"); it != tj.end() && it->is_array()) {
            for (const json& cj : *it) {
                AnimatorController::Condition cond;
                const std::string param = cj.is_object() ? cj.value("parameter", std::string()) : std::string();
                const int mode = cj.is_object() ? Lookup(kModes, cj.value("mode", std::string("If"))) : -1;
                cond.parameter = c_.FindParameter(param);
                // One bad condition drops the whole transition. Leaving out just that condition
                // would keep a transition that no longer asks for everything its data demands.
                if (cond.parameter < 0 || mode < 0) {
                    Warn("transition to '" + to + "': bad condition on '" + param + "', transition skipped");
                    return false;
                }
                cond.mode = static_cast<ConditionMode>(mode);
                cond.threshold = cj.value("threshold", 0.f);
                t.conditions.push_back(cond);
            }
        }
        // With neither of the two, nothing would hold the transition back.
        if (!t.hasExitTime && t.conditions.empty()) {
            Warn("transition to '" + to + "' has neither exit time nor conditions, skipped");
            return false;
        }
        return true;
    }

    AnimatorController::Layer ParseLayer(const json& lj) const {
        AnimatorController::Layer layer;
        layer.name = lj.value("name", std::string("Base Layer"));
        layer.weight = std::clamp(lj.value("weight", 0.f), 0.f, 1.f);
        // One arm is an existing array and the other a temporary, so the conditional yields a
        // copy, which this reference keeps alive until the function returns.
        const json& states = lj.contains("states") && lj["states"].is_array() ? lj["states"] : json::array();
        std::vector<std::string> names;
        // An entry that is not an object gets an empty name instead of being passed over, so that
        // names[i] belongs to states[i].
        for (const json& sj : states) names.push_back(sj.is_object() ? sj.value("name", std::string()) : std::string());
        for (std::size_t i = 0; i < states.size(); ++i) {
            const json& sj = states[i];
            AnimatorController::State s;
            s.name = names[i];
            if (sj.is_object()) {
                s.clip = Clip(sj.contains("clip") ? sj["clip"] : json(), s.name);
                s.speed = sj.value("speed", 1.f);
                if (sj.contains("speedParameter")) {
                    s.speedParameter = c_.FindParameter(sj.value("speedParameter", std::string()));
                    // The test for -1 has to come first, as it keeps a failed lookup from indexing
                    // params_.
                    if (s.speedParameter < 0 || params_[s.speedParameter].type != ParameterType::Float) {
                        Warn("state '" + s.name + "': speed parameter is not a float parameter");
                        s.speedParameter = -1;
                    }
                }
                if (auto it = sj.find("transitions"); it != sj.end() && it->is_array())
                    for (const json& tj : *it) {
                        AnimatorController::Transition t;
                        if (ParseTransition(tj, names, t)) s.transitions.push_back(std::move(t));
                    }
            } else {
                Warn("a state that is not an object");
            }
            // Pushed even when the entry was not an object, because transitions store positions in
            // `names`. With entries A, 5, B, a transition to B holds 2; without the placeholder B
            // would sit at 1 and 2 would be past the end.
            layer.states.push_back(std::move(s));
        }
        if (auto it = lj.find("anyState"); it != lj.end() && it->is_array())
            for (const json& tj : *it) {
                AnimatorController::Transition t;
                if (ParseTransition(tj, names, t)) layer.anyState.push_back(std::move(t));
            }
        const std::string def = lj.value("defaultState", names.empty() ? std::string() : names.front());
        auto at = std::find(names.begin(), names.end(), def);
        if (at == names.end()) {
            if (!names.empty()) Warn("unknown default state '" + def + "', using the first");
            // A layer without states ends up here as well, without a warning, so index 0 is valid
            // only if `states` is not empty.
            layer.defaultState = 0;
        } else {
            layer.defaultState = static_cast<int>(at - names.begin());
        }
        return layer;
    }

private:
    AnimatorController& c_;
    const std::string& name_;
    std::vector<AnimatorController::Parameter>& params_;
};

} // namespace

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Any layer number may be passed; one out of range gives -1. Among states of the same name the
// first wins, as it does for transition destinations.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, std::string name) {
    if (!j.is_object()) {
        Log::Error("Animator controller '" + name + "': not a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::move(name);
    // Takes c->name_ and not `name`, which has just been moved from.
    Parser parser(*c, c->name_, c->parameters_);
    if (auto it = j.find("parameters"); it != j.end() && it->is_array()) {
        for (const json& pj : *it) {
            Parameter p;
            const int type = pj.is_object() ? Lookup(kTypes, pj.value("type", std::string("Float"))) : -1;
            p.name = pj.is_object() ? pj.value("name", std::string()) : std::string();
            // Of two parameters with the same name the first stays, so an index already handed out
            // keeps its meaning.
            if (type < 0 || p.name.empty() || c->FindParameter(p.name) >= 0) {
                parser.Warn("bad or repeated parameter '" + p.name + "' skipped");
                continue;
            }
            p.type = static_cast<ParameterType>(type);
            if (pj.contains("default")) {
                const json& d = pj["default"];
                // Booleans become 1 or 0. For an Int the number goes through int first, which cuts
                // the fraction: 2.7 is stored as 2.
                if (d.is_boolean()) p.value = d.get<bool>() ? 1.f : 0.f;
                else if (d.is_number()) p.value = p.type == ParameterType::Int ? static_cast<float>(d.get<int>()) : d.get<float>();
            }
            // A trigger starts unset, whatever default the data gives.
            if (p.type == ParameterType::Trigger) p.value = 0;
            c->parameters_.push_back(std::move(p));
        }
    }
    if (auto it = j.find("layers"); it != j.end() && it->is_array()) {
        for (const json& lj : *it)
            if (lj.is_object()) c->layers_.push_back(parser.ParseLayer(lj));
    } else if (j.contains("states")) {
        // Without a "layers" array the root itself is read as the one layer. An empty "layers"
        // array still counts as one, and "states" beside it is then not read.
        c->layers_.push_back(parser.ParseLayer(j));
    }
    // Overrides the weight in the data, which is 0 when left out.
    if (!c->layers_.empty()) c->layers_.front().weight = 1;
    for (auto& layer : c->layers_)
        for (auto& state : layer.states) {
            if (!state.clip) continue;
            for (const auto& curve : state.clip->curves()) {
                // Curves with the same path and property share one target across all states and
                // layers. If Idle keys A and B, and Run keys B and C, the targets are A, B, C and
                // the states get {0, 1} and {1, 2}. Indices are stored because the vector may move
                // its elements as it grows.
                auto at = std::find_if(c->targets_.begin(), c->targets_.end(), [&](const Target& t) {
                    return t.path == curve.path && t.property == curve.property;
                });
                if (at == c->targets_.end()) at = c->targets_.insert(c->targets_.end(), Target{curve.path, curve.property});
                state.curveTargets.push_back(static_cast<int>(at - c->targets_.begin()));
            }
            // Sorts curve numbers, not targets: curveTargets {2, 0, 1} gives the order {1, 2, 0}.
            std::vector<int> order(state.curveTargets.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
            auto target = [&](int i) { return state.curveTargets[static_cast<std::size_t>(i)]; };
            std::sort(order.begin(), order.end(), [&](int a, int b) { return target(a) < target(b); });
            // Sorting has put equal targets side by side, so one pass finds a repeat. For {1, 0,
            // 1} curvesByTarget stays empty.
            const bool distinct = std::adjacent_find(order.begin(), order.end(), [&](int a, int b) {
                return target(a) == target(b);
            }) == order.end();
            if (distinct) state.curvesByTarget = std::move(order);
        }
    return c;
}

} // namespace engine::anim

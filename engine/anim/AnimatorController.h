#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine::anim {

enum class ParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// A state machine as a JSON asset (Resources path, e.g. "Animators/Hero"):
//   { "parameters": [ {"name": "speed", "type": "Float", "default": 0}, {"name": "hit", "type": "Trigger"} ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Idle", "weight": 1,
//       "states": [ { "name": "Idle", "clip": "Animations/Idle", "speed": 1, "speedParameter": "anim_speed",
//                     "transitions": [ { "to": "Run", "hasExitTime": false, "exitTime": 1, "duration": 0.1,
//                                        "offset": 0, "conditions": [ {"parameter": "speed", "mode": "Greater",
//                                        "threshold": 0.1} ] } ] } ],
//       "anyState": [ { "to": "Hit", "conditions": [ {"parameter": "hit", "mode": "If"} ] } ] } ] }
// A clip is a resource path or an inline clip object. A single-layer controller may put
// "states", "defaultState" and "anyState" at the top level. Durations are in seconds.
// Layers override the ones above them by their weight (the first layer always weighs 1;
// the others start at their "weight", default 0).
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float value = 0;  // default: the number, or 0/1 for bools and triggers
    };
    struct Condition {
        int parameter = -1;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int destination = -1;
        bool hasExitTime = false;
        float exitTime = 1;      // normalised time of the source state
        float duration = 0;      // seconds of cross-fade from the source to the destination
        float offset = 0;        // normalised time the destination starts at
        bool canTransitionToSelf = true;  // any-state transitions only
        std::vector<Condition> conditions;
    };
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
        int speedParameter = -1;  // a float parameter multiplying the speed
        std::vector<Transition> transitions;
        std::vector<int> curveTargets;  // per curve of the clip: its index in targets()
        // The clip's curves in the order of their targets, when no two key the same target
        // (else empty): what a blend of this state alone needs to visit.
        std::vector<int> curvesByTarget;
    };
    // One animated property of one object (by child path), shared by every clip that keys it.
    struct Target {
        std::string path;
        AnimationClip::Property property = AnimationClip::Property::LocalPosition;
    };
    struct Layer {
        std::string name;
        int defaultState = 0;
        float weight = 0;
        std::vector<State> states;
        std::vector<Transition> anyState;
    };

    // Null (and a log line naming `name`) for malformed data; bad parts are skipped with a line.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string name);

    const std::string& name() const { return name_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Layer>& layers() const { return layers_; }
    const std::vector<Target>& targets() const { return targets_; }
    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;

private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
    std::vector<Target> targets_;
};

} // namespace engine::anim

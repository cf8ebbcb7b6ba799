#pragma once
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine::anim {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // whole loops plus the fraction; keeps growing past 1
    float length = 0;          // seconds of one loop
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Plays an AnimatorController on its object on game time, in the per-frame update. Each
// frame: the state's time advances, its clip is sampled, events passed are sent as messages
// to the object's components, then one transition may start. A transition keeps the source
// playing for its duration and then switches (no blending). Turning the object or the
// animator off and on again resets states and parameters, as the engine this models does.
class Animator final : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    // Switches at once. layer -1: the first layer that has the state; a name may carry its
    // layer ("Base Layer.Run"). normalizedTime NaN: start at 0, or keep going when the state
    // already plays.
    void Play(std::string_view state, int layer = -1, float normalizedTime = NAN);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct LayerState {
        int state = -1;
        float normalized = 0;
        bool fresh = true;  // nothing played yet in this state: events at its start time are due
        int next = -1;
        float nextOffset = 0;
        float transitionLeft = 0;
    };

    void Reset();
    void EnsureReady();
    int Param(std::string_view name, ParameterType type) const;
    void StepLayer(int layer, float dt);
    void Enter(int layer, int state, float normalized);
    void SampleState(int layer) const;
    // Sends the events between two normalised times of the layer's state; false when the
    // animator or its state changed under a receiver.
    bool FireEvents(int layer, float from, float to, bool includeFrom);
    const AnimatorController::Transition* PickTransition(int layer, float from, float to, bool fresh) const;
    bool Holds(const AnimatorController::Transition& t) const;
    float StateLength(const AnimatorController::State& s) const;

    const AnimatorController* readyFor_ = nullptr;
    bool resetOnEnable_ = false;
    std::vector<float> params_;
    std::vector<LayerState> layers_;
    std::uint64_t entries_ = 0;  // counts state entries, to notice a switch made by an event
    mutable std::set<std::string, std::less<>> warned_;
};

} // namespace engine::anim

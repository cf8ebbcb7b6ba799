#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::anim {

using Controller = AnimatorController;

void Animator::Awake() { EnsureReady(); }

void Animator::OnEnable() {
    if (resetOnEnable_) Reset();
    resetOnEnable_ = false;
}

void Animator::OnDisable() { resetOnEnable_ = true; }

void Animator::Reset() {
    readyFor_ = controller.get();
    params_.clear();
    layers_.clear();
    if (!controller) return;
    for (const auto& p : controller->parameters()) params_.push_back(p.value);
    layers_.resize(controller->layers().size());
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (!controller->layers()[i].states.empty()) Enter(static_cast<int>(i), controller->layers()[i].defaultState, 0);
}

void Animator::EnsureReady() {
    if (readyFor_ != controller.get() || (controller && layers_.empty() && !controller->layers().empty())) Reset();
}

int Animator::Param(std::string_view name, ParameterType type) const {
    const_cast<Animator*>(this)->EnsureReady();
    const int i = controller ? controller->FindParameter(name) : -1;
    const bool typeOk = i >= 0 && controller->parameters()[i].type == type;
    if (!typeOk && warned_.insert(std::string(name)).second)
        Log::Warning("Animator on '" + gameObject().name() + "': " +
                     (i < 0 ? "no parameter '" : "parameter of another type '") + std::string(name) + "'");
    return typeOk ? i : -1;
}

void Animator::SetFloat(std::string_view n, float v) { if (int i = Param(n, ParameterType::Float); i >= 0) params_[i] = v; }
void Animator::SetInteger(std::string_view n, int v) {
    if (int i = Param(n, ParameterType::Int); i >= 0) params_[i] = static_cast<float>(v);
}
void Animator::SetBool(std::string_view n, bool v) { if (int i = Param(n, ParameterType::Bool); i >= 0) params_[i] = v ? 1.f : 0.f; }
void Animator::SetTrigger(std::string_view n) { if (int i = Param(n, ParameterType::Trigger); i >= 0) params_[i] = 1; }
void Animator::ResetTrigger(std::string_view n) { if (int i = Param(n, ParameterType::Trigger); i >= 0) params_[i] = 0; }
float Animator::GetFloat(std::string_view n) const { int i = Param(n, ParameterType::Float); return i >= 0 ? params_[i] : 0.f; }
int Animator::GetInteger(std::string_view n) const {
    int i = Param(n, ParameterType::Int);
    return i >= 0 ? static_cast<int>(params_[i]) : 0;
}
bool Animator::GetBool(std::string_view n) const { int i = Param(n, ParameterType::Bool); return i >= 0 && params_[i] != 0; }

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    EnsureReady();
    if (!controller) return;
    auto find = [&](int l, std::string_view name) {
        int s = controller->FindState(l, name);
        const std::string& layerName = controller->layers()[l].name;
        if (s < 0 && name.size() > layerName.size() + 1 && name.starts_with(layerName) && name[layerName.size()] == '.')
            s = controller->FindState(l, name.substr(layerName.size() + 1));
        return s;
    };
    for (int l = 0; l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        const int s = find(l, state);
        if (s < 0) continue;
        LayerState& ls = layers_[l];
        if (std::isnan(normalizedTime) && ls.state == s && ls.next < 0) return;
        Enter(l, s, std::isnan(normalizedTime) ? 0.f : normalizedTime);
        return;
    }
    Log::Warning("Animator on '" + gameObject().name() + "': no state '" + std::string(state) + "' to play");
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const_cast<Animator*>(this)->EnsureReady();
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount() || layers_[layer].state < 0) return info;
    const auto& s = controller->layers()[layer].states[layers_[layer].state];
    info.name = s.name;
    info.normalizedTime = layers_[layer].normalized;
    info.length = StateLength(s);
    info.loop = s.clip && s.clip->loop();
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

float Animator::StateLength(const Controller::State& s) const {
    if (!s.clip) return 1.f;  // an empty state runs in one-second loops
    return std::max(s.clip->length(), 1e-4f);
}

void Animator::Update() {
    EnsureReady();
    if (!controller) return;
    const float dt = Time::deltaTime() * speed;
    Ref<Animator> me(this);
    for (int l = 0; l < layerCount() && me; ++l) StepLayer(l, dt);
}

void Animator::Enter(int layer, int state, float normalized) {
    LayerState& ls = layers_[layer];
    ls.state = state;
    ls.normalized = normalized;
    ls.fresh = true;
    ls.next = -1;
    ++entries_;
    SampleState(layer);
}

void Animator::SampleState(int layer) const {
    const LayerState& ls = layers_[layer];
    const auto& s = controller->layers()[layer].states[ls.state];
    if (!s.clip) return;
    const float n = s.clip->loop() ? ls.normalized - std::floor(ls.normalized) : std::min(ls.normalized, 1.f);
    s.clip->Sample(gameObject(), n * s.clip->length());
}

void Animator::StepLayer(int layer, float dt) {
    LayerState& ls = layers_[layer];
    if (ls.state < 0) return;
    const auto& s = controller->layers()[layer].states[ls.state];
    const float mult = s.speed * (s.speedParameter >= 0 ? params_[s.speedParameter] : 1.f);
    const float from = ls.normalized;
    const bool fresh = ls.fresh;
    const float to = from + dt * mult / StateLength(s);
    ls.normalized = to;
    ls.fresh = false;
    SampleState(layer);
    if (!FireEvents(layer, from, to, fresh)) return;

    if (ls.next >= 0) {
        ls.transitionLeft -= dt;
        if (ls.transitionLeft <= 0) Enter(layer, ls.next, ls.nextOffset);
        return;
    }
    const Controller::Transition* t = PickTransition(layer, from, to, fresh);
    if (!t) return;
    for (const auto& c : t->conditions)
        if (controller->parameters()[c.parameter].type == ParameterType::Trigger) params_[c.parameter] = 0;
    if (t->duration <= 0) {
        Enter(layer, t->destination, t->offset);
    } else {
        ls.next = t->destination;
        ls.nextOffset = t->offset;
        ls.transitionLeft = t->duration;
    }
}

bool Animator::FireEvents(int layer, float from, float to, bool includeFrom) {
    const auto& s = controller->layers()[layer].states[layers_[layer].state];
    if (!s.clip || s.clip->events().empty() || to < from) return true;
    const float len = StateLength(s);
    float a = from * len, b = to * len;
    if (!s.clip->loop()) {
        if (a > len) return true;
        b = std::min(b, len);
    }
    Ref<Animator> me(this);
    const std::uint64_t entry = entries_;
    GameObject& go = gameObject();
    const int firstLoop = s.clip->loop() ? static_cast<int>(std::floor(a / len)) : 0;
    const int lastLoop = s.clip->loop() ? static_cast<int>(std::floor(b / len)) : 0;
    for (int k = firstLoop; k <= lastLoop; ++k) {
        for (const auto& e : s.clip->events()) {
            const float t = static_cast<float>(k) * len + e.time;
            if (t > b) break;
            if (t < a || (t == a && !includeFrom)) continue;
            if (!go.SendMessage(e.function, e.parameter))
                Log::Warning("Animation event '" + e.function + "' of clip '" + s.clip->name() + "' on '" + go.name() +
                             "' has no receiver");
            if (!me || entries_ != entry) return false;
        }
    }
    return true;
}

bool Animator::Holds(const Controller::Transition& t) const {
    for (const auto& c : t.conditions) {
        const float v = params_[c.parameter];
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If: ok = v != 0; break;
        case ConditionMode::IfNot: ok = v == 0; break;
        case ConditionMode::Greater: ok = v > c.threshold; break;
        case ConditionMode::Less: ok = v < c.threshold; break;
        case ConditionMode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
        case ConditionMode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

const Controller::Transition* Animator::PickTransition(int layer, float from, float to, bool fresh) const {
    const auto& l = controller->layers()[layer];
    const int current = layers_[layer].state;
    // Exit time e below 1 is met once per loop, when the time passes k + e; from 1 up, once past it.
    auto exitMet = [&](const Controller::Transition& t) {
        if (!t.hasExitTime) return true;
        if (t.exitTime >= 1) return to >= t.exitTime;
        const float k = std::floor(to - t.exitTime) + t.exitTime;  // the last passing point up to `to`
        return k >= 0 && (k > from || (fresh && k >= from));
    };
    for (const auto& t : l.anyState)
        if ((t.canTransitionToSelf || t.destination != current) && exitMet(t) && Holds(t)) return &t;
    for (const auto& t : l.states[current].transitions)
        if (exitMet(t) && Holds(t)) return &t;
    return nullptr;
}

} // namespace engine::anim

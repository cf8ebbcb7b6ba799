/*
 * Plays an AnimatorController's layered states on the object and its children. Each Update
 * advances every layer's time, fires the clip events passed, and starts or continues transitions;
 * Apply then blends the layers over the remembered rest values and writes what changed. Two
 * shortcuts avoid work: SameAsApplied skips the blend while stepped or held keys still show the
 * same values, and coasting skips the state logic while nothing but time can change. Whatever
 * alters parameters, weights or states must end coasting, and must raise entries_ when a state is
 * entered, since event receivers can call back in during a step.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/anim/PropertyHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::anim {

using Controller = AnimatorController;
using Property = AnimationClip::Property;

namespace {
bool Stepped(Property p) { return p == Property::Active || p == Property::Sprite; }
} // namespace

void Animator::Awake() { EnsureReady(); }

// The restart waits for a disable to have happened first, so enabling the animator initially does
// not repeat the setup done by Awake.
void Animator::OnEnable() {
    if (resetOnEnable_) Reset();
    resetOnEnable_ = false;
}

void Animator::OnDisable() { resetOnEnable_ = true; }

void Animator::Reset() {
    // Recorded before anything else, even for a null controller, so that EnsureReady does not ask
    // for the same reset again.
    readyFor_ = controller.get();
    appliedValid_ = false;
    coasting_ = false;
    params_.clear();
    layers_.clear();
    if (!controller) {
        bindings_.clear();
        return;
    }
    for (const auto& p : controller->parameters()) params_.push_back(p.value);
    layers_.Assign(controller->layers().size());
    for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i].weight = controller->layers()[i].weight;
    // Must come before Apply, which needs the bindings and their rest values, and before the
    // states start, so the rest is read while this controller has written nothing new.
    Bind();
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (!controller->layers()[i].states.empty()) {
            LayerState& ls = layers_[i];
            ls.state = controller->layers()[i].defaultState;
            // Marks that the start point itself has not been played, so an event at time 0 fires
            // on the first step.
            ls.fresh = true;
            // Tells a FireEvents call that may be running further up the stack that its state is
            // gone.
            ++entries_;
        }
    Apply();
}

// Finds each animated object once and keeps what it showed before. A re-bind (the animator
// reset) keeps the values first seen, so the rest stays the template's look.
void Animator::Bind() {
    const auto& targets = controller->targets();
    const bool keep = boundFor_ == controller.get() && bindings_.size() == targets.size();
    if (!keep) bindings_.assign(targets.size(), Binding{});
    boundFor_ = controller.get();
    appliedValid_ = false;
    coasting_ = false;
    blend_.assign(targets.size(), Value{});
    // The three buffers share one size, one Value per target, so blending each frame does not
    // allocate.
    layerValue_ = fadeValue_ = blend_;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Binding& b = bindings_[i];
        // Reading the object again here would take the animated pose as its rest. Targets that
        // were missing, unusable or have since been destroyed are looked up afresh.
        if (keep && b.usable && b.object) continue;
        GameObject* go = &gameObject();
        if (!targets[i].path.empty()) {
            Transform* t = go->transform().Find(targets[i].path);
            go = t ? &t->gameObject() : nullptr;
        }
        b = Binding{};
        b.object = go;
        if (!go) continue;
        Transform& t = go->transform();
        auto put = [&](Vector3 v) { b.rest = {v.x, v.y, v.z, 0}; };
        b.usable = true;
        switch (targets[i].property) {
        case Property::LocalPosition: put(t.localPosition()); break;
        case Property::LocalScale: put(t.localScale()); break;
        case Property::LocalEulerAngles: put(t.localEulerAngles()); break;
        case Property::Color: {
            Color c;
            // An object without a readable colour keeps its binding but is marked unusable, and
            // both blend paths pass over it.
            b.usable = PropertyHooks::GetColor(*go, c);
            b.rest = {c.r, c.g, c.b, c.a};
            break;
        }
        case Property::Active: b.rest[0] = go->activeSelf() ? 1.f : 0.f; break;
        case Property::Sprite: b.usable = PropertyHooks::GetSprite(*go, b.restSprite); break;
        }
    }
}

// Catches a controller swapped through the public pointer, and one whose layers were added after
// the last reset found none.
void Animator::EnsureReady() {
    if (readyFor_ != controller.get() || (controller && layers_.empty() && !controller->layers().empty())) Reset();
}

bool Animator::WarnOnce(const std::string& key, const std::string& line) const {
    if (!warned_.insert(key).second) return false;
    Log::Warning("Animator on '" + gameObject().name() + "': " + line);
    return true;
}

// Shared by the setters and getters: gives the index into params_, or -1 after one warning when
// the name or type does not fit. The setup is done lazily here, hence the const_cast, so
// parameters can be used before Awake has run.
int Animator::Param(std::string_view name, ParameterType type) const {
    const_cast<Animator*>(this)->EnsureReady();
    const int i = controller ? controller->FindParameter(name) : -1;
    const bool typeOk = i >= 0 && controller->parameters()[i].type == type;
    if (!typeOk)
        WarnOnce(std::string(name), (i < 0 ? "no parameter '" : "parameter of another type '") + std::string(name) + "'");
    return typeOk ? i : -1;
}

void Animator::SetFloat(std::string_view n, float v) {
    // All parameter types are held as floats. Ending the coast matters because the new value may
    // satisfy a condition or change a state's speed, both of which were settled when coasting
    // began.
    if (int i = Param(n, ParameterType::Float); i >= 0) params_[i] = v, StopCoasting();
}
void Animator::SetInteger(std::string_view n, int v) {
    if (int i = Param(n, ParameterType::Int); i >= 0) params_[i] = static_cast<float>(v), StopCoasting();
}
void Animator::SetBool(std::string_view n, bool v) {
    if (int i = Param(n, ParameterType::Bool); i >= 0) params_[i] = v ? 1.f : 0.f, StopCoasting();
}
void Animator::SetTrigger(std::string_view n) {
    if (int i = Param(n, ParameterType::Trigger); i >= 0) params_[i] = 1, StopCoasting();
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = Param(n, ParameterType::Trigger); i >= 0) params_[i] = 0, StopCoasting();
}
float Animator::GetFloat(std::string_view n) const { int i = Param(n, ParameterType::Float); return i >= 0 ? params_[i] : 0.f; }
int Animator::GetInteger(std::string_view n) const {
    int i = Param(n, ParameterType::Int);
    return i >= 0 ? static_cast<int>(params_[i]) : 0;
}
bool Animator::GetBool(std::string_view n) const { int i = Param(n, ParameterType::Bool); return i >= 0 && params_[i] != 0; }

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureReady();
    if (layer < 0 || layer >= layerCount()) {
        WarnOnce("layer " + std::to_string(layer), "no layer " + std::to_string(layer));
        return;
    }
    // The base layer's weight is ignored: the blend uses 1 for layer 0 whatever is stored.
    if (layer > 0) layers_[layer].weight = std::clamp(weight, 0.f, 1.f), StopCoasting();
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.f;
}

// A negative layer searches them all and the first one having the state is used. A NaN time means
// no time was asked for: a state already playing without a fade carries on, and any other starts
// at 0.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    EnsureReady();
    if (!controller) return;
    auto find = [&](int l, std::string_view name) {
        int s = controller->FindState(l, name);
        const std::string& layerName = controller->layers()[l].name;
        // Accepts the state with its layer in front: in a layer called "Base", "Base.Run" is
        // looked up as "Run" once the full name is not found.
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
        // Shows the new pose at once instead of leaving the old one until the next Update.
        Apply();
        return;
    }
    WarnOnce("state " + std::string(state), "no state '" + std::string(state) + "' to play");
}

// During a fade this describes the outgoing state, since state changes when the fade ends.
// normalizedTime keeps counting past 1, so 2.5 is the middle of the third pass.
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
    // The floor keeps the divisions by length in Advance and FireEvents finite for a clip of zero
    // length.
    return std::max(s.clip->length(), 1e-4f);
}

void Animator::Update() {
    // A swapped controller falls through to the full path, where EnsureReady rebuilds everything.
    if (coasting_ && readyFor_ == controller.get()) {
        // The same time step StepLayer takes; nothing else of it can happen.
        const float dt = Time::deltaTime() * speed;
        bool same = appliedValid_;
        for (LayerState& ls : layers_) {
            if (ls.state < 0) continue;
            // Same order of operations as Advance, so coasting and full steps round to the same
            // time.
            ls.normalized = ls.normalized + dt * ls.coastMult / ls.coastLength;
            ls.fresh = false;
            // Every layer's time must advance even after one is found to have changed, so the loop
            // goes on and skips just the comparison.
            if (!same || (ls.normalized >= ls.coastFrom && ls.normalized < ls.coastTo)) continue;
            // As SameAsApplied, whose other tests hold while coasting: still in the clip
            // times that show what was last written.
            if (ls.shownState >= 0 && ls.shownClip) {
                const float t = SampleSeconds(ls.shownLoop, ls.shownLength, ls.normalized);
                same = (t >= ls.quietFrom && t < ls.quietTo) || t == ls.quietAt;
                // The cheap span has run out but the clip still shows the same keys, so a new span
                // is measured from here for the coming frames.
                if (same) NoteCoastSpan(ls);
            }
        }
        if (same) return;
        if (appliedValid_ && !bindings_.empty())
            Blend();  // SameAsApplied would only find out again what the loop above did
        else
            Apply();
        return;
    }
    coasting_ = false;
    EnsureReady();
    if (!controller) return;
    const float dt = Time::deltaTime() * speed;
    // Event receivers run inside StepLayer and may destroy this animator. The reference then tests
    // false, and no member may be touched after that.
    Ref<Animator> me(this);
    for (int l = 0; l < layerCount() && me; ++l) StepLayer(l, dt);
    if (!me) return;
    Apply();
    // Checked again because writing the pose can switch objects on or off and so run other code.
    if (me) coasting_ = PrepareCoast();
}

// Decides whether the coming frames can do without StepLayer: no fade, no events to send, and no
// transition whose conditions hold. Each layer's speed and length are stored for the short loop in
// Update.
bool Animator::PrepareCoast() {
    if (!controller) return false;
    for (int l = 0; l < layerCount(); ++l) {
        LayerState& ls = layers_[l];
        if (ls.state < 0) continue;
        if (ls.next >= 0) return false;
        const auto& layer = controller->layers()[l];
        const auto& s = layer.states[ls.state];
        const bool heard = l == 0 || ls.weight > 0;
        if (heard && s.clip && !s.clip->events().empty()) return false;
        // Conditions read only the parameters, which stay as they are while coasting.
        for (const auto& t : layer.anyState)
            if ((t.canTransitionToSelf || t.destination != ls.state) && Holds(t)) return false;
        for (const auto& t : s.transitions)
            if (Holds(t)) return false;
        ls.coastMult = s.speed * (s.speedParameter >= 0 ? params_[s.speedParameter] : 1.f);
        ls.coastLength = StateLength(s);
    }
    return true;
}

// Jumps to a state with no fade and drops a fade in progress. Play and transitions without a
// duration come through here.
void Animator::Enter(int layer, int state, float normalized) {
    coasting_ = false;
    LayerState& ls = layers_[layer];
    ls.state = state;
    ls.normalized = normalized;
    ls.fresh = true;
    ls.next = -1;
    ++entries_;
}

// Turns seconds into a share of the state's length: dt 0.5 at speed 2 in a 4 second clip gives
// 0.25. A negative speed or parameter runs time backwards.
float Animator::Advance(int layer, int state, float dt) const {
    const auto& s = controller->layers()[layer].states[state];
    const float mult = s.speed * (s.speedParameter >= 0 ? params_[s.speedParameter] : 1.f);
    return dt * mult / StateLength(s);
}

void Animator::StepLayer(int layer, float dt) {
    LayerState& ls = layers_[layer];
    if (ls.state < 0) return;
    const float from = ls.normalized;
    const bool fresh = ls.fresh;
    const float to = from + Advance(layer, ls.state, dt);
    // Stored before the events fire, so receivers read the new time and a Play made by one of them
    // is not overwritten afterwards.
    ls.normalized = to;
    ls.fresh = false;
    // A layer at weight 0 shows nothing of itself, and sends no events either.
    const bool heard = layer == 0 || ls.weight > 0;
    // False means a receiver destroyed the animator or changed a state; ls may then be stale, so
    // the step ends here.
    if (heard && !FireEvents(layer, ls.state, from, to, fresh)) return;

    // While fading, both states advance and send events, and no new transition is looked for until
    // the fade is over.
    if (ls.next >= 0) {
        const float nFrom = ls.nextNormalized;
        const bool nFresh = ls.nextFresh;
        ls.nextNormalized += Advance(layer, ls.next, dt);
        ls.nextFresh = false;
        if (heard && !FireEvents(layer, ls.next, nFrom, ls.nextNormalized, nFresh)) return;
        ls.fadeElapsed += dt;
        if (ls.fadeElapsed >= ls.fadeDuration) {
            coasting_ = false;
            // The incoming state takes over with the time it reached during the fade, so the
            // motion does not jump.
            ls.state = ls.next;
            ls.normalized = ls.nextNormalized;
            ls.fresh = false;
            ls.next = -1;
            ++entries_;
        }
        return;
    }
    const Controller::Transition* t = PickTransition(layer, from, to, fresh);
    if (!t) return;
    // A trigger is used up by the transition taken, before the new state starts. Other parameter
    // types keep their value, and a trigger nothing reacts to stays set.
    for (const auto& c : t->conditions)
        if (controller->parameters()[c.parameter].type == ParameterType::Trigger) params_[c.parameter] = 0;
    if (t->duration <= 0) {
        Enter(layer, t->destination, t->offset);
    } else {
        // state stays the outgoing one until the fade ends; a next of 0 or more is what marks a
        // fade.
        ls.next = t->destination;
        ls.nextNormalized = t->offset;
        ls.nextFresh = true;
        ls.fadeDuration = t->duration;
        ls.fadeElapsed = 0;
    }
}

// Lays one state's clip over what out already holds. Channels without a curve keep the value from
// below, and touched tells the caller which targets the clip has a say in.
void Animator::SampleInto(int layer, int state, float normalized, std::vector<Value>& out) const {
    const auto& s = controller->layers()[layer].states[state];
    if (!s.clip) return;
    const float seconds = SampleSeconds(s.clip->loop(), s.clip->length(), normalized);
    const auto& curves = s.clip->curves();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const auto& c = curves[i];
        Value& v = out[static_cast<std::size_t>(s.curveTargets[i])];
        v.touched = true;
        if (Stepped(c.property)) {
            v.step = &c.StepKey(seconds);
        } else if (c.channel < 0) {
            c.Evaluate(seconds, v.v.data());
        } else {
            // A channel curve has width 1, so Evaluate writes just this one element.
            c.Evaluate(seconds, &v.v[static_cast<std::size_t>(c.channel)]);
        }
    }
}

// Compares what each layer would show now with what NoteApplied recorded: the same state at the
// same weight, and a clip time inside the span where no key changes. A fade counts as different
// every frame.
bool Animator::SameAsApplied() const {
    if (!appliedValid_) return false;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const LayerState& ls = layers_[l];
        if (ls.next >= 0) return false;
        const float w = l == 0 ? 1.f : ls.weight;
        const int shown = ls.state >= 0 && w > 0 ? ls.state : -1;
        if (shown != ls.shownState) return false;
        if (shown < 0) continue;
        if (w != ls.shownWeight) return false;
        if (!ls.shownClip) continue;
        const float t = SampleSeconds(ls.shownLoop, ls.shownLength, ls.normalized);
        // quietAt covers numbers between two keys, whose span is empty: they are unchanged only if
        // time stood still, as with speed 0.
        if (!(t >= ls.quietFrom && t < ls.quietTo) && t != ls.quietAt) return false;
    }
    return true;
}

// Records for how long the pose just written stays correct. The quiet span is the overlap of all
// curves' spans: stepped keys at 0, 0.5 and 1 give 0.5 to 1 at t = 0.6, and a second curve can
// narrow that.
void Animator::NoteApplied() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Stays false through the early returns below, so a fade or a NaN value leads to a full blend
    // next time.
    appliedValid_ = false;
    for (LayerState& ls : layers_) ls.coastFrom = ls.coastTo = 0;
    // A value that never equals itself is written again every time.
    for (const Binding& b : bindings_)
        if (b.usable && !Same(b.last, b.last)) return;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        LayerState& ls = layers_[l];
        if (ls.next >= 0) return;
        const float w = l == 0 ? 1.f : ls.weight;
        ls.shownState = ls.state >= 0 && w > 0 ? ls.state : -1;
        if (ls.shownState < 0) continue;
        ls.shownWeight = w;
        const auto& s = controller->layers()[l].states[static_cast<std::size_t>(ls.shownState)];
        ls.shownClip = s.clip != nullptr;
        ls.quietFrom = -inf;
        ls.quietTo = inf;
        if (!s.clip) continue;
        ls.shownLoop = s.clip->loop();
        ls.shownLength = s.clip->length();
        const float t = SampleSeconds(ls.shownLoop, ls.shownLength, ls.normalized);
        ls.quietAt = t;
        for (const auto& c : s.clip->curves()) {
            if (c.keys.empty()) continue;
            // Keys in force: the last at or before t (or the first when t is before it).
            auto next = std::upper_bound(c.keys.begin(), c.keys.end(), t,
                                         [](float x, const AnimationClip::Key& k) { return x < k.time; });
            // Numbers between two keys change with every step of time.
            if (!Stepped(c.property) && next != c.keys.begin() && next != c.keys.end()) {
                // An empty span, leaving quietAt as the one time that matches. One moving curve
                // settles it for the whole clip.
                ls.quietFrom = ls.quietTo = t;
                break;
            }
            ls.quietFrom = std::max(ls.quietFrom, next == c.keys.begin() ? -inf : (next - 1)->time);
            ls.quietTo = std::min(ls.quietTo, next == c.keys.end() ? inf : next->time);
        }
    }
    for (LayerState& ls : layers_) NoteCoastSpan(ls);
    appliedValid_ = true;
}

namespace {
// The neighbouring floats of a positive one (to infinity upwards).
float Up(float x) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) + 1); }
// Works on infinity as well, giving the largest finite float, which NoteCoastSpan relies on for
// clips that don't loop.
float Down(float x) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) - 1); }
} // namespace

// Translates the quiet span from clip seconds into a range of normalized time, so that Update can
// test two floats per layer. The range starts at the present time and may be too short but not too
// long: past its end Update simply checks the clip time again.
void Animator::NoteCoastSpan(LayerState& ls) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float n = ls.normalized;
    if (ls.shownState < 0 || !ls.shownClip) {  // nothing of the layer to look at
        ls.coastFrom = -inf;
        ls.coastTo = inf;
        return;
    }
    ls.coastFrom = ls.coastTo = 0;
    // From n up, the clip time only grows (within one pass of a loop), so the span holds
    // from n to the first time whose clip time reaches quietTo. Left empty where that
    // reasoning needs care: negative or huge times, no span, or n outside it.
    if (!(n >= 0 && n < 4194304.f) || !(ls.quietFrom < ls.quietTo)) return;
    const float tn = SampleSeconds(ls.shownLoop, ls.shownLength, n);
    if (!(tn >= ls.quietFrom && tn < ls.quietTo)) return;
    // Below the limit x's whole loops are n's, so its clip time is worked out as
    // SampleSeconds would.
    const float start = ls.shownLoop ? Floor(n) : 0.f;
    // The range stops at the end of this pass, because the clip time falls back to 0 there and
    // other keys apply.
    const float limit = ls.shownLoop ? start + 1 : inf;
    auto clipTime = [&](float x) { return (ls.shownLoop ? x - start : std::min(x, 1.f)) * ls.shownLength; };
    float to = limit;
    if (ls.quietTo < inf && ls.shownLength > 0 && Up(n) < limit) {
        // For n = 2.3 in a looping 2 second clip with quietTo at 1, start is 2 and the guess is
        // 2.5. The clamp needs Up(n) below limit, as tested above, or its bounds would cross.
        float x = std::clamp(start + ls.quietTo / ls.shownLength, Up(n), Down(limit));
        // The guess is a few steps of float from the first time that leaves the span.
        to = Up(n);
        for (int i = 0; i < 8 && x < limit; ++i) {
            if (clipTime(x) < ls.quietTo) {
                to = x = Up(x);  // every time up to x stays in the span
                if (x >= limit) to = limit;
                continue;
            }
            const float below = Down(x);
            if (below <= n || clipTime(below) < ls.quietTo) {
                to = x;  // x is the first time out of the span
                break;
            }
            x = below;
        }
    }
    ls.coastFrom = n;
    ls.coastTo = to;
}

void Animator::Apply() {
    if (!controller || bindings_.empty()) return;
    if (SameAsApplied()) return;
    Blend();
}

// Quick form of Blend for when just the base layer shows, with the same state as last time and no
// fade. It visits the keyed targets alone and returns false, having changed nothing, when that
// does not apply.
bool Animator::BlendAlone() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The bindings hold what the last blend made of these same shown states, so targets
    // the state does not key stay at rest, unwritten, and need no visit.
    if (!appliedValid_ || layers_.empty()) return false;
    LayerState& base = layers_[0];
    if (base.state < 0 || base.next >= 0 || base.shownState != base.state || !base.shownClip) return false;
    for (std::size_t l = 1; l < layers_.size(); ++l) {
        const LayerState& ls = layers_[l];
        // A layer that showed something last time must be excluded too: its targets have to be put
        // back, and the full blend does that.
        if (ls.next >= 0 || ls.shownState >= 0 || (ls.state >= 0 && ls.weight > 0)) return false;
    }
    const auto& s = controller->layers()[0].states[static_cast<std::size_t>(base.state)];
    if (!s.clip || s.curvesByTarget.empty()) return false;
    const AnimationClip& clip = *s.clip;
    const float t = SampleSeconds(clip.loop(), clip.length(), base.normalized);
    float quietFrom = -inf, quietTo = inf;
    bool moving = false, unequal = false;
    for (const int ci : s.curvesByTarget) {
        const auto& c = clip.curves()[static_cast<std::size_t>(ci)];
        const auto target = static_cast<std::size_t>(s.curveTargets[static_cast<std::size_t>(ci)]);
        Binding& b = bindings_[target];
        // The target remembers where its curve was last time, so steady playback finds the key
        // without a search.
        const std::size_t after = c.KeyAfter(t, b.keyHint);
        b.keyHint = after;
        const bool stepped = Stepped(c.property);
        // Numbers between two keys change with every step of time.
        if (!stepped && after != 0 && after != c.keys.size()) moving = true;
        // Narrowed before the usable test below, so targets that can't be written count here as
        // they do in NoteApplied.
        quietFrom = std::max(quietFrom, after == 0 ? -inf : c.keys[after - 1].time);
        quietTo = std::min(quietTo, after == c.keys.size() ? inf : c.keys[after].time);
        if (!b.usable) continue;
        // As Blend: the layer's sample over the rest at full weight.
        Value v{b.rest, nullptr, true};
        if (stepped) v.step = &c.StepKeyAt(after);
        else c.EvaluateAt(t, after, c.channel < 0 ? v.v.data() : &v.v[static_cast<std::size_t>(c.channel)]);
        // Not a no-op in floats: with rest 1e8 and sample 1 it gives 0, not 1. Blend rounds the
        // same way, so both paths produce equal values and the comparison with last stays
        // meaningful.
        for (std::size_t k = 0; k < 4; ++k) v.v[k] = b.rest[k] + (v.v[k] - b.rest[k]) * 1.f;
        if (!(b.written && v.step == b.lastStep && Same(v.v, b.last))) Write(target, v);
        b.written = true;
        b.last = v.v;
        b.lastStep = v.step;
        unequal |= !Same(b.last, b.last);
    }
    // As NoteApplied, whose other findings stand: the other layers show nothing.
    if (unequal) {
        for (LayerState& ls : layers_) ls.coastFrom = ls.coastTo = 0;
        // A NaN can't be compared, so the next frame goes through the full blend and writes again.
        appliedValid_ = false;
        return true;
    }
    if (moving) quietFrom = quietTo = t;
    base.quietFrom = quietFrom;
    base.quietTo = quietTo;
    base.quietAt = t;
    NoteCoastSpan(base);
    return true;
}

// Builds each target's value from the rest upwards, layer by layer, and then writes the
// differences. Every layer starts from the result below it, so a higher layer changes just what
// its clips key.
void Animator::Blend() {
    if (BlendAlone()) return;
    const std::size_t n = bindings_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Value& v = blend_[i];
        v.v = bindings_[i].rest;
        v.step = nullptr;
        v.touched = false;
    }
    for (int l = 0; l < layerCount(); ++l) {
        const LayerState& ls = layers_[l];
        const float w = l == 0 ? 1.f : ls.weight;
        if (ls.state < 0 || w <= 0) continue;
        for (std::size_t i = 0; i < n; ++i) layerValue_[i] = {blend_[i].v, blend_[i].step, false};
        SampleInto(l, ls.state, ls.normalized, layerValue_);
        if (ls.next >= 0) {
            // The incoming state is also sampled over the layers below, not over the outgoing
            // state. A target that only it keys therefore fades in from what lies beneath.
            for (std::size_t i = 0; i < n; ++i) fadeValue_[i] = {blend_[i].v, blend_[i].step, false};
            SampleInto(l, ls.next, ls.nextNormalized, fadeValue_);
            const float f = ls.fadeDuration > 0 ? std::clamp(ls.fadeElapsed / ls.fadeDuration, 0.f, 1.f) : 1.f;
            for (std::size_t i = 0; i < n; ++i) {
                Value& a = layerValue_[i];
                const Value& b = fadeValue_[i];
                // A target the incoming state does not key holds the outgoing value until the fade
                // ends.
                if (!b.touched) continue;
                for (int k = 0; k < 4; ++k) a.v[k] += (b.v[k] - a.v[k]) * f;
                // Sprites and active flags can't be mixed, so they switch halfway through the
                // fade; layer weights below treat them alike.
                if (f >= 0.5f) a.step = b.step;
                a.touched = true;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            const Value& a = layerValue_[i];
            if (!a.touched) continue;
            Value& out = blend_[i];
            // With 2 from below and 6 from this layer, a weight of 0.5 gives 4.
            for (int k = 0; k < 4; ++k) out.v[k] += (a.v[k] - out.v[k]) * w;
            if (w >= 0.5f) out.step = a.step;
            out.touched = true;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        Binding& b = bindings_[i];
        if (!b.usable) continue;
        const Value& v = blend_[i];
        // A value the animator wrote last frame and would write again is left as it is.
        if (v.touched && b.written && v.step == b.lastStep && Same(v.v, b.last)) continue;
        // A target no state keys any more is written once with its rest value. written then turns
        // false, and the object is left to other code.
        if (v.touched || b.written) Write(i, v);
        b.written = v.touched;
        b.last = v.v;
        b.lastStep = v.step;
    }
    NoteApplied();
}

void Animator::Write(std::size_t target, const Value& value) {
    Binding& b = bindings_[target];
    // The object may have been destroyed since Bind found it; its values are then dropped.
    GameObject* go = b.object.get();
    if (!go) return;
    const auto& v = value.v;
    Transform& t = go->transform();
    switch (controller->targets()[target].property) {
    case Property::LocalPosition: t.SetLocalPosition({v[0], v[1], v[2]}); break;
    case Property::LocalScale: t.SetLocalScale({v[0], v[1], v[2]}); break;
    case Property::LocalEulerAngles: t.SetLocalEulerAngles({v[0], v[1], v[2]}); break;
    case Property::Color: PropertyHooks::SetColor(*go, {v[0], v[1], v[2], v[3]}, &b.sink); break;
    case Property::Active: {
        // Without a key in force the rest value decides, which is how an object gets its original
        // active flag back.
        const bool on = value.step ? value.step->value[0] != 0 : v[0] != 0;
        if (go->activeSelf() != on) go->SetActive(on);
        break;
    }
    case Property::Sprite:
        PropertyHooks::SetSprite(*go, value.step ? PropertyHooks::SpriteOf(*value.step) : b.restSprite, &b.sink);
        break;
    }
}

// Sends the clip events in the time window from (exclusive) to to (inclusive); includeFrom closes
// the start on a state's first step. Returns false when the caller must stop because the animator
// is gone or a state was entered. Time running backwards sends nothing.
bool Animator::FireEvents(int layer, int state, float from, float to, bool includeFrom) {
    const auto& s = controller->layers()[layer].states[state];
    if (!s.clip || s.clip->events().empty() || to < from) return true;
    const float len = StateLength(s);
    float a = from * len, b = to * len;
    if (!s.clip->loop()) {
        if (a > len) return true;
        // Time goes on past the end of a clip that doesn't loop, so the window is cut at its
        // length. Once from is beyond it, no event is left to send.
        b = std::min(b, len);
    }
    Ref<Animator> me(this);
    const std::uint64_t entry = entries_;
    GameObject& go = gameObject();
    const int firstLoop = s.clip->loop() ? static_cast<int>(std::floor(a / len)) : 0;
    const int lastLoop = s.clip->loop() ? static_cast<int>(std::floor(b / len)) : 0;
    // Each pass shifts the event times by k lengths. In a looping 1 second clip, a step from 0.9
    // to 1.2 covers passes 0 and 1, and an event at 0.1 fires as 1.1.
    for (int k = firstLoop; k <= lastLoop; ++k) {
        for (const auto& e : s.clip->events()) {
            const float t = static_cast<float>(k) * len + e.time;
            if (t > b) break;
            if (t < a || (t == a && !includeFrom)) continue;
            if (!go.SendMessage(e.function, e.parameter) && warned_.insert("event " + e.function).second)
                Log::Warning("Animation event '" + e.function + "' of clip '" + s.clip->name() + "' on '" + go.name() +
                             "' has no receiver");
            if (!me || entries_ != entry) return false;
        }
    }
    return true;
}

// All conditions must hold, so an empty list does as well and leaves the exit time to decide.
bool Animator::Holds(const Controller::Transition& t) const {
    for (const auto& c : t.conditions) {
        const float v = params_[c.parameter];
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If: ok = v != 0; break;
        case ConditionMode::IfNot: ok = v == 0; break;
        case ConditionMode::Greater: ok = v > c.threshold; break;
        case ConditionMode::Less: ok = v < c.threshold; break;
        // Rounded on both sides because whole numbers are held as floats here.
        case ConditionMode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
        case ConditionMode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

// The first match wins, with the layer's any-state list ahead of the current state's own, so their
// order is their priority.
const Controller::Transition* Animator::PickTransition(int layer, float from, float to, bool fresh) const {
    const auto& l = controller->layers()[layer];
    const int current = layers_[layer].state;
    // Exit time e below 1 is met once per loop, when the time passes k + e; from 1 up, once past it.
    auto exitMet = [&](const Controller::Transition& t) {
        if (!t.hasExitTime) return true;
        if (t.exitTime >= 1) return to >= t.exitTime;
        // For exit time 0.75 and a step from 1.7 to 1.8, k is 1.75 and the exit is met; from 1.8
        // to 1.9 it is still 1.75 and is not. Before the first passing k is negative, as with to =
        // 0.5.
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

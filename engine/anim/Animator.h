#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/PropertyHooks.h"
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
// frame, per layer: the state's time advances, events passed are sent as messages to the
// object's components (once per pass of the clip over them), then one transition may start.
// A transition cross-fades: source and destination both play, blended by the time gone of
// its duration, and then the destination goes on alone. Then every animated property is
// written once: each layer's value over the ones below by its weight (a layer at weight 0
// shows nothing of itself). A property no playing state keys is left alone, and is put back
// to the value it had before the animator touched it once no state keys it any more.
// Turning the object or the animator off and on again resets states, parameters and layer
// weights, as the engine this models does.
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
    // 0..1; the first layer always weighs 1. An unknown layer is logged once.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct LayerState {
        int state = -1;
        float normalized = 0;
        bool fresh = true;  // nothing played yet in this state: events at its start time are due
        int next = -1;      // the cross-fade's destination, or -1
        // While coasting: the state's pace (its speed times its speed parameter) and loop
        // length, and the normalised times [coastFrom, coastTo) over which the quiet span
        // below is sure to hold (empty when that is not known).
        float coastMult = 1, coastLength = 1;
        float coastFrom = 0, coastTo = 0;
        float nextNormalized = 0;
        bool nextFresh = true;
        float fadeDuration = 0;  // seconds
        float fadeElapsed = 0;
        float weight = 0;
        // What the last Apply blended from this layer: the state shown (-1: none) at which
        // weight, its clip's timing, and the clip times [quietFrom, quietTo) (or exactly
        // quietAt) over which every curve of that state gives the same value.
        int shownState = -1;
        float shownWeight = 0;
        bool shownClip = false, shownLoop = false;
        float shownLength = 0;
        float quietFrom = 0, quietTo = 0, quietAt = 0;
    };
    // One animated property: where it is, what it was before, what the layers make of it.
    struct Binding {
        Ref<GameObject> object;
        bool usable = false;
        bool written = false;  // touched last frame: put back once nothing keys it
        std::array<float, 4> rest{};
        std::array<float, 4> last{};  // what was written last, to skip writing it again
        const AnimationClip::Key* lastStep = nullptr;
        std::size_t keyHint = 0;  // where the key after the last sampled time was found
        std::shared_ptr<render::Sprite> restSprite;
        PropertyHooks::Sink sink;  // the component a colour or sprite went to
    };
    struct Value {
        std::array<float, 4> v{};
        const AnimationClip::Key* step = nullptr;  // stepped properties; null: the rest value
        bool touched = false;
    };

    void Reset();
    void EnsureReady();
    void Bind();
    int Param(std::string_view name, ParameterType type) const;
    void StepLayer(int layer, float dt);
    // Whether the next frames can only move time on until something changes: no cross-fade,
    // no events to send, no transition whose conditions hold. Notes each layer's pace.
    bool PrepareCoast();
    void StopCoasting() { coasting_ = false; }
    void Enter(int layer, int state, float normalized);
    float Advance(int layer, int state, float dt) const;  // normalised time gone in dt
    // Samples a state's clip at a normalised time into `out`.
    void SampleInto(int layer, int state, float normalized, std::vector<Value>& out) const;
    // std::floor to the bit, without the library call the build's instruction set needs for it.
    static float Floor(float x) {
        if (!(std::fabs(x) < 2147483648.f)) return std::floor(x);
        float f = static_cast<float>(static_cast<std::int32_t>(x));
        if (f > x) f -= 1.f;  // exact: an x that is not whole lies within 2^23 of zero
        return f == x ? x : f;  // a whole x (minus zero too) is its own floor
    }
    // The clip time a clip is sampled at.
    static float SampleSeconds(bool loop, float length, float normalized) {
        const float n = loop ? normalized - Floor(normalized) : std::min(normalized, 1.f);
        return n * length;
    }
    static bool Same(const std::array<float, 4>& a, const std::array<float, 4>& b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
    }
    // Blends every layer and writes the result to the objects.
    void Apply();
    void Blend();  // Apply past its check that nothing would change
    // Blend's work when the first layer alone shows, the state it showed last time: only
    // that state's targets can change. False (nothing done) when that does not hold.
    bool BlendAlone();
    // Whether Apply would blend what it blended last time (and so write nothing).
    bool SameAsApplied() const;
    void NoteApplied();
    // Works out a layer's coastFrom and coastTo from its quiet span.
    void NoteCoastSpan(LayerState& ls) const;
    void Write(std::size_t target, const Value& value);
    // Sends the events of a state between two normalised times; false when the animator or
    // its state changed under a receiver.
    bool FireEvents(int layer, int state, float from, float to, bool includeFrom);
    const AnimatorController::Transition* PickTransition(int layer, float from, float to, bool fresh) const;
    bool Holds(const AnimatorController::Transition& t) const;
    float StateLength(const AnimatorController::State& s) const;
    bool WarnOnce(const std::string& key, const std::string& line) const;

    // The first few layers live inside the animator, so a frame finds them beside its other
    // fields instead of in a block of their own; more go to the heap.
    template <std::size_t N>
    class Layers {
    public:
        Layers() = default;
        Layers(const Layers&) = delete;
        Layers& operator=(const Layers&) = delete;
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        LayerState& operator[](std::size_t i) { return data_[i]; }
        const LayerState& operator[](std::size_t i) const { return data_[i]; }
        LayerState* begin() { return data_; }
        LayerState* end() { return data_ + size_; }
        const LayerState* begin() const { return data_; }
        const LayerState* end() const { return data_ + size_; }
        void clear() { Assign(0); }
        // n layers as they start.
        void Assign(std::size_t n) {
            more_.clear();
            if (n <= N) {
                for (std::size_t i = 0; i < n; ++i) inline_[i] = LayerState{};
                data_ = inline_.data();
            } else {
                more_.assign(n, LayerState{});
                data_ = more_.data();
            }
            size_ = n;
        }

    private:
        LayerState* data_ = inline_.data();
        std::size_t size_ = 0;
        std::array<LayerState, N> inline_{};
        std::vector<LayerState> more_;
    };

    // The members a coasting frame reads come first, beside the public ones.
    const AnimatorController* readyFor_ = nullptr;
    // Set by PrepareCoast; cleared by anything that changes parameters, states or weights.
    bool coasting_ = false;
    bool appliedValid_ = false;  // the layers' shown states hold what the last Apply blended
    Layers<2> layers_;
    bool resetOnEnable_ = false;
    const AnimatorController* boundFor_ = nullptr;  // the controller bindings_ were made for
    std::vector<float> params_;
    std::vector<Binding> bindings_;
    std::vector<Value> blend_, layerValue_, fadeValue_;  // scratch, one per target
    std::uint64_t entries_ = 0;  // counts state entries, to notice a switch made by an event
    mutable std::set<std::string, std::less<>> warned_;
};

} // namespace engine::anim

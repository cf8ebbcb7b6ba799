#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

namespace detail {
// Unclamped blend (Back and Elastic curves overshoot) and offset for each tweenable type.
inline float Blend(float a, float b, float t) { return a + (b - a) * t; }
inline int Blend(int a, int b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}
inline Vector2 Blend(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 Blend(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color Blend(Color a, Color b, float t) {
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}
inline float Offset(float a, float b) { return a + b; }
inline int Offset(int a, int b) { return a + b; }
inline Vector2 Offset(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 Offset(Vector3 a, Vector3 b) { return a + b; }
inline Color Offset(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
} // namespace detail

// A tween of one value from its value at start to an end value, through a getter and a setter.
class Tweener final : public Tween {
public:
    struct Channel {
        virtual ~Channel() = default;
        virtual void Capture(bool relative) = 0;  // read the start value
        virtual void Apply(float eased) = 0;      // write start + (end - start) * eased
    };

    Tweener(std::unique_ptr<Channel> channel, float duration)
        : channel_(std::move(channel)), duration_(std::max(0.f, duration)) {}

protected:
    void Startup() override { channel_->Capture(relative_); }
    float LoopDuration() const override { return duration_; }
    void Render(float, float to, bool, bool) override {
        channel_->Apply(duration_ > 0 ? Evaluate(ease_, to / duration_) : 1.f);
    }

private:
    std::unique_ptr<Channel> channel_;
    float duration_;
};

// The channel of a value of type V read by get() and written by set(V).
template <class V, class Get, class Set>
class ValueChannel final : public Tweener::Channel {
public:
    ValueChannel(Get get, Set set, V end) : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    void Capture(bool relative) override {
        from_ = get_();
        to_ = relative ? detail::Offset(from_, end_) : end_;
    }
    void Apply(float eased) override { set_(detail::Blend(from_, to_, eased)); }

private:
    Get get_;
    Set set_;
    V end_, from_{}, to_{};
};

} // namespace engine::tween

/*
 * Maps progress 0..1 to eased progress. Evaluate pins both ends and picks a formula; several In
 * and InOut curves are made by mirroring an Out curve through InOf and InOutOf, so a change to an
 * Out curve can reach its relatives.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;        // overshoot of the Back curves (10 %)
// Each half of InOutBack is drawn at half height, so the constant is raised to keep the overshoot
// near 10 %: Evaluate gives about -0.1 at t = 0.25.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas that meet at 1. As n = d * d, the first reaches 1 at t = 1 / d; the next three
// are centred on their arcs and dip to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // At t = 1 the formula below would give about 1.0005, so the ends are returned directly.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
    return std::pow(2.f, -10 * t) * std::sin((t - kElasticPeriod / 4) * (2 * kPi) / kElasticPeriod) + 1;
}

// In and InOut forms built from an Out curve.
template <class Out> float InOf(Out out, float t) { return 1 - out(1 - t); }
// Needs out(0) = 0 for the halves to meet at 0.5. OutQuad at t = 0.25: out(0.5) = 0.75, so (1 -
// 0.75) / 2 = 0.125.
template <class Out> float InOutOf(Out out, float t) {
    return t < 0.5f ? (1 - out(1 - 2 * t)) / 2 : (1 + out(2 * t - 1)) / 2;
}
float OutPow(float t, int p) { return 1 - std::pow(1 - t, static_cast<float>(p)); }

} // namespace

float Evaluate(Ease ease, float t) {
    // Keeps the ends exact: InExpo's formula alone would give about 0.001 at 0. In between, Back
    // and Elastic curves leave the 0..1 range.
    if (t <= 0) return 0.f;
    if (t >= 1) return 1.f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutOf([](float x) { return OutPow(x, 2); }, t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutOf([](float x) { return OutPow(x, 3); }, t);
    case Ease::InQuart: return std::pow(t, 4.f);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutOf([](float x) { return OutPow(x, 4); }, t);
    case Ease::InQuint: return std::pow(t, 5.f);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutOf([](float x) { return OutPow(x, 5); }, t);
    case Ease::InExpo: return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc: return InOutOf([](float x) { return std::sqrt(1 - (x - 1) * (x - 1)); }, t);
    case Ease::InElastic: return InOf(OutElastic, t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutOf(OutElastic, t);
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: { float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
    case Ease::InOutBack:
        if (t < 0.5f) { float u = 2 * t; return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2; }
        else { float u = 2 * t - 2; return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2; }
    case Ease::InBounce: return InOf(OutBounce, t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutOf(OutBounce, t);
    }
    // Reached only by a value outside the cases above, which then acts as Linear.
    return t;
}

} // namespace engine::tween

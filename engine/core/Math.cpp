/*
 * Holds the stepping functions that move a value towards a target by a limited amount per call,
 * either at a fixed step or as a damped spring.
 */
#include "engine/core/Math.h"

namespace engine {

// From (0, 0) to (3, 4) with maxDelta 1, the distance is 5 and the result is (0.6, 0.8). The
// zero-distance test prevents a division by zero when maxDelta is negative.
Vector2 Vector2::MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
    Vector2 d = target - cur;
    float dist = d.magnitude();
    if (dist <= maxDelta || dist == 0.f) return target;
    return cur + d / dist * maxDelta;
}

Vector3 Vector3::MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float dist = d.magnitude();
    if (dist <= maxDelta || dist == 0.f) return target;
    return cur + d / dist * maxDelta;
}

float Mathf::SmoothDamp(float cur, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Polynomial approximation of exp(-x), the decay over this time step.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = cur - target;
    // Kept because target is shifted below when maxSpeed limits the change, and the overshoot test
    // needs the real one.
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = cur - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the real target; the value then lands on it and the
    // velocity becomes zero, so the spring does not oscillate.
    if ((original - cur > 0.f) == (out > original)) {
        out = original;
        velocity = deltaTime > 0.f ? (out - original) / deltaTime : 0.f;
    }
    return out;
}

// Each axis is damped separately, so maxSpeed limits each component and not the length of the
// movement.
Vector3 Vector3::SmoothDamp(Vector3 cur, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    return {Mathf::SmoothDamp(cur.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(cur.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(cur.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

} // namespace engine

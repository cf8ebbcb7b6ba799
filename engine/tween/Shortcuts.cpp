/*
 * Turns transform properties into value tweens by pairing a getter with a setter. The DO functions
 * pick a property and pass its pair to Whole for a full vector or to Axis for a single component.
 * Both end in OnTransform, which wraps the pair in handle checks, gives it to Tweens::To and files
 * the tween under the transform.
 */
#include "engine/tween/Shortcuts.h"

namespace engine::tween {
namespace {

// A tween of one transform property; reads and writes go through a handle.
template <class V, class Get, class Set>
TweenPtr OnTransform(Transform& t, Get get, Set set, V to, float duration) {
    // The lambdas hold a copy of this handle and resolve it at each call, because the tween can
    // outlive the transform. Once it is gone, a read gives V{} and a write does nothing.
    Ref<Transform> h(&t);
    auto tw = Tweens::To([h, get]() -> V { Transform* p = h.get(); return p ? get(*p) : V{}; },
                         [h, set](V v) { if (Transform* p = h.get()) set(*p, v); }, to, duration);
    // Filing by transform lets TweenManager's kill, pause and play by key find the tween.
    tw->SetTarget(&t);
    return tw;
}

// Vector3 properties: whole and per axis.
using Read = Vector3 (Transform::*)() const;
using Write = void (Transform::*)(Vector3);

TweenPtr Whole(Transform& t, Read read, Write write, Vector3 to, float duration) {
    return OnTransform<Vector3>(t, [read](Transform& x) { return (x.*read)(); },
                                [write](Transform& x, Vector3 v) { (x.*write)(v); }, to, duration);
}

TweenPtr Axis(Transform& t, Read read, Write write, float Vector3::*axis, float to, float duration) {
    return OnTransform<float>(t, [read, axis](Transform& x) { return (x.*read)().*axis; },
                              [read, write, axis](Transform& x, float v) {
                                  // The vector is read afresh at each write so the other two
                                  // components keep their current values. DOMoveX and DOMoveY can
                                  // thus run together: writing x = 4 over (1, 2, 3) gives (4, 2,
                                  // 3).
                                  Vector3 p = (x.*read)();
                                  p.*axis = v;
                                  (x.*write)(p);
                              },
                              to, duration);
}

} // namespace

TweenPtr DOMove(Transform& t, Vector3 to, float d) { return Whole(t, &Transform::position, &Transform::SetPosition, to, d); }
TweenPtr DOMoveX(Transform& t, float to, float d) { return Axis(t, &Transform::position, &Transform::SetPosition, &Vector3::x, to, d); }
TweenPtr DOMoveY(Transform& t, float to, float d) { return Axis(t, &Transform::position, &Transform::SetPosition, &Vector3::y, to, d); }
TweenPtr DOMoveZ(Transform& t, float to, float d) { return Axis(t, &Transform::position, &Transform::SetPosition, &Vector3::z, to, d); }
TweenPtr DOLocalMove(Transform& t, Vector3 to, float d) {
    return Whole(t, &Transform::localPosition, &Transform::SetLocalPosition, to, d);
}
TweenPtr DOLocalMoveX(Transform& t, float to, float d) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, &Vector3::x, to, d);
}
TweenPtr DOLocalMoveY(Transform& t, float to, float d) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, &Vector3::y, to, d);
}
TweenPtr DOLocalMoveZ(Transform& t, float to, float d) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, &Vector3::z, to, d);
}
TweenPtr DOScale(Transform& t, Vector3 to, float d) { return Whole(t, &Transform::localScale, &Transform::SetLocalScale, to, d); }
TweenPtr DOScale(Transform& t, float uniform, float d) { return DOScale(t, Vector3{uniform, uniform, uniform}, d); }
TweenPtr DOScaleX(Transform& t, float to, float d) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, &Vector3::x, to, d);
}
TweenPtr DOScaleY(Transform& t, float to, float d) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, &Vector3::y, to, d);
}
TweenPtr DORotate(Transform& t, Vector3 to, float d) {
    // With a start of 350 and an end of 10, the angle runs down through 180 rather than up by 20.
    return Whole(t, &Transform::eulerAngles, &Transform::SetEulerAngles, to, d);
}
TweenPtr DOLocalRotate(Transform& t, Vector3 to, float d) {
    return Whole(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, to, d);
}

} // namespace engine::tween

#pragma once
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

// Transform tweens; each targets the transform, so it stops when its object is destroyed.
// Rotations run through the Euler angles as given (360 is a full turn, not none).
TweenPtr DOMove(Transform& t, Vector3 to, float duration);
TweenPtr DOMoveX(Transform& t, float to, float duration);
TweenPtr DOMoveY(Transform& t, float to, float duration);
TweenPtr DOMoveZ(Transform& t, float to, float duration);
TweenPtr DOLocalMove(Transform& t, Vector3 to, float duration);
TweenPtr DOLocalMoveX(Transform& t, float to, float duration);
TweenPtr DOLocalMoveY(Transform& t, float to, float duration);
TweenPtr DOLocalMoveZ(Transform& t, float to, float duration);
TweenPtr DOScale(Transform& t, Vector3 to, float duration);
TweenPtr DOScale(Transform& t, float uniform, float duration);
TweenPtr DOScaleX(Transform& t, float to, float duration);
TweenPtr DOScaleY(Transform& t, float to, float duration);
TweenPtr DORotate(Transform& t, Vector3 eulerTo, float duration);
TweenPtr DOLocalRotate(Transform& t, Vector3 eulerTo, float duration);

namespace detail {
// Visual components keep their colour either as a public field `color` or behind
// color()/SetColor(Color); canvas groups keep a public field `alpha` or alpha()/SetAlpha(float).
template <class T> concept HasColorField = requires(T& v) { { v.color } -> std::convertible_to<Color>; v.color = Color{}; };
template <class T> concept HasColorAccess = requires(T& v) { { v.color() } -> std::convertible_to<Color>; v.SetColor(Color{}); };
template <class T> concept HasAlphaAccess = requires(T& v) { { v.alpha() } -> std::convertible_to<float>; v.SetAlpha(0.f); };
template <class T> concept HasAlphaField = requires(T& v) { { v.alpha } -> std::convertible_to<float>; v.alpha = 0.f; };
template <class T> concept Colourable = HasColorField<T> || HasColorAccess<T>;
template <class T> concept Fadable = Colourable<T> || HasAlphaField<T> || HasAlphaAccess<T>;

template <class T> Color GetColor(T& v) {
    if constexpr (HasColorField<T>) return v.color;
    else return v.color();
}
template <class T> void PutColor(T& v, Color c) {
    if constexpr (HasColorField<T>) v.color = c;
    else v.SetColor(c);
}

// Reaches the component safely: through a weak handle for Objects, directly otherwise.
template <class T> auto Holder(T& v) {
    if constexpr (std::is_base_of_v<Object, T>) return Ref<T>(&v);
    else return &v;
}
template <class T> T* Reach(const Ref<T>& r) { return r.get(); }
template <class T> T* Reach(T* p) { return p; }

template <class T, class Get, class Set, class V>
TweenPtr OnComponent(T& v, Get get, Set set, V end, float duration) {
    auto h = Holder(v);
    auto tw = Tweens::To([h, get] { auto* p = Reach(h); return p ? get(*p) : V{}; },
                         [h, set](V x) { if (auto* p = Reach(h)) set(*p, x); }, end, duration);
    if constexpr (std::is_base_of_v<Object, T>) tw->SetTarget(&v);
    else tw->SetTarget(static_cast<const void*>(&v));
    return tw;
}
} // namespace detail

// Colour of anything with a `color` field or color()/SetColor (sprite renderers, images, texts).
template <detail::Colourable T>
TweenPtr DOColor(T& visual, Color to, float duration) {
    return detail::OnComponent(visual, [](T& v) { return detail::GetColor(v); },
                               [](T& v, Color c) { detail::PutColor(v, c); }, to, duration);
}

// Alpha of a colour (keeps r, g, b as they are at each step) or of a canvas group.
template <detail::Fadable T>
TweenPtr DOFade(T& visual, float alpha, float duration) {
    if constexpr (detail::Colourable<T>) {
        return detail::OnComponent(visual, [](T& v) { return detail::GetColor(v).a; },
                                   [](T& v, float a) { Color c = detail::GetColor(v); c.a = a; detail::PutColor(v, c); },
                                   alpha, duration);
    } else if constexpr (detail::HasAlphaField<T>) {
        return detail::OnComponent(visual, [](T& v) { return static_cast<float>(v.alpha); },
                                   [](T& v, float a) { v.alpha = a; }, alpha, duration);
    } else {
        return detail::OnComponent(visual, [](T& v) { return static_cast<float>(v.alpha()); },
                                   [](T& v, float a) { v.SetAlpha(a); }, alpha, duration);
    }
}

} // namespace engine::tween

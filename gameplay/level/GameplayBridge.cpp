/*
 * Wraps sound, animator, renderer, camera and touch access so that gameplay code needs no checks
 * of its own. Each function looks up or casts its engine part and, when that is absent, does
 * nothing or returns a neutral value. The camera conversions instead fall back to a fixed
 * orthographic view. The only state kept here is the sound watcher.
 */
#include "gameplay/level/GameplayBridge.h"

#include "audio/game/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"

namespace gameplay {
namespace {

// A function-local static is built on first use, so it is ready however early SetSoundWatcher is
// called. An empty function means nobody is watching.
std::function<void(std::string_view, float)>& Watcher() {
    static std::function<void(std::string_view, float)> watcher;
    return watcher;
}

// The reference view when a scene has no main camera.
constexpr float kOrthographicSize = 5.f;
// The size is half the view's height, so the fallback view is 10 units high and 10 * 16 / 9, about
// 17.78, wide.
constexpr float kAspect = 16.f / 9.f;

} // namespace

void PlaySound(std::string_view name, float volume) {
    auto* facade = SoundManager::instance();
    if (!facade) return;
    // Reached only with a facade present, so the watcher hears nothing of skipped sounds. It is
    // told before the sound is played.
    if (auto& w = Watcher()) w(name, volume);
    facade->PlaySoundEffect(name, volume);
}

// Replaces the previous watcher; passing an empty function removes it.
void SetSoundWatcher(std::function<void(std::string_view, float)> watcher) { Watcher() = std::move(watcher); }

engine::Component* FindAnimator(const engine::GameObject& go, bool includeChildren) {
    if (auto* a = go.GetComponent<engine::anim::Animator>()) return a;
    return includeChildren ? go.GetComponentInChildren<engine::anim::Animator>() : nullptr;
}

namespace {
// Callers hold animators as plain components. The cast yields null both for a null pointer and for
// another kind of component, which turns the setters below into no-ops and makes AnimGetBool
// return false.
engine::anim::Animator* AsAnimator(engine::Component* c) { return dynamic_cast<engine::anim::Animator*>(c); }
}

void AnimSetTrigger(engine::Component* animator, std::string_view name) {
    if (auto* a = AsAnimator(animator)) a->SetTrigger(name);
}
void AnimSetBool(engine::Component* animator, std::string_view name, bool value) {
    if (auto* a = AsAnimator(animator)) a->SetBool(name, value);
}
bool AnimGetBool(engine::Component* animator, std::string_view name) {
    auto* a = AsAnimator(animator);
    return a && a->GetBool(name);
}
void AnimSetInteger(engine::Component* animator, std::string_view name, int value) {
    if (auto* a = AsAnimator(animator)) a->SetInteger(name, value);
}
void AnimSetLayerWeight(engine::Component* animator, int layer, float weight) {
    if (auto* a = AsAnimator(animator)) a->SetLayerWeight(layer, weight);
}
void AnimSetSpeed(engine::Component* animator, float speed) {
    if (auto* a = AsAnimator(animator)) a->speed = speed;
}
void AnimPlay(engine::Component* animator, std::string_view state) {
    if (auto* a = AsAnimator(animator)) a->Play(state, -1, 0.f);
}

engine::render::Renderer* FindRenderer(const engine::GameObject& go) {
    if (auto* r = go.GetComponent<engine::render::Renderer>()) return r;
    return go.GetComponentInChildren<engine::render::Renderer>();
}

float RendererAlpha(const engine::render::Renderer* renderer) {
    // A missing renderer counts as fully opaque.
    return renderer ? renderer->material().color.a : 1.f;
}

void SetRendererAlpha(engine::render::Renderer* renderer, float alpha) {
    if (renderer) renderer->material().color.a = alpha;
}

float RendererHeight(const engine::render::Renderer* renderer) {
    auto* sprite = dynamic_cast<const engine::render::SpriteRenderer*>(renderer);
    return sprite ? sprite->bounds().height : 0.f;
}

engine::Vector3 MainCameraPosition() {
    if (auto* cam = engine::render::Camera::main()) return cam->transform().position();
    return {};
}

engine::Vector3 WorldToViewport(engine::Vector3 world) {
    if (auto* cam = engine::render::Camera::main()) return cam->WorldToViewportPoint(world);
    const engine::Vector3 c = MainCameraPosition();
    // Maps the view's lower left corner to (0, 0) and its centre to (0.5, 0.5). With the centre at
    // the origin, x = 8.89 gives 8.89 / 17.78 + 0.5 = 1, the right edge, and y = -5 gives 0, the
    // bottom.
    return {(world.x - c.x) / (2 * kOrthographicSize * kAspect) + 0.5f,
            (world.y - c.y) / (2 * kOrthographicSize) + 0.5f, world.z - c.z};
}

engine::Vector3 ViewportToWorld(engine::Vector3 viewport) {
    if (auto* cam = engine::render::Camera::main()) return cam->ViewportToWorldPoint(viewport);
    const engine::Vector3 c = MainCameraPosition();
    // The inverse of the fallback in WorldToViewport: viewport x = 1 leads back to 0.5 * 17.78 =
    // 8.89. Keep the two in step when changing either.
    return {c.x + (viewport.x - 0.5f) * 2 * kOrthographicSize * kAspect,
            c.y + (viewport.y - 0.5f) * 2 * kOrthographicSize, c.z + viewport.z};
}

bool FirstTouchBegan() {
    // Only touch 0 is examined, so a second finger put down while the first is held does not
    // count.
    if (engine::input::Input::touchCount() < 1) return false;
    const engine::input::Touch touch = engine::input::Input::GetTouch(0);
    if (touch.phase != engine::input::TouchPhase::Began) return false;
    auto* ui = engine::World::Current().FindSubsystem<engine::ui::EventSystem>();
    // Without an event system no interface can cover the touch, so it counts.
    return !(ui && ui->IsPointerOverGameObject(touch.fingerId));
}

} // namespace gameplay

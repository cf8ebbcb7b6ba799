#include "gameplay/level/GameplayBridge.h"

#include "audio/game/SoundManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace gameplay {
namespace {

std::function<void(std::string_view, float)>& Watcher() {
    static std::function<void(std::string_view, float)> watcher;
    return watcher;
}

// The reference view when a scene has no main camera.
constexpr float kOrthographicSize = 5.f;
constexpr float kAspect = 16.f / 9.f;

} // namespace

void PlaySound(std::string_view name, float volume) {
    if (auto& w = Watcher()) w(name, volume);
    if (auto* facade = SoundManager::instance()) facade->PlaySoundEffect(name, volume);
}

void SetSoundWatcher(std::function<void(std::string_view, float)> watcher) { Watcher() = std::move(watcher); }

engine::Component* FindAnimator(const engine::GameObject&, bool) { return nullptr; }
void AnimSetTrigger(engine::Component*, std::string_view) {}
void AnimSetBool(engine::Component*, std::string_view, bool) {}
bool AnimGetBool(engine::Component*, std::string_view) { return false; }
void AnimSetInteger(engine::Component*, std::string_view, int) {}
void AnimSetLayerWeight(engine::Component*, int, float) {}
void AnimSetSpeed(engine::Component*, float) {}
void AnimPlay(engine::Component*, std::string_view) {}

engine::render::Renderer* FindRenderer(const engine::GameObject& go) {
    if (auto* r = go.GetComponent<engine::render::Renderer>()) return r;
    return go.GetComponentInChildren<engine::render::Renderer>();
}

float RendererAlpha(const engine::render::Renderer* renderer) {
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
    return {(world.x - c.x) / (2 * kOrthographicSize * kAspect) + 0.5f,
            (world.y - c.y) / (2 * kOrthographicSize) + 0.5f, world.z - c.z};
}

engine::Vector3 ViewportToWorld(engine::Vector3 viewport) {
    if (auto* cam = engine::render::Camera::main()) return cam->ViewportToWorldPoint(viewport);
    const engine::Vector3 c = MainCameraPosition();
    return {c.x + (viewport.x - 0.5f) * 2 * kOrthographicSize * kAspect,
            c.y + (viewport.y - 0.5f) * 2 * kOrthographicSize, c.z + viewport.z};
}

bool FirstTouchBegan() { return false; }

} // namespace gameplay

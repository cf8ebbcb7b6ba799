#pragma once
#include <functional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// The gameplay code's few calls into engine parts that a level may lack (sound facade,
// animators, main camera, renderers, touches). Each call is safe when its part is missing:
// a missing sound facade skips the sound, a missing animator skips the parameter.
namespace engine::render { class Renderer; }

namespace gameplay {

// Plays a sound by its `Sounds` name on the game's effect channel; skipped without a facade.
void PlaySound(std::string_view name, float volume);
// Tests and tools may watch the sounds handed to the facade in charge.
void SetSoundWatcher(std::function<void(std::string_view name, float volume)> watcher);

// Animator of an object (own first, else the first among its children when asked); null when none.
engine::Component* FindAnimator(const engine::GameObject& go, bool includeChildren = true);
void AnimSetTrigger(engine::Component* animator, std::string_view name);
void AnimSetBool(engine::Component* animator, std::string_view name, bool value);
bool AnimGetBool(engine::Component* animator, std::string_view name);
void AnimSetInteger(engine::Component* animator, std::string_view name, int value);
void AnimSetLayerWeight(engine::Component* animator, int layer, float weight);
void AnimSetSpeed(engine::Component* animator, float speed);
void AnimPlay(engine::Component* animator, std::string_view state);

// Renderer of an object (own first, else the first among its children); null when none.
engine::render::Renderer* FindRenderer(const engine::GameObject& go);
// The alpha of the renderer's material colour (1 without a renderer).
float RendererAlpha(const engine::render::Renderer* renderer);
void SetRendererAlpha(engine::render::Renderer* renderer, float alpha);
// Height of a sprite renderer's world bounds; 0 for other renderers and without one.
float RendererHeight(const engine::render::Renderer* renderer);

// The main camera's world and viewport conversions. Without a camera the viewport is the
// reference view (10 units high, 16:9) around the world origin.
engine::Vector3 WorldToViewport(engine::Vector3 world);
engine::Vector3 ViewportToWorld(engine::Vector3 viewport);
engine::Vector3 MainCameraPosition();

// Touches: the first touch began this frame and is not over an interface element.
bool FirstTouchBegan();

} // namespace gameplay

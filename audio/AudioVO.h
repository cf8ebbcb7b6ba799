#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine { class Transform; }
namespace engine::audio { class AudioSource; }

// One play on a channel's source (one record per source, reused by later plays), or one
// entry of a single-source channel's queue.
class AudioVO final {
public:
    bool Available = true;  // queue entry: free (skipped, reusable); clear: waiting to play
    std::string ClipName;
    std::string AssetBundle;
    std::string Variant;
    bool FromAssetBundle = false;
    float Volume = 0.f;
    float Delay = 0.f;
    float Pitch = 1.f;
    float FadeTime = 0.f;
    bool Loop = false;
    bool WasPlaying = false;
    bool WorldSpace = false;
    engine::Ref<engine::Transform> WorldTransform;
    std::function<void()> OnPlayEvent;  // called once when the play starts, then cleared
    engine::Ref<engine::audio::AudioSource> Source;
    engine::CoroutineId AudioTimer = 0;  // the play's completion timer on its channel

    void OnPlay(std::function<void()> callback) { OnPlayEvent = std::move(callback); }
    void SetInWorldSpace(engine::Vector3 position);
    void SetInWorldSpace(engine::Transform& transform);
    // Moves the source to the followed transform while positional.
    void UpdateSource();
    std::string ToString() const;
};

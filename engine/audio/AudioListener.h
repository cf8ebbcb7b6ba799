#pragma once
#include "engine/core/Component.h"

namespace engine::audio {

// The scene's ears. While no enabled listener exists in the World, sources still play (their
// time advances, they end on time) but nothing reaches the output. One is enough; more add
// nothing.
class AudioListener final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

void RegisterAudioListener();

} // namespace engine::audio

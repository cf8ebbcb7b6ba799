#pragma once

namespace engine::audio {

// Registers the audio types and decoders (clips, mixers, AudioSource).
void Register();

} // namespace engine::audio

#pragma once
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine::audio {

// A decoded sound (WAV or OGG), held in the mixer's output format. Decoded through
// engine::assets::Decoders, so it loads from Resources ("Sounds/jump") and from bundles.
class AudioClip final {
public:
    AudioClip(std::string name, Mix_Chunk* chunk, float length);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return length_; }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::string name_;
    Mix_Chunk* chunk_;
    float length_;
};

// Empty when the sound's bytes are safe to hand to the decoder, else why not: a WAV file
// whose chunks are damaged, whose format is out of range or which would decode to more
// than 64 MiB in the device's format, or a compressed file over 8 MiB.
std::string CheckSoundBytes(const std::vector<char>& bytes, int deviceFrequency, int deviceFrameBytes);

// Registers the AudioClip decoder (".wav", ".ogg").
void RegisterClipDecoder();

} // namespace engine::audio

#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioMixer;

// Decibels to a linear gain: 0 dB is 1, -80 dB and below is silence.
float DecibelsToLinear(float decibels);
// A linear gain to decibels (0 and below gives -80).
float LinearToDecibels(float linear);

// One node of a mixer's group tree. Its volume (dB) scales every source routed to it and,
// through the product down the tree, every source under its child groups.
class AudioMixerGroup final {
public:
    const std::string& name() const { return name_; }
    // "Master/Music": the names from the root down.
    const std::string& path() const { return path_; }
    AudioMixer& audioMixer() const { return *mixer_; }
    const AudioMixerGroup* parent() const { return parent_; }

    float volumeDecibels() const { return volumeDb_; }
    // The product of this group's and its ancestors' linear gains.
    float EffectiveVolume() const;

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
    const AudioMixerGroup* parent_ = nullptr;
    std::string name_, path_;
    float volumeDb_ = 0;
};

// A mixer asset (JSON):
//   {"groups": {"name": "Master", "volume": 0, "children": [{"name": "Music"}, ...]},
//    "exposed": {"MusicVolume": "Master/Music", ...}}
// "volume" is in decibels (default 0); an exposed parameter names a group (by path or by
// name) whose volume it sets. Groups handed out share ownership of their mixer.
class AudioMixer final : public std::enable_shared_from_this<AudioMixer> {
public:
    // Null with a log line (naming `name`) when the text is not a valid mixer.
    static std::shared_ptr<AudioMixer> Parse(std::string_view name, std::string_view text);

    const std::string& name() const { return name_; }
    // Sets an exposed parameter, in decibels (clamped to -80..20). False if not exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    // Reads an exposed parameter into `decibels`; false (value untouched) if not exposed.
    bool GetFloat(std::string_view parameter, float& decibels) const;

    // Groups whose path ends with `subPath` ("Music", "Master/Music"); all groups for "".
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view nameOrPath);

private:
    AudioMixerGroup* Lookup(std::string_view nameOrPath) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // root first, depth-first order
    std::map<std::string, AudioMixerGroup*, std::less<>> exposed_;
};

// Registers the AudioMixer decoder (".json").
void RegisterMixerDecoder();

} // namespace engine::audio

#pragma once
#include <any>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
namespace render {
class Sprite;
}
}

namespace engine::anim {

// An animation as a JSON asset (Resources path, e.g. "Animations/Hero_Run"):
//   { "length": 1.0, "loop": true,
//     "curves": [ { "path": "Body", "property": "localScale.x", "keys": [[0, 1], [0.5, 1.2]] } ],
//     "events": [ { "time": 0.5, "function": "OnStep", "parameter": 2 } ] }
// path: a child path below the animated object ("" or absent: the object itself).
// property: localPosition, localScale, localEulerAngles (whole, as [x, y, z]) or one axis
// (".x" ".y" ".z"); color ([r, g, b, a]) or one channel (".r" ".g" ".b" ".a"); active (bool);
// sprite (a sprite's resource path, or "path#i" for frame i of a sheet). Numbers blend
// linearly between keys; active and sprite step. length defaults to the last key or event time.
class AnimationClip {
public:
    enum class Property { LocalPosition, LocalScale, LocalEulerAngles, Color, Active, Sprite };
    struct Key {
        float time = 0;
        std::array<float, 4> value{};
        std::string text;  // sprite path
        // The sprite the path names, looked up on first use (null when it is missing).
        mutable std::shared_ptr<render::Sprite> sprite;
        mutable bool spriteLooked = false;
    };
    struct Curve {
        std::string path;
        Property property = Property::LocalPosition;
        int channel = -1;  // -1: the whole value, else one axis or colour channel
        std::vector<Key> keys;

        int Width() const;  // values written: 1 for a channel, else the property's width
        // Numbers at `t` (linear between keys, held outside them) into out[0..Width()).
        void Evaluate(float t, float* out) const;
        // The key in force at `t` (stepped properties).
        const Key& StepKey(float t) const;
        // The index of the first key after `t` (keys.size() when none is), trying `hint` first:
        // a player moving through time finds it there or just past it.
        std::size_t KeyAfter(float t, std::size_t hint) const;
        // Evaluate and StepKey given KeyAfter(t).
        void EvaluateAt(float t, std::size_t after, float* out) const;
        const Key& StepKeyAt(std::size_t after) const { return after == 0 ? keys.front() : keys[after - 1]; }
    };
    struct Event {
        float time = 0;
        std::string function;
        std::any parameter;  // empty, float, int or std::string
    };

    // Null (and a log line naming `name`) for malformed data; bad curves are skipped with a line.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string name);

    // Writes every curve's value at `seconds` into `root` and its children.
    void Sample(GameObject& root, float seconds) const;

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Curve>& curves() const { return curves_; }
    const std::vector<Event>& events() const { return events_; }

private:
    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<Curve> curves_;
    std::vector<Event> events_;  // by time
};

} // namespace engine::anim

/*
 * Turns a JSON description into a clip of keyed curves and timed events, then reads values back
 * out of it at a given time. FromJson drives the parsing helpers curve by curve and leaves keys
 * and events sorted by time with at least one key per curve; the lookups below depend on both. A
 * time is first turned into the index of the key after it, and stepping or blending works from
 * that index. Sample uses this to write a pose straight onto a GameObject tree, with no weights or
 * fades.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cstring>

#include "engine/anim/PropertyHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::anim {
namespace {
using json = nlohmann::json;
using Property = AnimationClip::Property;

struct PropertyName {
    const char* name;
    Property property;
    int width;  // values in the whole property
};
// A width of 1 also marks a property that takes no channel suffix, so "active.x" is refused by
// ParseProperty.
constexpr PropertyName kProperties[] = {
    {"localPosition", Property::LocalPosition, 3}, {"localScale", Property::LocalScale, 3},
    {"localEulerAngles", Property::LocalEulerAngles, 3}, {"color", Property::Color, 4},
    {"active", Property::Active, 1}, {"sprite", Property::Sprite, 1},
};

// "localScale.x" -> LocalScale, channel 0; "color" -> Color, whole.
bool ParseProperty(const std::string& text, AnimationClip::Curve& curve, int& width) {
    const auto dot = text.find('.');
    const std::string base = text.substr(0, dot);
    for (const PropertyName& p : kProperties) {
        if (base != p.name) continue;
        curve.property = p.property;
        width = p.width;
        curve.channel = -1;
        if (dot == std::string::npos) return true;
        const std::string axis = text.substr(dot + 1);
        const char* names = p.property == Property::Color ? "rgba" : "xyz";
        if (axis.size() != 1 || p.width == 1) return false;
        const char* at = std::strchr(names, axis[0]);
        // strchr also finds the terminating zero, so a suffix made of a zero character would give
        // a channel past the last name without the second test.
        if (!at || !*at) return false;
        curve.channel = static_cast<int>(at - names);
        width = 1;
        return true;
    }
    return false;
}

// A key is [time, value] or {"time": t, "value": v}.
bool ParseKey(const json& k, const AnimationClip::Curve& curve, int width, AnimationClip::Key& out) {
    const json* t = nullptr;
    const json* v = nullptr;
    if (k.is_array() && k.size() == 2) { t = &k[0]; v = &k[1]; }
    else if (k.is_object() && k.contains("time") && k.contains("value")) { t = &k["time"]; v = &k["value"]; }
    if (!t || !t->is_number()) return false;
    out.time = t->get<float>();
    if (curve.property == Property::Sprite) {
        if (!v->is_string()) return false;
        out.text = v->get<std::string>();
        return true;
    }
    if (curve.property == Property::Active) {
        if (!v->is_boolean() && !v->is_number()) return false;
        // Stored as exactly 1 or 0, so 0.3 or -2 in the data both count as on.
        out.value[0] = (v->is_boolean() ? v->get<bool>() : v->get<float>() != 0) ? 1.f : 0.f;
        return true;
    }
    if (width == 1) {
        if (!v->is_number()) return false;
        out.value[0] = v->get<float>();
        return true;
    }
    if (!v->is_array() || static_cast<int>(v->size()) != width) return false;
    for (int i = 0; i < width; ++i) {
        if (!(*v)[i].is_number()) return false;
        out.value[i] = (*v)[i].get<float>();
    }
    return true;
}

// Keeps the JSON number kind: 2 arrives as an int and 2.0 as a float, which matters to a receiver
// that casts the std::any. Bools, null, arrays and objects give an empty value.
std::any ParseParameter(const json& p) {
    if (p.is_number_integer()) return p.get<int>();
    if (p.is_number()) return p.get<float>();
    if (p.is_string()) return p.get<std::string>();
    return {};
}

int PropertyWidth(Property p) {
    switch (p) {
    case Property::LocalPosition:
    case Property::LocalScale:
    case Property::LocalEulerAngles: return 3;
    case Property::Color: return 4;
    default: return 1;
    }
}

} // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j, std::string name) {
    if (!j.is_object()) {
        Log::Error("Animation clip '" + name + "': not a JSON object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = std::move(name);
    clip->loop_ = j.value("loop", false);
    // Latest key or event time among the entries kept; skipped curves do not stretch the clip.
    float last = 0;
    if (auto it = j.find("curves"); it != j.end() && it->is_array()) {
        for (const json& cj : *it) {
            Curve curve;
            int width = 0;
            const std::string prop = cj.is_object() ? cj.value("property", std::string()) : std::string();
            if (!ParseProperty(prop, curve, width)) {
                Log::Warning("Animation clip '" + clip->name_ + "': unknown property '" + prop + "', curve skipped");
                continue;
            }
            curve.path = cj.value("path", std::string());
            const json& keys = cj.contains("keys") ? cj["keys"] : json();
            // An empty key list is refused because EvaluateAt and StepKeyAt call front() and
            // back() on it without a check.
            bool ok = keys.is_array() && !keys.empty();
            for (std::size_t i = 0; ok && i < keys.size(); ++i) {
                Key k;
                ok = ParseKey(keys[i], curve, width, k);
                if (ok) curve.keys.push_back(std::move(k));
            }
            if (!ok) {
                Log::Warning("Animation clip '" + clip->name_ + "': bad keys for '" + prop + "', curve skipped");
                continue;
            }
            // Stable, so keys sharing a time stay in file order. With keys [0.5, 1] and [0.5, 3]
            // the value blends towards 1 and jumps to 3 at 0.5, which is how a hard cut is
            // written.
            std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
            last = std::max(last, curve.keys.back().time);
            clip->curves_.push_back(std::move(curve));
        }
    }
    if (auto it = j.find("events"); it != j.end() && it->is_array()) {
        for (const json& ej : *it) {
            if (!ej.is_object() || !ej.contains("function") || !ej["function"].is_string()) {
                Log::Warning("Animation clip '" + clip->name_ + "': an event without a function name, skipped");
                continue;
            }
            Event e;
            e.time = std::max(0.f, ej.value("time", 0.f));
            e.function = ej["function"].get<std::string>();
            if (ej.contains("parameter")) e.parameter = ParseParameter(ej["parameter"]);
            last = std::max(last, e.time);
            clip->events_.push_back(std::move(e));
        }
        // Animator::FireEvents stops at the first event past its window, so this order is
        // required. Events at the same time fire in file order.
        std::stable_sort(clip->events_.begin(), clip->events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    // A given length wins even when it is shorter than the last key. Without one, keys up to 0.5
    // and an event at 0.8 give 0.8.
    clip->length_ = j.contains("length") && j["length"].is_number() ? std::max(0.f, j["length"].get<float>()) : last;
    return clip;
}

int AnimationClip::Curve::Width() const { return channel >= 0 ? 1 : PropertyWidth(property); }

namespace {
// A key exactly at t counts as already reached: for times 0, 0.5 and 1, t = 0.5 gives 2 and t = -1
// gives 0.
std::size_t UpperIndex(const std::vector<AnimationClip::Key>& keys, float t) {
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimationClip::Key& k) { return x < k.time; });
    return static_cast<std::size_t>(next - keys.begin());
}
} // namespace

std::size_t AnimationClip::Curve::KeyAfter(float t, std::size_t hint) const {
    const std::size_t n = keys.size();
    // The keys are sorted, so the index whose key is the first after t, with none after t
    // before it, is the one upper_bound finds.
    auto fits = [&](std::size_t i) { return (i == 0 || !(t < keys[i - 1].time)) && (i == n || t < keys[i].time); };
    // The hint is verified before use, so one left over from another curve or from a jump in time
    // costs a search but cannot change the result. The bound on n keeps fits from reading past the
    // keys.
    if (hint <= n && fits(hint)) return hint;
    if (hint < n && fits(hint + 1)) return hint + 1;
    return UpperIndex(keys, t);
}

const AnimationClip::Key& AnimationClip::Curve::StepKey(float t) const { return StepKeyAt(UpperIndex(keys, t)); }

void AnimationClip::Curve::Evaluate(float t, float* out) const { EvaluateAt(t, UpperIndex(keys, t), out); }

// after must be the index KeyAfter gives for this t. At either end the nearest key is held;
// otherwise keys [0, 1] and [0.5, 1.2] at t = 0.25 give f = 0.5 and the value 1.1.
void AnimationClip::Curve::EvaluateAt(float t, std::size_t after, float* out) const {
    const int w = Width();
    if (after == 0 || after == keys.size()) {
        const Key& k = after == 0 ? keys.front() : keys.back();
        for (int i = 0; i < w; ++i) out[i] = k.value[i];
        return;
    }
    const Key& a = keys[after - 1];
    const Key& b = keys[after];
    const float span = b.time - a.time;
    // With no time between the keys the later one is taken instead of dividing by zero.
    const float f = span > 0 ? (t - a.time) / span : 1.f;
    for (int i = 0; i < w; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
}

void AnimationClip::Sample(GameObject& root, float seconds) const {
    for (const Curve& c : curves_) {
        GameObject* go = &root;
        if (!c.path.empty()) {
            Transform* t = root.transform().Find(c.path);
            // A path that leads to no child drops just this curve; the rest of the pose is still
            // written.
            if (!t) continue;
            go = &t->gameObject();
        }
        Transform& t = go->transform();
        if (c.property == Property::Active || c.property == Property::Sprite) {
            const Key& k = c.StepKey(seconds);
            if (c.property == Property::Active) {
                if (go->activeSelf() != (k.value[0] != 0)) go->SetActive(k.value[0] != 0);
            } else {
                PropertyHooks::SetSprite(*go, PropertyHooks::SpriteOf(k));
            }
            continue;
        }
        float v[4] = {};
        c.Evaluate(seconds, v);
        // A single-axis curve replaces its own axis in the current value, so separate x and y
        // curves on one object add up instead of undoing each other.
        auto merge = [&](Vector3 cur) {
            float axes[3] = {cur.x, cur.y, cur.z};
            if (c.channel < 0) return Vector3{v[0], v[1], v[2]};
            axes[c.channel] = v[0];
            return Vector3{axes[0], axes[1], axes[2]};
        };
        switch (c.property) {
        case Property::LocalPosition: t.SetLocalPosition(merge(t.localPosition())); break;
        case Property::LocalScale: t.SetLocalScale(merge(t.localScale())); break;
        case Property::LocalEulerAngles: t.SetLocalEulerAngles(merge(t.localEulerAngles())); break;
        case Property::Color: {
            Color col;
            // One channel needs the present colour for the other three, so nothing is written if
            // it can't be read. A whole colour needs no read.
            if (c.channel >= 0 && !PropertyHooks::GetColor(*go, col)) break;
            float ch[4] = {col.r, col.g, col.b, col.a};
            if (c.channel < 0) for (int i = 0; i < 4; ++i) ch[i] = v[i];
            else ch[c.channel] = v[0];
            PropertyHooks::SetColor(*go, {ch[0], ch[1], ch[2], ch[3]});
            break;
        }
        default: break;
        }
    }
}

} // namespace engine::anim

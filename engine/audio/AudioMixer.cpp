/*
 * Builds a tree of volume groups from JSON and answers volume and name queries on it. Parse
 * creates the groups first, then resolves the exposed parameters through Lookup, so SetFloat and
 * GetFloat later reach their group directly. Volumes stay in decibels, clamped to -80..20, and
 * become linear gains only when EffectiveVolume multiplies them up the parent chain.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/Json.h"

#include "engine/assets/Decoders.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::audio {
namespace {

constexpr float kSilenceDb = -80.f;
constexpr float kMaxDb = 20.f;

float ClampDb(float db) { return std::clamp(db, kSilenceDb, kMaxDb); }

} // namespace

float DecibelsToLinear(float decibels) {
    // The negated comparison also catches NaN, which a plain <= test would let through to pow. At
    // exactly -80 dB the result is a true 0, not 0.0001.
    if (!(decibels > kSilenceDb)) return 0.f;
    // -20 dB gives 10^-1 = 0.1, and 20 dB gives the largest gain, 10.
    return std::pow(10.f, std::min(decibels, kMaxDb) / 20.f);
}

float LinearToDecibels(float linear) {
    // Zero, negative and NaN input stop here, before log10 could give -infinity or NaN.
    if (!(linear > 0.f)) return kSilenceDb;
    return ClampDb(20.f * std::log10(linear));
}

float AudioMixerGroup::EffectiveVolume() const {
    float v = 1.f;
    // Gains multiply, so a -20 dB group under a -20 dB parent gives 0.1 * 0.1 = 0.01. One silent
    // ancestor makes the whole product 0.
    for (const AudioMixerGroup* g = this; g; g = g->parent_) v *= DecibelsToLinear(g->volumeDb_);
    return v;
}

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string_view name, std::string_view text) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioMixer> {
        Log::Error(std::string(name) + ": audio mixer not loaded, " + why);
        return nullptr;
    };
    auto j = engine::ParseJson(text);
    if (j.is_discarded() || !j.is_object()) return fail("not valid JSON");
    auto root = j.find("groups");
    if (root == j.end() || !root->is_object()) return fail("no \"groups\" object");

    auto mixer = std::make_shared<AudioMixer>();
    auto slash = name.find_last_of('/');
    mixer->name_ = std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
    // Recursion needs a named std::function, since a lambda held in auto cannot refer to itself. A
    // false from any depth makes Parse drop the whole mixer.
    std::function<bool(const nlohmann::json&, AudioMixerGroup*)> add = [&](const nlohmann::json& g, AudioMixerGroup* parent) {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string() || g["name"].get<std::string>().empty())
            return false;
        auto group = std::make_unique<AudioMixerGroup>();
        group->mixer_ = mixer.get();
        group->parent_ = parent;
        group->name_ = g["name"].get<std::string>();
        // The parent's path is already complete here, because a group is filled in before its
        // children are visited.
        group->path_ = parent ? parent->path_ + "/" + group->name_ : group->name_;
        if (auto v = g.find("volume"); v != g.end()) {
            if (!v->is_number()) return false;
            group->volumeDb_ = ClampDb(v->get<float>());
        }
        // Taken before the move empties `group`. The pointer stays valid as groups_ grows, since
        // the vector moves only the unique_ptrs and not the groups.
        AudioMixerGroup* self = group.get();
        mixer->groups_.push_back(std::move(group));
        if (auto c = g.find("children"); c != g.end()) {
            if (!c->is_array()) return false;
            for (const auto& child : *c)
                if (!add(child, self)) return false;
        }
        return true;
    };
    if (!add(*root, nullptr)) return fail("a group has no name or a bad \"volume\"/\"children\"");

    if (auto e = j.find("exposed"); e != j.end()) {
        if (!e->is_object()) return fail("\"exposed\" is not an object");
        // A bad target costs only its own parameter, while a malformed group fails the load.
        for (auto& [parameter, target] : e->items()) {
            AudioMixerGroup* g = target.is_string() ? mixer->Lookup(target.get<std::string>()) : nullptr;
            if (!g) {
                Log::Error(std::string(name) + ": exposed parameter '" + parameter + "' names no group; skipped");
                continue;
            }
            mixer->exposed_[parameter] = g;
        }
    }
    return mixer;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    // std::clamp would pass NaN through, so it is turned into silence first.
    it->second->volumeDb_ = std::isnan(decibels) ? kSilenceDb : ClampDb(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    decibels = it->second->volumeDb_;
    return true;
}

AudioMixerGroup* AudioMixer::Lookup(std::string_view nameOrPath) const {
    // A full path match anywhere wins over a bare name. Among groups that share a name, the first
    // in depth-first order is returned.
    for (auto& g : groups_)
        if (g->path_ == nameOrPath) return g.get();
    for (auto& g : groups_)
        if (g->name_ == nameOrPath) return g.get();
    return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view nameOrPath) {
    AudioMixerGroup* g = Lookup(nameOrPath);
    // The aliasing constructor points at the group but shares the mixer's reference count, so a
    // held group keeps the whole tree alive, parents included. It needs a mixer that is itself
    // owned by a shared_ptr, as Parse makes it.
    return g ? std::shared_ptr<AudioMixerGroup>(shared_from_this(), g) : nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : groups_) {
        const std::string& p = g->path_;
        // A match must begin at a path separator: "Music" matches "Master/Music", where index 12 -
        // 5 - 1 = 6 is '/', but not "Master/BigMusic". The size test comes first so that this
        // index cannot wrap below zero.
        bool match = subPath.empty() || p == subPath ||
                     (p.size() > subPath.size() && p.ends_with(subPath) && p[p.size() - subPath.size() - 1] == '/');
        if (match) out.emplace_back(shared_from_this(), g.get());
    }
    return out;
}

void RegisterMixerDecoder() {
    assets::Decoders::Register<AudioMixer>({".json"}, [](const assets::DecodeInput& in) {
        return AudioMixer::Parse(in.name, std::string_view(in.bytes.data(), in.bytes.size()));
    });
}

} // namespace engine::audio

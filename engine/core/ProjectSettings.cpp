/*
 * Loads project-wide settings from JSON and answers layer name and mask queries from them. Load
 * fills a fresh ProjectSettings and assigns it to the live object only at the end, so a failed
 * load leaves the current values untouched. LayerMask reads the shared instance from Get(), so its
 * answers follow whatever was last loaded into that instance.
 */
#include "engine/core/ProjectSettings.h"
#include "engine/core/Json.h"

#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

// Indices not named here stay empty, which marks the layer as unnamed. All bits of the matrix
// start set, so every layer collides with every other, and with itself, until an ignore pair says
// otherwise.
ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
    collides.fill(0xFFFFFFFFu);
}

ProjectSettings& ProjectSettings::Get() {
    static ProjectSettings s;
    return s;
}

bool ProjectSettings::Load(const std::string& path) {
    auto text = ReadFile(path);
    if (!text) {
        Log::Warning("Project settings not found: " + path + " (defaults used)");
        return false;
    }
    auto j = ParseJson(*text);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Project settings malformed: " + path + " (defaults used)");
        return false;
    }
    // Starts from the defaults, not from the current values, so an entry absent from the file
    // returns to its default on a reload.
    ProjectSettings s;
    try {
        // Tags are added after the built-in "Untagged", while a sortingLayers entry further down
        // replaces its whole default list.
        if (j.contains("tags"))
            for (auto& t : j["tags"]) s.tags.push_back(t.get<std::string>());
        if (j.contains("layers")) {
            for (auto& [k, v] : j["layers"].items()) {
                // Keys are layer numbers written as strings. One that does not start with a number
                // makes stoi throw and fails the whole load, while a number outside 0..31 is
                // skipped.
                int idx = std::stoi(k);
                if (idx >= 0 && idx < 32) s.layers[static_cast<size_t>(idx)] = v.get<std::string>();
            }
        }
        // "ignore": [["Hero", "Coins"], ...] pairs that never collide.
        if (j.contains("ignore")) {
            // Names are looked up in s.layers, so this has to run after the layers entry has been
            // read. An unknown name drops only its own pair.
            for (auto& pair : j["ignore"]) {
                int a = -1, b = -1;
                for (int i = 0; i < 32; ++i) {
                    if (s.layers[static_cast<size_t>(i)] == pair.at(0).get<std::string>()) a = i;
                    if (s.layers[static_cast<size_t>(i)] == pair.at(1).get<std::string>()) b = i;
                }
                if (a < 0 || b < 0) {
                    Log::Error("Project settings: unknown layer in ignore pair " + pair.dump());
                    continue;
                }
                // Both directions are cleared to keep the matrix symmetric: for layers 4 and 5,
                // bit 5 goes from collides[4] and bit 4 from collides[5].
                s.collides[static_cast<size_t>(a)] &= ~(1u << b);
                s.collides[static_cast<size_t>(b)] &= ~(1u << a);
            }
        }
        if (j.contains("sortingLayers")) {
            s.sortingLayers.clear();
            for (auto& l : j["sortingLayers"]) s.sortingLayers.push_back(l.get<std::string>());
        }
        if (j.contains("gravity")) {
            const double gx = j["gravity"].at(0).get<double>(), gy = j["gravity"].at(1).get<double>();
            // Checked as doubles, before narrowing to float. A value out of range keeps the
            // default and the load goes on, whereas a wrong type throws and ends it.
            if (std::isfinite(gx) && std::isfinite(gy) && std::fabs(gx) <= 1e4 && std::fabs(gy) <= 1e4) {
                s.gravity = {static_cast<float>(gx), static_cast<float>(gy)};
            } else {
                Log::Error("Project settings: gravity " + j["gravity"].dump() + " is out of range in " + path +
                           "; the default is used");
            }
        }
        if (j.contains("fixedTimestep")) {
            // Outside these bounds physics would stall (huge) or spin the frame away (tiny).
            const double step = j["fixedTimestep"].get<double>();
            // The accepted range runs from 2000 steps per second down to 2.
            if (std::isfinite(step) && step >= 0.0005 && step <= 0.5) {
                s.fixedTimestep = static_cast<float>(step);
            } else {
                Log::Error("Project settings: fixedTimestep " + j["fixedTimestep"].dump() + " is out of range in " + path +
                           "; " + std::to_string(s.fixedTimestep) + " is used");
            }
        }
        if (j.contains("queriesStartInColliders")) s.queriesStartInColliders = j["queriesStartInColliders"].get<bool>();
        if (j.contains("queriesHitTriggers")) s.queriesHitTriggers = j["queriesHitTriggers"].get<bool>();
    } catch (const std::exception& e) {
        Log::Error("Project settings malformed: " + path + ": " + e.what() + " (defaults used)");
        return false;
    }
    *this = s;
    return true;
}

// Unnamed layers are skipped, so an empty name is never found. If two layers share a name, the
// lower index is returned.
int LayerMask::NameToLayer(std::string_view name) {
    auto& layers = ProjectSettings::Get().layers;
    for (size_t i = 0; i < layers.size(); ++i)
        if (!layers[i].empty() && layers[i] == name) return static_cast<int>(i);
    return -1;
}

// The result is empty both for an index outside 0..31 and for an unnamed layer.
std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return ProjectSettings::Get().layers[static_cast<size_t>(layer)];
}

// Unknown names add no bit and are not reported. With the default layers, "Water" and "UI" set
// bits 4 and 5, giving 48.
std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

} // namespace engine

#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Tags, the 32 layers, the layer collision matrix, sorting layers, gravity and the physics
// step, read from assets/ProjectSettings.json. Missing entries keep their defaults.
class ProjectSettings final {
public:
    static ProjectSettings& Get();
    // Reads the file; logs and keeps the defaults when it is missing or malformed.
    bool Load(const std::string& path);

    std::vector<std::string> tags{"Untagged"};
    std::array<std::string, 32> layers{};
    // collides[a] bit b: layers a and b collide.
    std::array<std::uint32_t, 32> collides{};
    std::vector<std::string> sortingLayers{"Default"};
    Vector2 gravity{0, -9.81f};
    float fixedTimestep = 0.02f;
    bool queriesStartInColliders = true;
    bool queriesHitTriggers = true;

    ProjectSettings();
};

// Layer helpers over the project settings.
class LayerMask final {
public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

} // namespace engine

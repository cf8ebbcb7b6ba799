#pragma once
#include <array>
#include <optional>
#include <string_view>

// The pick-up types. Their names are also the keys of the progress file's
// first-pick-up map, so they must not change.
enum class Collectables {
    COIN = 0,
    POWER_UP = 1,
    HEALTH = 2,
    BONUS = 3,
    SHIELD = 4,
    MULTIPLIER_2 = 5,
    MULTIPLIER_4 = 6,
    MAGNET = 7,
};

inline constexpr std::array<std::string_view, 8> COLLECTABLES_NAMES = {
    "COIN", "POWER_UP", "HEALTH", "BONUS", "SHIELD", "MULTIPLIER_2", "MULTIPLIER_4", "MAGNET"};

// The member's name; empty for a value outside the enumeration.
inline std::string_view CollectablesName(Collectables type) {
    auto index = static_cast<size_t>(type);
    return index < COLLECTABLES_NAMES.size() ? COLLECTABLES_NAMES[index] : std::string_view{};
}

inline std::optional<Collectables> ParseCollectables(std::string_view name) {
    for (size_t i = 0; i < COLLECTABLES_NAMES.size(); ++i) {
        if (COLLECTABLES_NAMES[i] == name) return static_cast<Collectables>(i);
    }
    return std::nullopt;
}

/*
 * Converts heroes to and from their names and derives a level's cover tag, coin fraction and star
 * count. CoinFraction feeds StarRating, which accepts its NaN and infinities without special
 * handling.
 */
#include "gameplay/progress/GameLevel.h"

#include <limits>

std::string_view GameCharacterName(GameCharacter character) {
    auto index = static_cast<size_t>(character);
    // A negative value becomes a huge size_t, so one comparison covers both ends of the range.
    return index < GAME_CHARACTER_NAMES.size() ? GAME_CHARACTER_NAMES[index] : std::string_view{};
}

std::optional<GameCharacter> ParseGameCharacter(std::string_view name) {
    for (size_t i = 0; i < GAME_CHARACTER_NAMES.size(); ++i) {
        if (GAME_CHARACTER_NAMES[i] == name) return static_cast<GameCharacter>(i);
    }
    return std::nullopt;
}

bool IsGameCharacter(GameCharacter character) { return !GameCharacterName(character).empty(); }

std::string GameLevel::SubTrigger() const {
    std::string result = cover;
    for (std::string_view part : {"levelselect_", "_skywren", "_swiftail", "_grapplo"}) {
        // Searches on from the same position, because erasing moves the following text there.
        for (size_t at = result.find(part); at != std::string::npos; at = result.find(part, at)) {
            result.erase(at, part.size());
        }
    }
    return result;
}

int GameLevel::StarRating(float coinFraction) const {
    // Tests the highest threshold first. With the default thresholds 0.75 fails 0.92 and passes
    // 0.7, giving 2; NaN fails each comparison and gives 0.
    if (coinFraction > starPercentageTHREE) return 3;
    if (coinFraction > starPercentageTWO) return 2;
    if (coinFraction > starPercentageONE) return 1;
    return 0;
}

float GameLevel::CoinFraction(std::int32_t coinsCollected, std::int32_t coinsAvailable) {
    if (coinsAvailable == 0) {
        // Spelled out: a float division by zero is what the rule means, but sanitizers trap it.
        if (coinsCollected == 0) return std::numeric_limits<float>::quiet_NaN();
        return coinsCollected > 0 ? std::numeric_limits<float>::infinity()
                                  : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(coinsCollected) / static_cast<float>(coinsAvailable);
}

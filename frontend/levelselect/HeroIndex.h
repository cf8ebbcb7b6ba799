#pragma once
#include "gameplay/progress/GameLevel.h"

// Front-end per-hero lists (backgrounds, amulet pictures) are ordered SWIFTAIL, GRAPPO,
// SKYWYN, which is not the order of the GameCharacter values.
inline constexpr int SWIFTAIL_ID = 0;
inline constexpr int GRAPPO_ID = 1;
inline constexpr int SKYWYN_ID = 2;

// The hero's index in such a list; -1 for a value that is not a hero.
inline int HeroIndex(GameCharacter hero) {
    switch (hero) {
    case GameCharacter::SWIFTAIL: return SWIFTAIL_ID;
    case GameCharacter::GRAPPO: return GRAPPO_ID;
    case GameCharacter::SKYWYN: return SKYWYN_ID;
    }
    return -1;
}

// The element of a per-hero list, or null when the list is too short or the hero unknown.
template <class List>
auto* HeroEntry(List& list, GameCharacter hero) {
    const int i = HeroIndex(hero);
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}

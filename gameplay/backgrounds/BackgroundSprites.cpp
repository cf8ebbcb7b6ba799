/*
 * Draws and shows tile pictures with null as the agreed "no picture" value, so callers can pass a
 * draw straight on without checking it.
 */
#include "gameplay/backgrounds/BackgroundSprites.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace backgrounds {

SpritePtr RandomPick(const std::vector<SpritePtr>& set, int count) {
    // Keeps the index inside the set; a count of -1, as an empty endless layer gives, ends as null
    // below.
    if (count > static_cast<int>(set.size())) count = static_cast<int>(set.size());
    if (count <= 0) return nullptr;
    return set[static_cast<size_t>(engine::Random::Range(0, count))];
}

void ShowPicture(engine::render::SpriteRenderer* renderer, const SpritePtr& picture) {
    if (renderer && picture) renderer->sprite = picture;
}

} // namespace backgrounds

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine::render { class SpriteRenderer; }

// Shared picks of the background layers.
namespace backgrounds {

using SpritePtr = std::shared_ptr<engine::render::Sprite>;

// A uniformly drawn picture among the first `count` of `set`; null when there is none.
SpritePtr RandomPick(const std::vector<SpritePtr>& set, int count);
// Shows `picture` on the renderer; a null picture leaves the renderer as it is.
void ShowPicture(engine::render::SpriteRenderer* renderer, const SpritePtr& picture);

} // namespace backgrounds

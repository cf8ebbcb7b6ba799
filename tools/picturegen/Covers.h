#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "tools/picturegen/Description.h"

namespace picturegen {

// The level-select covers made by rule from a "covers" block (see main.cpp): one numbered
// card per level number, tinted by chapter where the cover is shared by every hero and by
// hero where the cover name carries the hero; and each hero's two bonus covers.
// Throws std::runtime_error on a malformed block.
std::vector<Picture> MakeCovers(const nlohmann::json& block, const Palette& palette);

} // namespace picturegen

#pragma once

#include <optional>
#include <string_view>

#include "tools/soundsynth/Synth.h"

namespace soundsynth {

// The clip for one sound name; none when the name has no recipe.
std::optional<Buffer> MakeClip(std::string_view name);

} // namespace soundsynth

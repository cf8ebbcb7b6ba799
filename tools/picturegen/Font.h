#pragma once

#include <string_view>
#include <vector>

#include "tools/picturegen/Shape.h"

namespace picturegen {

// Block letters from a 3x5 grid, for numbers on cards and signs. `cell` is one grid
// square in pixels; (x, y) is the top-left of the first letter. Letters without a glyph
// leave a gap. Covers digits, 'x', 'B' and '+'.
std::vector<Shape> TextShapes(std::string_view text, double x, double y, double cell, const Colour& fill);

// Width in pixels of the text drawn with that cell size.
double TextWidth(std::string_view text, double cell);

} // namespace picturegen

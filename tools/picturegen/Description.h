#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/picturegen/Shape.h"

namespace picturegen {

// One picture to draw: a single frame, or a sheet of equal frames side by side.
struct Picture {
    std::string path;  // resource path without extension ("heroes/swiftail")
    int width = 0;     // one frame, pixels
    int height = 0;
    double pivotX = 0.5;  // fractions of a frame from its bottom-left corner
    double pivotY = 0.5;
    double pixelsPerUnit = 100;
    std::optional<std::array<int, 4>> border;  // left, bottom, right, top, pixels
    double fps = 0;
    std::vector<Shape> shapes;               // drawn in every frame, first
    std::vector<std::vector<Shape>> frames;  // drawn on top, one list per frame (empty: one frame)

    int FrameCount() const { return frames.empty() ? 1 : static_cast<int>(frames.size()); }
};

using Palette = std::map<std::string, Colour>;

// "#rrggbb", "#rrggbbaa" or a palette name. Throws std::runtime_error when it is neither.
Colour ParseColour(const nlohmann::json& value, const Palette& palette);

// The shapes of a JSON list (see main.cpp for the format). Throws std::runtime_error.
std::vector<Shape> ParseShapes(const nlohmann::json& list, const Palette& palette);

// The pictures of one description file's "pictures" list. Throws std::runtime_error.
std::vector<Picture> ParsePictures(const nlohmann::json& list, const Palette& palette);

} // namespace picturegen

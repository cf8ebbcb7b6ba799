#pragma once

#include <filesystem>
#include <vector>

#include "tools/picturegen/Shape.h"

namespace picturegen {

// An RGBA picture that shapes are painted onto, edges smoothed by 4x4 supersampling.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Paints the shape over what is there, clipped to the rectangle (clipX, clipY, clipW, clipH);
    // a sheet passes one frame's cell so shapes never spill into a neighbour.
    void Paint(const Shape& shape, int clipX, int clipY, int clipW, int clipH);

    // Writes an 8-bit RGBA PNG through SDL2_image; false with a message on stderr on failure.
    bool SavePng(const std::filesystem::path& file) const;

private:
    int _width;
    int _height;
    std::vector<Colour> _pixels;  // premultiplied
};

} // namespace picturegen

/*
 * Builds text out of small filled rectangles, so letters are painted by the same path as any other
 * shape. TextShapes looks up each letter's grid and emits one rectangle per lit cell. TextWidth
 * uses the same advance, which keeps callers' centring in step with what is drawn.
 */
#include "tools/picturegen/Font.h"

#include <array>

namespace picturegen {

namespace {

// Five rows of three cells, '#' lit.
const char* Glyph(char c) {
    // Rows follow one another from the top, so a cell is found at row * 3 + col and every string
    // must hold 15 characters.
    switch (c) {
    case '0': return "####.##.##.####";
    case '1': return ".#.##..#..#.###";
    case '2': return "###..#####..###";
    case '3': return "###..####..####";
    case '4': return "#.##.####..#..#";
    case '5': return "####..###..####";
    case '6': return "####..####.####";
    case '7': return "###..#..#..#..#";
    case '8': return "####.#####.####";
    case '9': return "####.####..####";
    case 'x': case 'X': return "...#.#.#.#.#...";
    case 'B': return "##.#.###.#.###.";
    case '+': return "....#.###.#....";
    default: return nullptr;
    }
}

constexpr double ADVANCE = 4.0;  // three cells and a gap

} // namespace

std::vector<Shape> TextShapes(std::string_view text, double x, double y, double cell, const Colour& fill) {
    std::vector<Shape> shapes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* glyph = Glyph(text[i]);
        // The index still advances, so an unknown letter keeps its full width as a gap.
        if (!glyph) continue;
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (glyph[row * 3 + col] != '#') continue;
                Shape s;
                s.kind = Shape::Kind::Rect;
                // A hair of overlap so neighbouring cells join without seams.
                s.points = {{x + (static_cast<double>(i) * ADVANCE + col) * cell - 0.25, y + row * cell - 0.25},
                            {cell + 0.5, cell + 0.5}};
                s.fill = fill;
                shapes.push_back(s);
            }
        }
    }
    return shapes;
}

double TextWidth(std::string_view text, double cell) {
    // The gap after the last letter is left off: two letters span 2 * 4 - 1 = 7 cells. Empty text
    // needs its own case, or the result would be negative.
    return text.empty() ? 0.0 : (static_cast<double>(text.size()) * ADVANCE - 1.0) * cell;
}

} // namespace picturegen

/*
 * Turns a "covers" block into a list of level-select pictures, built from shapes in code instead
 * of being described one by one. MakeCovers validates the block and reads colours and emblems
 * through the description parser, then walks the chapters with one running level number and adds
 * the bonus covers last. Card composes each picture from the small shape helpers, and its order of
 * shapes is the order of painting. Nothing is drawn here.
 */
#include "tools/picturegen/Covers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "tools/picturegen/Font.h"

namespace picturegen {

namespace {

using nlohmann::json;

struct HeroCover {
    std::string cover;  // suffix of the hero's own numbered covers
    std::string bonus;  // word of the hero's bonus covers
    Colour colour;
    std::vector<Shape> emblem;  // drawn in a 48x48 box at the card's top-left
};

// Moves linearly from a at t = 0 to b at t = 1. The result is opaque whatever the alpha of the
// inputs.
Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

Shape Rect(double x, double y, double w, double h, double radius, const Colour& fill) {
    Shape s;
    s.kind = Shape::Kind::Rect;
    s.points = {{x, y}, {w, h}};
    s.radius = radius;
    s.fill = fill;
    return s;
}

// Ten corners 36 degrees apart alternate between the outer radius and 0.45 of it, so an outer
// radius of 24 has inner corners at 10.8. The start angle of -90 degrees points the first tip up,
// because y runs down.
Shape Star(double cx, double cy, double outer, const Colour& fill, const Colour& outline) {
    Shape s;
    s.kind = Shape::Kind::Polygon;
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 == 0 ? outer : outer * 0.45;
        s.points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    s.fill = fill;
    s.outline = outline;
    s.outlineWidth = 3;
    return s;
}

// Layers go from back to front: bordered card, pale panel, hill, emblem, bonus star, label shadow,
// label. Moving a push_back changes what hides what.
Picture Card(const std::string& path, int width, int height, double ppu, const Colour& tint, const std::string& label,
             const std::vector<Shape>* emblem, bool bonus) {
    const Colour white{1, 1, 1, 1};
    const Colour ink{0.1f, 0.1f, 0.15f, 1};
    Picture p;
    p.path = path;
    p.width = width;
    p.height = height;
    p.pixelsPerUnit = ppu;
    Shape card = Rect(0, 0, width, height, 16, tint);
    card.outline = Mix(tint, ink, 0.5f);
    card.outlineWidth = 6;
    p.shapes.push_back(card);
    p.shapes.push_back(Rect(12, 12, width - 24, height - 24, 10, Mix(tint, white, 0.6f)));
    Shape hill;
    hill.kind = Shape::Kind::Ellipse;
    // The centre lies on the panel's bottom edge and the half-width reaches the panel's sides, so
    // the upper half shows as a hill; whatever falls below the picture is clipped when painted.
    hill.points = {{width * 0.5, height - 12.0}, {width * 0.5 - 12, height * 0.28}};
    hill.fill = Mix(tint, ink, 0.15f);
    p.shapes.push_back(hill);
    if (emblem) {
        // Moved returns a copy, so one hero's emblem can serve many cards.
        for (const Shape& s : *emblem) p.shapes.push_back(s.Moved(16, 16));
    }
    if (bonus) p.shapes.push_back(Star(width - 40.0, 40.0, 24, {1.0f, 0.85f, 0.1f, 1}, Mix(tint, ink, 0.5f)));
    // A label of n letters is 4n - 1 cells wide and 5 high. The cell is the largest that leaves 20
    // pixels at each side and keeps the text within 5/9 of the height. For "12" on 256 by 256 the
    // limits are 28.4 and 30.9, so 28.4 wins. The inner max keeps the divisor positive for an
    // empty label.
    const double cell = std::min(height / 9.0, (width - 40.0) / std::max(4.0 * label.size() - 1.0, 1.0));
    const double x = (width - TextWidth(label, cell)) / 2, y = (height - 5 * cell) / 2;
    // The dark copy, shifted right and down by 0.35 of a cell, must come before the white one to
    // lie beneath it as a shadow.
    for (const Shape& s : TextShapes(label, x + cell * 0.35, y + cell * 0.35, cell, Mix(tint, ink, 0.6f)))
        p.shapes.push_back(s);
    for (const Shape& s : TextShapes(label, x, y, cell, white)) p.shapes.push_back(s);
    return p;
}


} // namespace

std::vector<Picture> MakeCovers(const json& block, const Palette& palette) {
    auto fail = [](const std::string& what) { throw std::runtime_error("covers: " + what); };
    if (!block.is_object()) fail("must be an object");
    const std::string folder = block.value("folder", std::string("level_select"));
    // The folder becomes the start of every cover's path, so an absolute one or one with ".." is
    // refused.
    if (folder.empty() || folder.front() == '/' || folder.find("..") != std::string::npos) fail("bad \"folder\"");
    if (!block.contains("size") || !block["size"].is_array() || block["size"].size() != 2) fail("\"size\" must be [w, h]");
    const int width = block["size"][0].get<int>(), height = block["size"][1].get<int>();
    if (width < 64 || height < 64 || width > 2048 || height > 2048) fail("\"size\" must be 64 to 2048 pixels a side");
    const double ppu = block.value("pixelsPerUnit", 100.0);
    std::vector<int> chapterSizes = block.value("chapterSizes", std::vector<int>{});
    // The main loop indexes the colours by chapter, so both lists must have the same length; an
    // empty chapter list is refused too.
    if (!block.contains("chapterColours") || !block["chapterColours"].is_array() ||
        block["chapterColours"].size() != chapterSizes.size() || chapterSizes.empty())
        fail("\"chapterColours\" needs one colour per entry of \"chapterSizes\"");
    std::vector<Colour> chapterColours;
    for (const json& c : block["chapterColours"]) chapterColours.push_back(ParseColour(c, palette));
    const std::vector<int> heroNumbers = block.value("heroCovers", std::vector<int>{});
    if (!block.contains("heroes") || !block["heroes"].is_array()) fail("\"heroes\" must be a list");
    std::vector<HeroCover> heroes;
    for (const json& h : block["heroes"]) {
        if (!h.is_object() || !h.contains("cover") || !h.contains("bonus") || !h.contains("colour"))
            fail("a hero needs \"cover\", \"bonus\" and \"colour\"");
        // The values follow the member order of HeroCover. A hero without an emblem gets an empty
        // list, which Card draws as nothing.
        heroes.push_back({h["cover"].get<std::string>(), h["bonus"].get<std::string>(), ParseColour(h["colour"], palette),
                          h.contains("emblem") ? ParseShapes(h["emblem"], palette) : std::vector<Shape>{}});
    }

    std::vector<Picture> covers;
    // The number runs on across chapters: sizes [7, 10] give levels 1 to 7 the first colour and 8
    // to 17 the second.
    int number = 0;
    for (std::size_t chapter = 0; chapter < chapterSizes.size(); ++chapter) {
        for (int k = 0; k < chapterSizes[chapter]; ++k) {
            ++number;
            const std::string label = std::to_string(number);
            const std::string base = folder + "/levelselect_" + label;
            // A number listed in "heroCovers" gets one card per hero in place of the shared one.
            // With 17 levels, two such numbers and three heroes, that makes 15 + 6 = 21 numbered
            // covers.
            if (std::find(heroNumbers.begin(), heroNumbers.end(), number) == heroNumbers.end()) {
                covers.push_back(Card(base, width, height, ppu, chapterColours[chapter], label, nullptr, false));
                continue;
            }
            for (const HeroCover& hero : heroes)
                covers.push_back(Card(base + "_" + hero.cover, width, height, ppu, hero.colour, label, &hero.emblem, false));
        }
    }
    for (const HeroCover& hero : heroes) {
        covers.push_back(Card(folder + "/levelselect_bonus_" + hero.bonus, width, height, ppu, hero.colour, "B",
                              &hero.emblem, true));
        covers.push_back(Card(folder + "/levelselect_bonus3_" + hero.bonus, width, height, ppu, hero.colour, "B+",
                              &hero.emblem, true));
    }
    return covers;
}

} // namespace picturegen

/*
 * Turns parsed JSON into the colours, shapes and pictures that the drawing code uses, checking
 * fields as it reads them. ParsePictures handles the picture fields and hands each shape list to
 * ParseShapes, which in turn uses ParseColour and the small field readers. List order is kept
 * throughout, because it later decides what is painted on top. The first problem found throws and
 * ends the parse, so a caller gets a complete list or none.
 */
#include "tools/picturegen/Description.h"

#include <cstdlib>
#include <stdexcept>

#include "tools/picturegen/Font.h"

namespace picturegen {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Whole numbers and fractions are both accepted. The key serves only to name the field in the
// message.
Point ParsePoint(const json& value, const char* key) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        Fail(std::string("\"") + key + "\" must be [x, y]");
    return {value[0].get<double>(), value[1].get<double>()};
}

// For required fields. The presence test has to come first, because operator[] on a const json
// object must not be used with a missing key.
Point Need(const json& shape, const char* key) {
    if (!shape.contains(key)) Fail(std::string("shape needs \"") + key + "\"");
    return ParsePoint(shape[key], key);
}

// The fallback covers only a missing key; a value of the wrong type fails instead of being quietly
// replaced.
double Number(const json& shape, const char* key, double fallback) {
    if (!shape.contains(key)) return fallback;
    if (!shape[key].is_number()) Fail(std::string("\"") + key + "\" must be a number");
    return shape[key].get<double>();
}

// Returns -1 for a character that is not a hex digit, which the caller tests for; 'b' and 'B' both
// give 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Colour ParseColour(const json& value, const Palette& palette) {
    if (!value.is_string()) Fail("a colour must be a string");
    const std::string text = value.get<std::string>();
    // The palette is searched first, so a name found there wins even if it also looks like a hex
    // colour.
    if (const auto named = palette.find(text); named != palette.end()) return named->second;
    if (text.size() != 7 && text.size() != 9) Fail("unknown colour \"" + text + "\"");
    if (text[0] != '#') Fail("unknown colour \"" + text + "\"");
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {0, 0, 0, 1};
    // Each step reads the two digits after position i into channel i / 2. Seven characters give
    // steps 0, 2 and 4, and nine add step 6 for alpha. "#ff8000" becomes 1, 128 / 255 (about
    // 0.502) and 0.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]), lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) Fail("bad colour \"" + text + "\"");
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::vector<Shape> ParseShapes(const json& list, const Palette& palette) {
    if (!list.is_array()) Fail("shapes must be a list");
    std::vector<Shape> shapes;
    for (const json& item : list) {
        if (!item.is_object() || !item.contains("type") || !item["type"].is_string()) Fail("a shape needs a \"type\"");
        const std::string type = item["type"].get<std::string>();
        Shape shape;
        // Without "fill" the shape is opaque black, the default Colour.
        shape.fill = item.contains("fill") ? ParseColour(item["fill"], palette) : Colour{};
        // "outlineWidth" is read only when "outline" is present; otherwise the width stays 0,
        // which Canvas takes as no outline.
        if (item.contains("outline")) {
            shape.outline = ParseColour(item["outline"], palette);
            shape.outlineWidth = Number(item, "outlineWidth", 2);
        }
        if (type == "rect") {
            shape.kind = Shape::Kind::Rect;
            shape.points = {Need(item, "at"), Need(item, "size")};
            shape.radius = Number(item, "radius", 0);
        } else if (type == "circle") {
            shape.kind = Shape::Kind::Ellipse;
            // The fallback of -1 sends a missing "r" to the same error as a zero or negative one.
            const double r = Number(item, "r", -1);
            if (r <= 0) Fail("a circle needs \"r\" above 0");
            shape.points = {Need(item, "at"), {r, r}};
        } else if (type == "ellipse") {
            shape.kind = Shape::Kind::Ellipse;
            shape.points = {Need(item, "at"), Need(item, "radii")};
        } else if (type == "polygon" || type == "triangle") {
            shape.kind = Shape::Kind::Polygon;
            if (!item.contains("points") || !item["points"].is_array()) Fail("a polygon needs \"points\"");
            for (const json& p : item["points"]) shape.points.push_back(ParsePoint(p, "points"));
            if (shape.points.size() < 3 || (type == "triangle" && shape.points.size() != 3))
                Fail("a " + type + " needs " + (type == "triangle" ? "3" : "at least 3") + " points");
        } else if (type == "line") {
            shape.kind = Shape::Kind::Line;
            shape.points = {Need(item, "from"), Need(item, "to")};
            // The description gives the full thickness, while Shape keeps half of it: width 2 is
            // stored as radius 1.
            shape.radius = Number(item, "width", 2) / 2;
        } else if (type == "text") {
            if (!item.contains("text") || !item["text"].is_string()) Fail("a text shape needs \"text\"");
            const std::string text = item["text"].get<std::string>();
            const double cell = Number(item, "cell", 4);
            Point at = Need(item, "at");
            // "at" is the centre of the text, so numbers sit centred whatever their width.
            at.x -= TextWidth(text, cell) / 2;
            // Five rows of cells make the text 5 cells high, so half is 2.5. For "12" with cell 4
            // centred at (50, 50), the width is 28 and the top-left becomes (36, 40).
            at.y -= 2.5 * cell;
            // One text item becomes many rectangles that take only the fill colour. The continue
            // then skips the push_back below, since the local shape just carried that colour.
            for (Shape& s : TextShapes(text, at.x, at.y, cell, shape.fill)) shapes.push_back(s);
            continue;
        } else {
            Fail("unknown shape type \"" + type + "\"");
        }
        shapes.push_back(shape);
    }
    return shapes;
}

std::vector<Picture> ParsePictures(const json& list, const Palette& palette) {
    if (!list.is_array()) Fail("\"pictures\" must be a list");
    std::vector<Picture> pictures;
    for (const json& item : list) {
        Picture picture;
        if (!item.is_object() || !item.contains("path") || !item["path"].is_string()) Fail("a picture needs a \"path\"");
        picture.path = item["path"].get<std::string>();
        // The path is known from here on, so errors raised by Fail inside the block are caught and
        // thrown again with the path in front, telling the reader which picture is wrong.
        try {
            // Resource paths are relative and stay inside the output folder.
            if (picture.path.empty() || picture.path.front() == '/' || picture.path.find("..") != std::string::npos ||
                picture.path.find('\\') != std::string::npos)
                Fail("the path must be relative, without \"..\"");
            const Point size = Need(item, "size");
            // Fractions are cut off before the range test, so 64.9 becomes 64 and 0.5 becomes 0,
            // which is refused.
            picture.width = static_cast<int>(size.x);
            picture.height = static_cast<int>(size.y);
            if (picture.width < 1 || picture.height < 1 || picture.width > 4096 || picture.height > 4096)
                Fail("the size must be 1 to 4096 pixels a side");
            if (item.contains("pivot")) {
                const Point pivot = ParsePoint(item["pivot"], "pivot");
                picture.pivotX = pivot.x;
                picture.pivotY = pivot.y;
            }
            picture.pixelsPerUnit = Number(item, "pixelsPerUnit", 100);
            if (picture.pixelsPerUnit <= 0) Fail("\"pixelsPerUnit\" must be above 0");
            // 0 stands for no given rate; SlicingData in main.cpp then writes 8 for a sheet.
            picture.fps = Number(item, "fps", 0);
            if (item.contains("border")) {
                const json& b = item["border"];
                if (!b.is_array() || b.size() != 4) Fail("\"border\" must be [left, bottom, right, top]");
                std::array<int, 4> border{};
                for (std::size_t i = 0; i < 4; ++i) {
                    if (!b[i].is_number_integer() || b[i].get<int>() < 0) Fail("\"border\" values must be whole pixels");
                    border[i] = b[i].get<int>();
                }
                // Entries 0 and 2 are left and right, 1 and 3 bottom and top. The borders may meet
                // but not overlap: at width 64, 30 + 34 passes and 30 + 35 fails.
                if (border[0] + border[2] > picture.width || border[1] + border[3] > picture.height)
                    Fail("\"border\" is wider than the picture");
                picture.border = border;
            }
            if (item.contains("shapes")) picture.shapes = ParseShapes(item["shapes"], palette);
            if (item.contains("frames")) {
                // An empty list is accepted and leaves the picture with a single frame, as
                // FrameCount reports 1 for it.
                if (!item["frames"].is_array() || item["frames"].size() > 64) Fail("\"frames\" must be a list of up to 64");
                for (const json& frame : item["frames"]) picture.frames.push_back(ParseShapes(frame, palette));
            }
        } catch (const std::runtime_error& error) {
            Fail(picture.path + ": " + error.what());
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

} // namespace picturegen

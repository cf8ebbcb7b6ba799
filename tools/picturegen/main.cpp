// picturegen: draws the game's placeholder pictures from the descriptions in a folder.
//
//   picturegen --in DESCRIPTIONS_DIR --out RESOURCES_DIR [--stamp FILE]
//
// Every *.json file of DESCRIPTIONS_DIR (read in name order) may hold:
//   "palette":  { "name": "#rrggbb" | "#rrggbbaa", ... }  colours usable by name in every file
//   "pictures": [ picture, ... ]
//   "covers":   a rule block for the level-select covers (see below)
// The output is the same, byte for byte, on every run. FILE (one written path a line) is
// written last, so its presence means the whole set is complete.
//
// A picture:
//   "path":   "heroes/swiftail"    resource path, no extension; relative, no ".."
//   "size":   [w, h]               one frame, pixels
//   "pivot":  [x, y]               optional, default [0.5, 0.5]
//   "pixelsPerUnit": n             optional, default 100
//   "border": [l, b, r, t]         optional 9-slice borders, pixels
//   "fps":    n                    optional, frame rate of a sheet
//   "shapes": [ shape, ... ]       drawn in every frame, in order
//   "frames": [ [shape, ...], ...] optional; makes a sheet of that many frames side by side,
//                                  each drawing "shapes" and then its own list
//   "base":   "heroes/swiftail"    optional: another picture (of any file) whose size, pivot,
//                                  pixelsPerUnit and shapes this one starts from; then
//   "baseFrame": i                 also draws that picture's frame i, "under": [shape, ...]
//                                  goes beneath it all and "shapes" on top (a look of a figure)
// A shape, in frame pixels (origin top-left, y down), with "fill" and optional "outline"
// and "outlineWidth" (default 2; the band lies inside the edge):
//   {"type": "rect", "at": [x, y], "size": [w, h], "radius": r}
//   {"type": "circle", "at": [cx, cy], "r": r}
//   {"type": "ellipse", "at": [cx, cy], "radii": [rx, ry]}
//   {"type": "triangle" | "polygon", "points": [[x, y], ...]}
//   {"type": "line", "from": [x, y], "to": [x, y], "width": w}      round ends
//   {"type": "text", "at": [cx, cy], "text": "12", "cell": c}       block digits, centred
// The covers block:
//   "folder": "level_select", "size": [w, h], "pixelsPerUnit": n,
//   "chapterSizes": [7, 10, ...], "chapterColours": [colour per chapter],
//   "heroCovers": [16, 17]         level numbers whose cover name carries the hero
//   "heroes": [{"cover": "swiftail", "bonus": "swiftail", "colour": c, "emblem": [shapes]}]
// giving <folder>/levelselect_<n>, <folder>/levelselect_<n>_<cover> for the hero covers,
// and <folder>/levelselect_bonus_<bonus> and <folder>/levelselect_bonus3_<bonus>.
//
// Output, for each picture: RESOURCES_DIR/<path>.png (8-bit RGBA) and RESOURCES_DIR/<path>.json,
// the slicing data the renderer reads:
//   {
//     "pixelsPerUnit": 100,          picture pixels per world unit
//     "pivot": [0.5, 0.0],           fractions of one frame, from its bottom-left corner (y up)
//     "border": [l, b, r, t],        only for 9-slice pictures: pixels kept unscaled at each edge
//     "frames": [{"x": 0, "y": 0, "w": 64, "h": 64}, ...],
//                                    only for sheets: each frame's rectangle in PNG pixels,
//                                    from the top-left, in playing order
//     "fps": 10                      only for sheets: frames per second when animated
//   }
// Without "frames" the whole PNG is the one frame.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/picturegen/Canvas.h"
#include "tools/picturegen/Covers.h"
#include "tools/picturegen/Description.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

// Expands each picture's "base" (see above) into plain picture fields, in place.
void ExpandBases(std::vector<json>& documents) {
    std::map<std::string, json> byPath;
    for (const json& doc : documents)
        if (doc.contains("pictures") && doc["pictures"].is_array())
            for (const json& p : doc["pictures"])
                if (p.is_object() && p.contains("path") && p["path"].is_string() && !p.contains("base"))
                    byPath[p["path"].get<std::string>()] = p;
    for (json& doc : documents) {
        if (!doc.contains("pictures") || !doc["pictures"].is_array()) continue;
        for (json& p : doc["pictures"]) {
            if (!p.is_object() || !p.contains("base")) continue;
            const std::string base = p["base"].is_string() ? p["base"].get<std::string>() : std::string();
            auto it = byPath.find(base);
            if (it == byPath.end()) throw std::runtime_error(p.value("path", std::string("?")) + ": unknown base \"" + base + "\"");
            const json& b = it->second;
            for (const char* key : {"size", "pivot", "pixelsPerUnit", "fps"})
                if (!p.contains(key) && b.contains(key)) p[key] = b[key];
            json shapes = p.contains("under") ? p["under"] : json::array();
            if (b.contains("shapes")) for (const json& s : b["shapes"]) shapes.push_back(s);
            if (p.contains("baseFrame")) {
                const int i = p["baseFrame"].get<int>();
                if (!b.contains("frames") || i < 0 || i >= static_cast<int>(b["frames"].size()))
                    throw std::runtime_error(p.value("path", std::string("?")) + ": no base frame " + std::to_string(i));
                for (const json& s : b["frames"][static_cast<std::size_t>(i)]) shapes.push_back(s);
            }
            if (p.contains("shapes")) for (const json& s : p["shapes"]) shapes.push_back(s);
            p["shapes"] = shapes;
            p.erase("base");
            p.erase("baseFrame");
            p.erase("under");
        }
    }
}

json ReadJson(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot read");
    return json::parse(stream);
}

ordered_json SlicingData(const picturegen::Picture& picture) {
    ordered_json data;
    data["pixelsPerUnit"] = picture.pixelsPerUnit;
    data["pivot"] = {picture.pivotX, picture.pivotY};
    if (picture.border) data["border"] = *picture.border;
    if (picture.FrameCount() > 1) {
        ordered_json frames = ordered_json::array();
        for (int i = 0; i < picture.FrameCount(); ++i)
            frames.push_back({{"x", i * picture.width}, {"y", 0}, {"w", picture.width}, {"h", picture.height}});
        data["frames"] = frames;
        data["fps"] = picture.fps > 0 ? picture.fps : 8.0;
    }
    return data;
}

bool WritePicture(const picturegen::Picture& picture, const fs::path& out) {
    picturegen::Canvas canvas(picture.width * picture.FrameCount(), picture.height);
    for (int frame = 0; frame < picture.FrameCount(); ++frame) {
        const int left = frame * picture.width;
        for (const auto& shape : picture.shapes) canvas.Paint(shape.Moved(left, 0), left, 0, picture.width, picture.height);
        if (picture.frames.empty()) continue;
        for (const auto& shape : picture.frames[static_cast<std::size_t>(frame)])
            canvas.Paint(shape.Moved(left, 0), left, 0, picture.width, picture.height);
    }
    const fs::path base = out / picture.path;
    std::error_code error;
    fs::create_directories(base.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "picturegen: cannot create %s: %s\n", base.parent_path().c_str(), error.message().c_str());
        return false;
    }
    if (!canvas.SavePng(fs::path(base.string() + ".png"))) return false;
    std::ofstream stream(base.string() + ".json", std::ios::binary | std::ios::trunc);
    stream << SlicingData(picture).dump(2) << "\n";
    if (!stream.flush()) {
        std::fprintf(stderr, "picturegen: cannot write %s.json\n", base.c_str());
        return false;
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: picturegen --in DESCRIPTIONS_DIR --out RESOURCES_DIR [--stamp FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    fs::path in, out, stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--in" && i + 1 < argc) in = argv[++i];
        else if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--stamp" && i + 1 < argc) stamp = argv[++i];
        else return Usage();
    }
    if (in.empty() || out.empty()) return Usage();

    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(in, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (error || files.empty()) {
        std::fprintf(stderr, "picturegen: no descriptions in %s\n", in.c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    std::vector<json> documents;
    picturegen::Palette palette;
    std::vector<picturegen::Picture> pictures;
    for (const fs::path& file : files) {
        try {
            documents.push_back(ReadJson(file));
            const json& doc = documents.back();
            if (doc.contains("palette")) {
                for (const auto& [name, value] : doc["palette"].items())
                    palette[name] = picturegen::ParseColour(value, palette);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "picturegen: %s: %s\n", file.c_str(), e.what());
            return 1;
        }
    }
    try {
        ExpandBases(documents);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picturegen: %s\n", e.what());
        return 1;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            const json& doc = documents[i];
            if (doc.contains("pictures"))
                for (auto& p : picturegen::ParsePictures(doc["pictures"], palette)) pictures.push_back(std::move(p));
            if (doc.contains("covers"))
                for (auto& p : picturegen::MakeCovers(doc["covers"], palette)) pictures.push_back(std::move(p));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "picturegen: %s: %s\n", files[i].c_str(), e.what());
            return 1;
        }
    }

    std::set<std::string> seen;
    for (const auto& picture : pictures) {
        if (!seen.insert(picture.path).second) {
            std::fprintf(stderr, "picturegen: the picture %s is described twice\n", picture.path.c_str());
            return 1;
        }
    }
    std::string written;
    for (const auto& picture : pictures) {
        if (!WritePicture(picture, out)) return 1;
        written += picture.path + "\n";
    }
    if (stamp.empty()) return 0;
    std::ofstream stream(stamp, std::ios::binary | std::ios::trunc);
    stream << written;
    if (!stream.flush()) {
        std::fprintf(stderr, "picturegen: cannot write %s\n", stamp.c_str());
        return 1;
    }
    return 0;
}

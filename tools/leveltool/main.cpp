// leveltool: builds every level scene from the short descriptions in a folder.
//
//   leveltool --in DESCRIPTIONS_DIR --out SCENES_DIR [--stamp FILE]
//
// Each *.json of DESCRIPTIONS_DIR (read in name order) describes one hero's levels:
//   "scenePrefix":   "level_swiftail_"       regular scene i (from 1) is the prefix and two digits
//   "heroTemplate":  "Prefabs/HeroSwiftail"  the hero placed at the start
//   "heroController": "Swiftail"             its controller's type (set to ENDLESS in bonus levels)
//   "style":         "runner" | "flyer" | "flipper"   flippers get a ceiling over every gap
//   "seed":          n                       with the level's number, fixes each level's layout
//   "signJump", "signPower": tutorial sign templates, shown in a chapter's tutorial level
//   "ownObjects":    ["HiddenObject"] | ["Brick", "Metal"]   the hero's own objects ("own" feature)
//   "chapters": [ { "levels": 7, "tutorial": true,
//                   "heroTemplate", "heroController", "style", "signJump", "signSticky": the
//                   chapter's own hero (a second controller), else the hero's
//                   "length": [first, last], "difficulty": [first, last] (0 to 1),
//                   "checkpointSpacing": 60, "powerUps": 1,
//                   "features": {"gap": 3, "platformGap": 1, "Spikes": 1, "own": 1, "sticky": 1,
//                                "Robot": 1, "Projectiles": 1, "Dusklet": 1, "StormCloud": 1, ...},
//                   "threeStars": [one threshold per level] } ]
//   "bonus": [ { "scene": "scene_b.1_swiftail", "villain": "Prefabs/VillainRollcrag",
//                "villainY": 1.0, "modules": 6, "moduleWidth": 20, "difficulty": 0.3,
//                "features": {"gap": 2, "Spikes": 1} } ]
// Features name templates under Prefabs/ for hazards and enemies. The output is the same,
// byte for byte, on every run. FILE (one written path a line) is written last.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/leveltool/EndlessLevel.h"
#include "tools/leveltool/LevelDescription.h"
#include "tools/leveltool/RegularLevel.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Appending, not "0" + string: GCC 12 at -O3 warns falsely (-Wrestrict) on the latter.
std::string TwoDigits(int n) {
    std::string out = n < 10 ? "0" : "";
    out += std::to_string(n);
    return out;
}

void Write(const fs::path& path, const json& scene, std::vector<std::string>& written) {
    std::ofstream f(path, std::ios::binary);
    f << scene.dump(1) << '\n';
    if (!f) throw std::runtime_error("cannot write " + path.string());
    written.push_back(path.string());
}

int Usage() {
    std::fprintf(stderr, "usage: leveltool --in DESCRIPTIONS_DIR --out SCENES_DIR [--stamp FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string in, out, stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--in") in = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--stamp") stamp = argv[i + 1];
        else return Usage();
    }
    if (in.empty() || out.empty() || argc % 2 == 0) return Usage();
    try {
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(in))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        fs::create_directories(out);
        std::vector<std::string> written;
        for (const fs::path& file : files) {
            std::ifstream f(file);
            json j;
            try {
                j = json::parse(f);
            } catch (const json::exception& e) {
                throw std::runtime_error(file.string() + ": " + e.what());
            }
            const leveltool::HeroDescription hero = leveltool::ParseHero(j, file.filename().string());
            int index = 0;
            for (const auto& chapter : hero.chapters) {
                const leveltool::HeroDescription chapterHero = leveltool::ChapterHero(hero, chapter);
                for (int k = 0; k < chapter.levels; ++k, ++index) {
                    leveltool::RegularLevel level(chapterHero, chapter, k, hero.seed * 1000 + static_cast<std::uint64_t>(index));
                    Write(fs::path(out) / (hero.scenePrefix + TwoDigits(index + 1) + ".json"), level.Build(), written);
                }
            }
            int b = 0;
            for (const auto& bonus : hero.bonus) {
                leveltool::EndlessLevel level(hero, bonus, hero.seed * 1000 + 900 + static_cast<std::uint64_t>(b++));
                Write(fs::path(out) / (bonus.scene + ".json"), level.Build(), written);
            }
        }
        if (!stamp.empty()) {
            std::ostringstream list;
            for (auto& w : written) list << w << '\n';
            std::ofstream(stamp) << list.str();
        }
        std::printf("leveltool: %zu scenes\n", written.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "leveltool: %s\n", e.what());
        return 1;
    }
    return 0;
}

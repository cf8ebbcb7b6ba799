#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace leveltool {

// How the hero gets over the ground: runners and flyers cross gaps in the floor; flippers
// need a ceiling over every gap to flip to.
enum class Style { Runner, Flyer, Flipper };

// One chapter of a hero's regular levels. Ranges go from the chapter's first level to its last.
struct ChapterDescription {
    int levels = 0;
    bool tutorial = false;             // the first level teaches the controls with signs
    double lengthFirst = 150, lengthLast = 150;
    double difficultyFirst = 0, difficultyLast = 0;
    double checkpointSpacing = 60;
    int powerUps = 1;
    double hazardsFirst = 0, hazardsLast = 0;  // the fewest hazards and enemies a level meets
    int sky = 0;                       // the chapter's sky: dawn, dusk, night, moon
    std::map<std::string, double> features;  // feature name -> weight
    std::vector<double> threeStars;          // the three-star threshold of each level
    // A chapter may give the hero another controller (and template, style, signs).
    std::string heroTemplate, heroController, style, signJump, signSticky;
};

struct BonusDescription {
    std::string scene;
    std::string villain;  // template path
    double villainY = 1.0;  // the villain's origin above the ground (its probes start there)
    int modules = 6;
    double moduleWidth = 20;
    double difficulty = 0.3;
    std::map<std::string, double> features;
    int sky = 1;  // the chapter it belongs to: the first bonus run is chapter 1's, the second chapter 2's
};

struct HeroDescription {
    std::string file;
    std::string scenePrefix;   // "level_swiftail_" + two digits
    std::string heroTemplate;
    std::string controller = "Swiftail";  // the hero controller's type on the template
    Style style = Style::Runner;
    std::uint64_t seed = 1;
    std::string signJump, signPower;  // tutorial sign templates
    std::string signSticky;           // shown before the first sticky surface of a chapter
    std::vector<std::string> ownObjects;
    std::vector<ChapterDescription> chapters;
    std::vector<BonusDescription> bonus;
};

// Throws std::runtime_error naming the field on a malformed description.
HeroDescription ParseHero(const nlohmann::json& j, const std::string& file);

// The hero as a chapter plays it: the description with the chapter's overrides applied.
HeroDescription ChapterHero(const HeroDescription& hero, const ChapterDescription& chapter);

} // namespace leveltool

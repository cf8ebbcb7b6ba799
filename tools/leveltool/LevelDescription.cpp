/*
 * Reads a hero's json description into plain structs and works out the hero as one chapter plays
 * it. ParseHero fills in defaults and checks values while it walks the chapters and bonus levels,
 * with small helpers for ranges, weights and styles. The level generators then rely on what was
 * checked here. ChapterHero is a separate later step that lays a chapter's overrides over a copy
 * of the hero.
 */
#include "tools/leveltool/LevelDescription.h"

#include <stdexcept>

namespace leveltool {
using nlohmann::json;
namespace {

// Marked noreturn so that a function such as ParseStyle may end with it and needs no return value
// after it.
[[noreturn]] void Fail(const std::string& file, const std::string& what) {
    throw std::runtime_error(file + ": " + what);
}

// Reads a value that runs from a chapter's first level to its last. A single number sets both
// ends, so 150 means the same as [150, 150]; a missing key leaves the defaults of the struct. The
// second number may be the smaller one, for a falling value.
void Range(const json& j, const char* key, double& first, double& last, const std::string& file) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number()) {
        first = last = it->get<double>();
    } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        first = (*it)[0].get<double>();
        last = (*it)[1].get<double>();
    } else {
        Fail(file, std::string("\"") + key + "\" must be a number or [first, last]");
    }
}

// Weights are relative and need not add up to 1: gap 2 and Moth 1 make gap twice as likely. The
// map sorts by name, so the order in the file has no influence on a seeded pick.
std::map<std::string, double> Weights(const json& j, const std::string& file) {
    std::map<std::string, double> out;
    if (!j.is_object()) Fail(file, "\"features\" must be an object of weights");
    for (auto& [k, v] : j.items()) {
        if (!v.is_number() || v.get<double>() < 0) Fail(file, "feature \"" + k + "\" needs a weight of 0 or more");
        out[k] = v.get<double>();
    }
    return out;
}

Style ParseStyle(const std::string& style, const std::string& file) {
    if (style == "runner") return Style::Runner;
    if (style == "flyer") return Style::Flyer;
    if (style == "flipper") return Style::Flipper;
    Fail(file, "unknown style \"" + style + "\"");
}

} // namespace

// An empty string in the chapter means no override, so a chapter can replace a value but not clear
// it. The hero passed in stays unchanged.
HeroDescription ChapterHero(const HeroDescription& hero, const ChapterDescription& chapter) {
    HeroDescription h = hero;
    if (!chapter.heroTemplate.empty()) h.heroTemplate = chapter.heroTemplate;
    if (!chapter.heroController.empty()) h.controller = chapter.heroController;
    if (!chapter.style.empty()) h.style = ParseStyle(chapter.style, hero.file);
    if (!chapter.signJump.empty()) h.signJump = chapter.signJump;
    // ParseHero does not read this sign at hero level, so it comes from the chapter alone.
    if (!chapter.signSticky.empty()) h.signSticky = chapter.signSticky;
    return h;
}

// The json library's own exceptions pass through from here, for example for a field of the wrong
// type.
HeroDescription ParseHero(const json& j, const std::string& file) {
    HeroDescription h;
    h.file = file;
    if (!j.is_object()) Fail(file, "not an object");
    h.scenePrefix = j.value("scenePrefix", "");
    h.heroTemplate = j.value("heroTemplate", "");
    h.controller = j.value("heroController", "Swiftail");
    if (h.scenePrefix.empty() || h.heroTemplate.empty()) Fail(file, "\"scenePrefix\" and \"heroTemplate\" are needed");
    h.style = ParseStyle(j.value("style", "runner"), file);
    // The typed default makes value() read the seed as 64 bits; a plain 1 would read it as an int.
    h.seed = j.value("seed", std::uint64_t{1});
    h.signJump = j.value("signJump", "");
    h.signPower = j.value("signPower", "");
    if (auto it = j.find("ownObjects"); it != j.end()) h.ownObjects = it->get<std::vector<std::string>>();
    // The list is required: at() throws when "chapters" is missing.
    for (const json& c : j.at("chapters")) {
        ChapterDescription ch;
        ch.levels = c.value("levels", 0);
        ch.tutorial = c.value("tutorial", false);
        Range(c, "length", ch.lengthFirst, ch.lengthLast, file);
        Range(c, "difficulty", ch.difficultyFirst, ch.difficultyLast, file);
        Range(c, "hazards", ch.hazardsFirst, ch.hazardsLast, file);
        // With both ends at 0 or more, the count interpolated for a level between them cannot be
        // negative.
        if (ch.hazardsFirst < 0 || ch.hazardsLast < 0) Fail(file, "\"hazards\" below 0");
        ch.checkpointSpacing = c.value("checkpointSpacing", 60.0);
        ch.heroTemplate = c.value("heroTemplate", "");
        ch.heroController = c.value("heroController", "");
        ch.style = c.value("style", "");
        // The result is dropped: this call makes a wrong style fail while the file is read, and
        // ChapterHero converts the string later.
        if (!ch.style.empty()) ParseStyle(ch.style, file);
        ch.signJump = c.value("signJump", "");
        ch.signSticky = c.value("signSticky", "");
        ch.powerUps = c.value("powerUps", 1);
        // Taken before the chapter is added, so it is the chapter's index from 0.
        // ChapterBackground clamps it, and chapters past the fourth share the last sky.
        ch.sky = static_cast<int>(h.chapters.size());
        if (auto it = c.find("features"); it != c.end()) ch.features = Weights(*it, file);
        if (auto it = c.find("threeStars"); it != c.end()) ch.threeStars = it->get<std::vector<double>>();
        // RegularLevel indexes threeStars by level without a check of its own, so the sizes have
        // to match exactly. A missing "levels" reads as 0 and is refused here too.
        if (ch.levels <= 0 || static_cast<int>(ch.threeStars.size()) != ch.levels)
            Fail(file, "each chapter needs \"levels\" and one \"threeStars\" value per level");
        if (ch.checkpointSpacing < 20) Fail(file, "\"checkpointSpacing\" below 20");
        h.chapters.push_back(std::move(ch));
    }
    if (auto it = j.find("bonus"); it != j.end())
        for (const json& b : *it) {
            BonusDescription bd;
            bd.scene = b.at("scene").get<std::string>();
            bd.villain = b.at("villain").get<std::string>();
            bd.villainY = b.value("villainY", 1.0);
            bd.modules = b.value("modules", 6);
            bd.moduleWidth = b.value("moduleWidth", 20.0);
            bd.difficulty = b.value("difficulty", 0.3);
            if (auto f = b.find("features"); f != b.end()) bd.features = Weights(*f, file);
            // Modules 0 and 1 start active, so three is the smallest number that leaves one to
            // bring in later.
            if (bd.modules < 3) Fail(file, bd.scene + ": an endless level needs at least three modules");
            // Looked at before the push: the first bonus level gets sky 1, and those after it get
            // 2.
            bd.sky = h.bonus.empty() ? 1 : 2;
            h.bonus.push_back(std::move(bd));
        }
    return h;
}

} // namespace leveltool

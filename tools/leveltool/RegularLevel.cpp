#include "tools/leveltool/RegularLevel.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace leveltool {
using json = nlohmann::json;
namespace {

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// A box collider with its top at the object's origin (the ground and platform pictures hang
// from their top edge).
json HangingBox(double w, double h) {
    return json::array({{{"type", "BoxCollider2D"}, {"size", SceneWriter::Vec2(w, h)}, {"offset", SceneWriter::Vec2(0, -h / 2)}},
                        {{"type", "SpriteRenderer"}, {"size", SceneWriter::Vec2(w, h)}}});
}

struct HazardPlace { const char* name; double y; };
constexpr HazardPlace kGroundHazards[] = {{"Spikes", 0}, {"Splat", 0.15}, {"Spout", 0}};
constexpr HazardPlace kAirHazards[] = {{"Moth", 1.1}, {"GreenCloud", 1.0}};

} // namespace

// The chapter's scene behind the level, at one time of day: the sky (the camera's colour,
// which the picture's top matches) with clouds, hills whose ground reaches below the view's
// bottom, and for the flipping hero a band of hanging rocks that slides by over a regular level.
json ChapterBackground(int chapterSky, bool flipper, bool endless) {
    static constexpr const char* kSkies[] = {"DAWN", "DUSK", "NIGHT", "MOON"};
    const int sky = std::clamp(chapterSky, 0, 3);
    auto tile = [](int i) {
        return json{{"name", "Tile" + std::to_string(i)},
                    {"position", SceneWriter::Vec(10.0 * i, 0)},
                    {"components", json::array({{{"type", "SpriteRenderer"}, {"sortingLayerName", "Background"}, {"sortingOrder", -2}}})}};
    };
    json tiles = json::array();
    for (int i = 0; i < 4; ++i) tiles.push_back(tile(i));
    const json clouds = {{"type", endless ? "BackgroundCloudsEndless" : "BackgroundClouds"},
                         {"CloudsDawn", {"Prefabs/Cloud_dawn_1", "Prefabs/Cloud_dawn_2"}},
                         {"CloudsNight", {"Prefabs/Cloud_night_1", "Prefabs/Cloud_night_2"}},
                         {"CloudsDusk", {"Prefabs/Cloud_dusk_1", "Prefabs/Cloud_dusk_2"}},
                         {"MinHeight", 2.5},
                         {"MaxHeight", 5.0},
                         {"MinDistance", 8.0},
                         {"MaxDistance", 16.0}};
    json hills = {{"name", "Hills"},
                  {"position", SceneWriter::Vec(-16, -5.5, 0)},
                  {"components", json::array({{{"type", endless ? "BackgroundGroupScrollerEndless" : "BackgroundGroupScroller"},
                                               {"ScrollOffset", 0.5},
                                               {"TileSize", 10},
                                               // (an endless layer never draws its last picture)
                                               {"Tiles", json::array({"backgrounds/hills_" + std::to_string(sky),
                                                                      "backgrounds/hills_" + std::to_string(sky)})}},
                                              clouds})},
                  {"children", tiles}};
    // One sun or moon, riding with the camera high in the sky.
    static constexpr const char* kSkyLights[] = {"backgrounds/sun_dawn", "backgrounds/sun_dusk", "backgrounds/moon",
                                                 "backgrounds/full_moon"};
    const json light = {{"name", "SkyLight"},
                        {"position", SceneWriter::Vec(sky % 2 ? 13 : 4, 3.3, 0)},
                        {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", kSkyLights[sky]},
                                                     {"sortingLayerName", "Background"}, {"sortingOrder", -1}}})}};
    json children = json::array({hills, light});
    if (flipper && !endless) {  // the slide runs from the start to the stage-end sensor
        auto rocks = [](const char* name, double y, double z) {
            return json{{"name", name},
                        {"position", SceneWriter::Vec(-12, y, z)},
                        {"scale", SceneWriter::Vec(1.6, 1, 1)},
                        {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", "backgrounds/grapplo_rocks"},
                                                     {"sortingLayerName", "Background"}, {"sortingOrder", 0}}})}};
        };
        children.push_back({{"name", "Rocks"},
                            {"components", json::array({{{"type", "BackgroundParallaxGrapplo"}, {"MaxOffset", 12}}})},
                            {"children", json::array({rocks("RocksFar", 4.6, 3), rocks("RocksNear", 4.2, 1.5)})}});
    }
    return {{"name", "Background"},
            {"position", SceneWriter::Vec(0, 0, 30)},
            {"components", json::array({{{"type", "BackgroundCameraChase"}}, {{"type", "BackgroundColour"}, {"Colour", kSkies[sky]}}})},
            {"children", children}};
}

RegularLevel::RegularLevel(const HeroDescription& hero, const ChapterDescription& chapter, int levelInChapter,
                           std::uint64_t seed)
    : hero_(hero), chapter_(chapter), levelInChapter_(levelInChapter), rng_(seed) {
    t_ = chapter.levels > 1 ? static_cast<double>(levelInChapter) / (chapter.levels - 1) : 0.0;
    length_ = Lerp(chapter.lengthFirst, chapter.lengthLast, t_);
    difficulty_ = Lerp(chapter.difficultyFirst, chapter.difficultyLast, t_);
    threeStars_ = chapter.threeStars[static_cast<size_t>(levelInChapter)];
    tutorial_ = chapter.tutorial && levelInChapter == 0;
}

double RegularLevel::BestCoinRatio() const {
    return coins_ == 0 ? 0.0 : static_cast<double>(coins_ + multiplied_) / coins_;
}

void RegularLevel::Coin(double x, double y) {
    out_.Place("Prefabs/Coin", "Coin" + std::to_string(coins_), x, y);
    ++coins_;
}

void RegularLevel::CloseGround(double end) {
    if (end - groundStart_ > 0.5)
        out_.Place("Prefabs/Ground", "Ground" + std::to_string(counter_++), (groundStart_ + end) / 2, 0,
                   HangingBox(end - groundStart_, Heights::kGroundDepth));
}

void RegularLevel::Run(double length) {
    const double x0 = x_, x1 = x_ + length;
    if (x0 - lastCheckpoint_ >= chapter_.checkpointSpacing) {
        out_.Place("Prefabs/Checkpoint", "Checkpoint" + std::to_string(counter_++), x0 + 1.5, 0);
        lastCheckpoint_ = x0;
    }
    // At most one special pick-up, in the middle of the stretch.
    const double mid = SceneWriter::Round(x0 + length / 2);
    std::string special;
    if (!amuletPlaced_ && x0 > 0.55 * length_) {
        special = "Prefabs/Amulet";
        amuletPlaced_ = true;
    } else if (!powerUpAt_.empty() && x0 >= powerUpAt_.front()) {
        special = "Prefabs/PowerUp";
        powerUpAt_.erase(powerUpAt_.begin());
        poweredUntil_ = x0 + 170;  // 10 s at one and a half times the top speed, and some
        ownDue_ = 2;  // the power gets something of the hero's own to act on
        if (tutorial_ && !hero_.signPower.empty()) out_.Place(hero_.signPower, "TutorialSignPower", mid - 5, 0);
    } else if (x0 - lastOverlay_ > 40 && difficulty_ >= 0.3 && !shieldPlaced_ && x0 > 0.3 * length_) {
        special = "Prefabs/Shield";
        shieldPlaced_ = true;
        lastOverlay_ = x0;
    } else if (x0 - lastOverlay_ > 40 && difficulty_ >= 0.5 && !magnetPlaced_ && x0 > 0.45 * length_) {
        special = "Prefabs/Magnet";
        magnetPlaced_ = true;
        lastOverlay_ = x0;
    } else if (difficulty_ >= 0.5 && !healthPlaced_ && x0 > 0.6 * length_) {
        special = "Prefabs/Health";
        healthPlaced_ = true;
    }
    if (!special.empty()) {
        const std::string name = special.substr(special.rfind('/') + 1);
        out_.Place(special, name, mid, Heights::kCoinY);
    }
    // One secret area a level, in the bushes of a long enough stretch past its first third.
    double secretFrom = 1e9, secretTo = -1e9;
    if (!secretPlaced_ && special.empty() && x0 > 0.35 * length_ && length >= 9) {
        secretFrom = x0 + 2.5;
        secretTo = secretFrom + 4;
        out_.Place("Prefabs/SecretArea", "SecretArea" + std::to_string(counter_++), secretFrom, 0);
        secretPlaced_ = true;
    }
    for (double x = x0 + 2.5; x <= x1 - 3.5; x += 1.25)
        if ((special.empty() || std::fabs(x - mid) > 0.6) && (x < secretFrom - 0.5 || x > secretTo + 0.5))
            Coin(x, Heights::kCoinY);
    x_ = x1;
}

void RegularLevel::Gap(bool hidden) {
    const double w = std::clamp(Lerp(1.5, 4.2, difficulty_) + rng_.Range(-0.3, 0.3), 1.2, 4.5);
    if (tutorial_ && !jumpSignPlaced_ && !hero_.signJump.empty()) {
        out_.Place(hero_.signJump, "TutorialSignJump", x_ - 7, 0);
        jumpSignPlaced_ = true;
    }
    CloseGround(x_);
    const double c = x_ + w / 2;
    Coin(c - 1.5, Heights::kArcSideY);
    Coin(c, Heights::kArcTopY);
    Coin(c + 1.5, Heights::kArcSideY);
    // A hidden platform over the gap: a way across while it shows, and the gap is jumpable
    // without it. (Level with the ground it would meet the ground's corners.)
    if (hidden)
        out_.Place("Prefabs/HiddenObject", "HiddenObject" + std::to_string(counter_++), c, Heights::kPlatformTop,
                   HangingBox(std::max(w - 1.0, 1.5), 0.4));
    gaps_.emplace_back(x_, x_ + w);
    groundStart_ = x_ + w;
    x_ += w;
}

void RegularLevel::PlatformGap() {
    const double g1 = Lerp(1.5, 2.5, difficulty_), pw = Lerp(5.0, 3.5, difficulty_), g2 = Lerp(1.5, 3.0, difficulty_);
    CloseGround(x_);
    const double p0 = x_ + g1, p1 = p0 + pw;
    // The floating platform lays itself out from its width; its collider reaches half a unit
    // beyond either end.
    out_.Place("Prefabs/Platform", "Platform" + std::to_string(counter_++), (p0 + p1) / 2, Heights::kPlatformTop,
               json::array({{{"type", "BoxCollider2D"}, {"size", SceneWriter::Vec2(pw, 0.4)}},
                            {{"type", "FloatingPlatform"}, {"width", SceneWriter::Round(pw - 1)}}}));
    for (double x = p0 + 1; x <= p1 - 1; x += 1.0) Coin(x, Heights::kPlatformTop + Heights::kCoinY + 0.1);
    gaps_.emplace_back(x_, p1 + g2);
    groundStart_ = p1 + g2;
    x_ = p1 + g2;
}

void RegularLevel::GroundHazard(const std::string& name) {
    ++encounters_;
    double y = 0;
    for (auto& h : kGroundHazards)
        if (name == h.name) y = h.y;
    out_.Place("Prefabs/" + name, name + std::to_string(counter_++), x_ + 1, y);
    Coin(x_ + 1, Heights::kArcTopY);
    ++hazards_;
    x_ += 2;
}

void RegularLevel::AirHazard(const std::string& name) {
    ++encounters_;
    double y = 1;
    for (auto& h : kAirHazards)
        if (name == h.name) y = h.y;
    out_.Place("Prefabs/" + name, name + std::to_string(counter_++), x_ + 1, y);
    Coin(x_ + 1, Heights::kArcTopY + 0.2);
    ++hazards_;
    x_ += 2;
}

void RegularLevel::Enemy() {
    ++encounters_;
    // The minion walks towards the hero and hops at its own marker on the way.
    const int id = 1000 + counter_;
    out_.Place("Prefabs/Dusklet", "Dusklet" + std::to_string(counter_++), x_ + 12, Heights::kHeroY,
               json::array({{{"type", "DuskletHazard"}, {"id", id}}}));
    out_.Place("Prefabs/JumpMarker", "JumpMarker" + std::to_string(counter_++), x_ + 10.5, Heights::kHeroY,
               json::array({{{"type", "DuskletJumpSpot"}, {"dusklet", {{"ref", id}}}}}));
    ++hazards_;
    x_ += 18;
}

// A storm cloud where the hero meets it: over the top of a jump, under the ceiling a flipping
// hero hangs from, or high up in a flyer's sky; the ground below is whole, so it can be passed
// by staying low.
void RegularLevel::StormCloud() {
    ++encounters_;
    const double y = hero_.style == Style::Flipper ? Heights::kCeilingBottom - 0.6
                     : hero_.style == Style::Flyer ? 4.4
                                                   : 3.4;
    out_.Place("Prefabs/StormCloud", "StormCloud" + std::to_string(counter_++), x_ + 4, y);
    for (double x = x_ + 1.5; x <= x_ + 6.5; x += 1.25) Coin(x, Heights::kCoinY);
    x_ += 8;
}

// A robot whose body bobs up and down on its legs while the hero is near, above a runner's
// head: it is met by jumping, hanging or flying into it, and passed by staying low.
void RegularLevel::Robot() {
    ++encounters_;
    out_.Place("Prefabs/Robot", "Robot" + std::to_string(counter_++), x_ + 2, 0);
    Coin(x_ + 2, Heights::kArcTopY + 0.2);
    ++hazards_;
    x_ += 4;
}

// A stretch of plain ground where splats fly in low from the right edge while the hero is on it.
void RegularLevel::Projectiles() {
    ++encounters_;
    const double len = 24;
    out_.Place("Prefabs/ProjectileSpawner", "ProjectileSpawner" + std::to_string(counter_++), x_ + len / 2, 0,
               json::array({{{"type", "BoxCollider2D"}, {"size", SceneWriter::Vec2(len, 12)}, {"offset", SceneWriter::Vec2(0, 4)}},
                            {{"type", "ProjectileSpawner"}, {"SpawnTime", SceneWriter::Round(Lerp(3.0, 1.8, difficulty_))}}}));
    for (double x = x_ + 2; x <= x_ + len - 2; x += 2) Coin(x, Heights::kCoinY);
    x_ += len;
}

void RegularLevel::Obstacle() {
    const auto& own = hero_.ownObjects;
    const std::string name = own.empty() ? "Brick" : own[static_cast<size_t>(rng_.Below(static_cast<int>(own.size())))];
    out_.Place("Prefabs/" + name, name + std::to_string(counter_++), x_ + 1, 0.7);
    Coin(x_ + 1, Heights::kArcTopY + 0.2);
    gaps_.emplace_back(x_, x_ + 2);  // a flipping hero passes over it under a ceiling
    x_ += 2;
}

void RegularLevel::MultiplierRun() {
    const bool four = threeStars_ > 1.05;
    out_.Place(four ? "Prefabs/Multiplier4" : "Prefabs/Multiplier2", "Multiplier" + std::to_string(counter_++), x_ + 1,
               Heights::kCoinY);
    int n = 0;
    for (double x = x_ + 3; x <= x_ + 24; x += 1.0, ++n) Coin(x, Heights::kCoinY);
    multiplied_ += (four ? 3 : 1) * n;
    lastOverlay_ = x_;
    x_ += 26;
}

// A stickable surface over plain ground, coins along its underside: the sticky-jumping hero
// shoots up to it, runs along it upside down and drops when it ends, well before the next
// feature. The chapter's first level shows the sign before the first one.
void RegularLevel::StickyRun() {
    if (levelInChapter_ == 0 && !stickySignPlaced_ && !hero_.signSticky.empty()) {
        out_.Place(hero_.signSticky, "TutorialSignSticky", x_ + 1.5, 0);
        stickySignPlaced_ = true;
    }
    const double a = x_ + 4, b = x_ + 16;
    out_.Place("Prefabs/StickySurface", "StickySurface" + std::to_string(counter_++), (a + b) / 2, Heights::kCeilingBottom,
               json::array({{{"type", "BoxCollider2D"}, {"size", SceneWriter::Vec2(b - a, 0.4)}, {"offset", SceneWriter::Vec2(0, 0.2)}},
                            {{"type", "SpriteRenderer"}, {"size", SceneWriter::Vec2(b - a, 0.4)}}}));
    for (double x = a + 1.5; x <= b - 1; x += 1.25) Coin(x, Heights::kCeilingBottom - 0.5);
    for (double x = x_ + 1.5; x <= x_ + 22; x += 2.5) Coin(x, Heights::kCoinY);
    x_ += 24;
}

std::string RegularLevel::PickFeature() {
    double total = 0;
    for (auto& [name, w] : chapter_.features) total += w;
    if (total <= 0) return "gap";
    double r = rng_.Range(0, total);
    for (auto& [name, w] : chapter_.features) {
        if (r < w) return name;
        r -= w;
    }
    return chapter_.features.rbegin()->first;
}

// A hazard or enemy of the chapter's, by the same weights as the features.
std::string RegularLevel::PickHazard() {
    static const std::set<std::string> kNotHazards = {"gap", "platformGap", "own", "sticky"};
    double total = 0;
    for (auto& [name, w] : chapter_.features)
        if (!kNotHazards.count(name)) total += w;
    if (total <= 0) return "Spikes";
    double r = rng_.Range(0, total);
    std::string last = "Spikes";
    for (auto& [name, w] : chapter_.features) {
        if (kNotHazards.count(name) || w <= 0) continue;
        if (r < w) return name;
        r -= w;
        last = name;
    }
    return last;
}

double RegularLevel::RunLength() {
    double run = Lerp(15, 8, difficulty_) + rng_.Range(0, 4);
    // A powered runner jumps half again as far: room to land between features.
    if (hero_.style == Style::Runner && x_ < poweredUntil_) run = std::max(run, 17.0);
    return run;
}

void RegularLevel::Feature(const std::string& name) {
    const bool hiddenObjects = std::find(hero_.ownObjects.begin(), hero_.ownObjects.end(), "HiddenObject") != hero_.ownObjects.end();
    if (name == "gap") Gap(false);
    else if (name == "platformGap") PlatformGap();
    else if (name == "own") hiddenObjects ? Gap(true) : Obstacle();
    else if (name == "Dusklet") Enemy();
    else if (name == "StormCloud") StormCloud();
    else if (name == "Robot") Robot();
    else if (name == "Projectiles") Projectiles();
    else if (name == "sticky") StickyRun();
    else if (std::any_of(std::begin(kAirHazards), std::end(kAirHazards), [&](auto& h) { return name == h.name; })) AirHazard(name);
    else GroundHazard(name);
}

void RegularLevel::Ceilings() {
    if (hero_.style != Style::Flipper) return;
    // One ceiling over the whole level: wherever the hero stands, a flip has somewhere to go.
    const double a = -20, b = x_ + 45;
    out_.Place("Prefabs/Ceiling", "Ceiling" + std::to_string(counter_++), (a + b) / 2, Heights::kCeilingBottom + 1.5,
               HangingBox(b - a, 1.5));
}

json RegularLevel::Background() const {
    return ChapterBackground(chapter_.sky, hero_.style == Style::Flipper, false);
}

json RegularLevel::Build() {
    // The sound facade first: it is in charge before the level controller asks for its music.
    out_.Place("Prefabs/SoundManager", "SoundManager", 0, 0);
    // The game manager makes a level opened directly playable; with one alive, it goes.
    out_.Add({{"name", "GameManager"}, {"components", json::array({{{"type", "GameManager"}}})}});
    // The level controller with the level camera under it; it makes the in-level displays.
    out_.Place("Prefabs/LevelController", "GameController", 0, 0);
    out_.Add(Background());
    out_.Place(hero_.heroTemplate, "Hero", 0, Heights::kHeroY);
    const int powerUps = std::max(chapter_.powerUps, tutorial_ ? 1 : 0);
    for (int k = 1; k <= powerUps; ++k) powerUpAt_.push_back(length_ * k / (powerUps + 1) - 10);
    std::vector<double> multiplierAt;
    if (threeStars_ >= 1.0) multiplierAt = {0.35 * length_, 0.7 * length_};
    Run(tutorial_ ? 24 : 16);
    while (x_ < length_) {
        if (!multiplierAt.empty() && x_ >= multiplierAt.front()) {
            multiplierAt.erase(multiplierAt.begin());
            MultiplierRun();
        } else {
            std::string feature = tutorial_ && x_ < 60 ? "gap" : PickFeature();
            // A hero with sticky surfaces meets one early (after its sign) and one past halfway;
            // a power-up's own objects come first.
            if (ownDue_ > 0 && !hero_.ownObjects.empty()) {
                feature = "own";
                --ownDue_;
            } else if (chapter_.features.count("sticky") && stickyRuns_ < (x_ > 0.5 * length_ ? 2 : 1)) {
                feature = "sticky";
            }
            if (feature == "sticky") ++stickyRuns_;
            Feature(feature);
        }
        Run(RunLength());
    }
    // Enough coins under multipliers for the top threshold, with room for a few misses.
    for (int extra = 0; threeStars_ >= 1.0 && BestCoinRatio() < threeStars_ + 0.1 && extra < 8; ++extra) {
        MultiplierRun();
        Run(10);
    }
    // However the picks fell, a level meets at least its chapter's share of hazards, so the
    // chapters grow harder in turn; the extra ones come at the end, each with its run-up.
    const int fewest = static_cast<int>(std::lround(Lerp(chapter_.hazardsFirst, chapter_.hazardsLast, t_)));
    while (encounters_ < fewest) {
        if (ownDue_ > 0 && !hero_.ownObjects.empty()) {
            --ownDue_;
            Feature("own");
        } else {
            Feature(PickHazard());
        }
        Run(RunLength());
    }
    if (hazards_ == 0) {  // every level has something to avoid
        GroundHazard("Spikes");
        Run(10);
    }
    if (!amuletPlaced_) {
        out_.Place("Prefabs/Amulet", "Amulet", x_ + 6, Heights::kCoinY);
        amuletPlaced_ = true;
    }
    Run(14);
    out_.Place("Prefabs/StageEnd", "StageEndSensor", x_, 0);
    CloseGround(x_ + 45);
    Ceilings();
    return out_.Scene();
}

} // namespace leveltool

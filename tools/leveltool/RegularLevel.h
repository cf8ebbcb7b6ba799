#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/leveltool/LevelDescription.h"
#include "tools/leveltool/Rng.h"
#include "tools/leveltool/SceneWriter.h"

namespace leveltool {

// The heights the levels are laid out by (world units; the ground's top is y 0).
struct Heights {
    static constexpr double kHeroY = 0.5;       // a standing hero's centre
    static constexpr double kCoinY = 0.6;       // coins picked up by running
    static constexpr double kArcTopY = 3.7;     // coins at the top of a jump
    static constexpr double kArcSideY = 3.2;
    static constexpr double kPlatformTop = 1.7;
    // Low enough that a hero hanging from it is on screen: a flipping hero's camera stays at
    // its start height, showing up to y 5.5.
    static constexpr double kCeilingBottom = 4.5;
    static constexpr double kGroundDepth = 6;    // down past the bottom edge of the view
};

// The scene behind a level of chapter `sky` (0 to 3), the same for the chapter's bonus run.
nlohmann::json ChapterBackground(int sky, bool flipper, bool endless);

// One regular level: ground with gaps, platforms, coins, one amulet, power-ups, the hero's
// own objects, hazards and enemies of its chapter, checkpoints and the stage-end sensor.
class RegularLevel {
public:
    RegularLevel(const HeroDescription& hero, const ChapterDescription& chapter, int levelInChapter, std::uint64_t seed);
    nlohmann::json Build();

    // The largest share of the available coins a run can earn, counting multipliers.
    double BestCoinRatio() const;

private:
    void Run(double length);
    void Gap(bool hidden);
    void PlatformGap();
    void GroundHazard(const std::string& name);
    void AirHazard(const std::string& name);
    void Enemy();
    void StormCloud();
    void Robot();
    void Projectiles();
    void StickyRun();
    void Obstacle();
    void MultiplierRun();
    void Feature(const std::string& name);
    std::string PickFeature();
    std::string PickHazard();
    double RunLength();
    void CloseGround(double end);
    void Coin(double x, double y);
    void Ceilings();
    nlohmann::json Background() const;

    const HeroDescription& hero_;
    const ChapterDescription& chapter_;
    int levelInChapter_;
    double t_ = 0;  // the level's place in its chapter, 0 to 1
    double length_ = 0;
    double difficulty_ = 0;
    double threeStars_ = 0.92;
    bool tutorial_ = false;
    Rng rng_;
    SceneWriter out_;

    double x_ = 0;
    double groundStart_ = -20;
    double lastCheckpoint_ = 0;
    double lastOverlay_ = -100;   // x of the last shield, magnet or multiplier
    int coins_ = 0;
    int multiplied_ = 0;          // coins laid out under a multiplier, times its extra factor
    int counter_ = 0;             // names objects uniquely
    int hazards_ = 0;             // hazards that stand in the level (not clouds or projectiles)
    int encounters_ = 0;          // every hazard and enemy, clouds and projectile stretches too
    double poweredUntil_ = -1;    // where a runner's speed power may still be on
    int ownDue_ = 0;              // features still to be the hero's own objects, after a power-up
    std::vector<double> powerUpAt_;  // where the power-ups still to come go
    bool amuletPlaced_ = false;
    bool shieldPlaced_ = false, magnetPlaced_ = false, healthPlaced_ = false;
    bool jumpSignPlaced_ = false;
    bool stickySignPlaced_ = false;
    int stickyRuns_ = 0;
    bool secretPlaced_ = false;
    std::vector<std::pair<double, double>> gaps_;
};

} // namespace leveltool

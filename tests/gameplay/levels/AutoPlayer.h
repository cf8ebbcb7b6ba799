#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace physics { class Collider2D; }
}

namespace levelplay {

// Plays a level through taps alone, from what is on screen: the solid ground and platforms,
// the hazards and enemies and the obstacles inside the main camera's view (nothing above,
// below or beyond it), and where the hero
// is and how fast it moves. It knows the hero's jump as a player learns it (its launch speed
// and the pull of gravity), nothing of the level's private state.
class AutoPlayer {
public:
    explicit AutoPlayer(engine::GameObject& hero);

    // Looks at this frame's screen and injects a tap when the hero should jump now. Call
    // once before each frame.
    void Think();
    int taps() const { return taps_; }

private:
    // How the hero moves: jumps on a tap, rises while held, or flips to the ceiling on a tap.
    enum class Kind { Jumper, Flyer, Flipper };
    struct Box {
        float x0, y0, x1, y1;
        float vx = 0;       // as seen between the last two frames
        bool soft = false;  // an obstacle: the hero stumbles through it, nothing worse
    };
    void See();
    // The hero stands on a floor (or, flipped, hangs under a ceiling).
    bool Grounded() const;
    bool Supported(float x) const;
    // Frames of running on from here before the hero meets a hazard (soft ones too, when
    // asked) or runs off its ground, up to `horizon`.
    int SafeRunFrames(int horizon, bool soft) const;
    // How well a jump or flip taken after `delay` frames of running ends: below 0 when it hits
    // a hazard or misses the ground, else the landing's distance from the edges.
    // `powerEndsAt`: seconds from now when a powered hero falls back to its plain speed.
    float JumpScore(int delay, float powerEndsAt) const;
    // The worst of the ways the jump may go: a blinking powered hero may lose its power at any moment.
    float WorstJumpScore(int delay) const;
    // Whether letting go now glides the flying hero down and on safely for `horizon` frames
    // (holding the finger again after `holdAfter` of them).
    bool GlideIsSafe(int horizon, int holdAfter = 1 << 20) const;
    // Frames that holding the finger keeps the flying hero clear of harm, up to `horizon`.
    int SafeHoldFrames(int horizon) const;
    bool HitsHazard(float x, float y, float t, bool soft = true) const;
    bool StickyAhead() const;
    void ThinkTapper();
    void ThinkFlyer();
    void Tap();

    engine::Ref<engine::GameObject> hero_;
    // What each collider is for the player, sorted out when the screen is scanned.
    enum class Role { Solid, Sticky, Hazard, Hopper, Obstacle, PowerUp };
    struct Seen {
        engine::Ref<engine::physics::Collider2D> collider;
        Role role;
        bool shown = false;  // a power-up: on screen and not yet taken, last frame
    };
    std::vector<Seen> colliders_;
    int sinceScan_ = 1 << 20;
    std::unordered_map<std::int64_t, float> lastX_;
    struct Sweep { float y0, y1; };
    std::unordered_map<std::int64_t, Sweep> swept_;
    float maxAltitude_ = 5.f, riseSpeed_ = 5.f;  // the flying hero's ceiling and climb
    std::vector<Box> solids_, hazards_, stickies_;  // stickies are solids too
    std::vector<engine::Vector3> powerUps_;           // power-ups on screen
    engine::Vector2 pos_, vel_;
    bool seenBefore_ = false;
    float gravity_ = 49.05f;
    float jumpSpeed_ = 18.f;   // launch speed now
    float plainJump_ = 18.f;   // and without the power
    float plainSpeed_ = 10.f;  // the top speed without the power
    bool powered_ = false;
    int sinceBlink_ = 1000;  // frames since the hero was last seen blinking
    Kind kind_ = Kind::Jumper;
    bool flipped_ = false;  // the flipping hero is on the ceiling (or stuck under a surface)
    bool sticky_ = false;
    bool smashes_ = false;   // the hero's power smashes obstacles
    int poweredFrames_ = 0;  // frames the power taken is still surely on   // the hero shoots up to stickable surfaces on a tap
    bool holding_ = false;
    int taps_ = 0;
    int cooldown_ = 0;
};

} // namespace levelplay

#pragma once
#include "engine/physics/Collision2D.h"
#include "gameplay/heroes/HeroController.h"

namespace engine::render { class SpriteRenderer; }

// The wall-climbing hero's second controller. A tap on the ground either jumps normally or,
// with a GrapploStickable surface above, shoots up to it and runs along it upside down until
// the surface ends or the player taps again. Its power smashes obstacles.
class GrapploTwo : public HeroController {
public:
    bool _jump = false;
    bool _isGrounded = false;
    bool _isStickyJump = false;
    bool _isStickyAttached = false;  // set in the first physics step that finds a surface; kept for good
    float _stickDistanceMax = 10;    // length of the upward search rays
    float _stickDistanceTarget = 0;  // smallest gap to the surface seen in this sticky jump
    float _stickyJumpForce = 50;     // units/s upwards
    float _stickyJumpReleaseForce = -30;
    float _defaultGravityScale = 5;  // outside sticky jumps, once the first has ended
    bool LowGravity = false;         // doubles the search length
    float JumpForce = 18;            // units/s upwards
    bool _triggerJump = false;
    engine::Ref<engine::render::SpriteRenderer> _spriteRenderer;

    void setUpHero() override;
    void ResetHero() override;
    void updateHero() override;
    void handleUserInput() override;
    void onContactEnter(engine::physics::Collider2D& other) override;
    void onContactExit(engine::physics::Collider2D& other) override;
    void KillHero() override;
    void startPowerUp() override;
    void FixedUpdate() override;

    static void Register();

private:
    // The last of ten upward rays, 0.08 apart from the hero forwards, whose first hit is
    // stickable; an empty hit when none is.
    engine::physics::RaycastHit2D getStickyJumpHit() const;
    void doStickyJump(const engine::physics::RaycastHit2D& hit);
    void updateStickyJump();
    void endStickyJump();
    void releaseStickyJump();
    void doStandardJump();
    void setUpsideDown(bool on);
    void setBodyVerticalVelocity(float vy);
};

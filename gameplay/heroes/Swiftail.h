#pragma once
#include "gameplay/heroes/HeroController.h"

// The running and jumping hero. A tap on the ground asks for a jump; the next physics step
// that finds ground performs it. Its power makes it faster and makes it jump higher.
class Swiftail : public HeroController {
public:
    float JumpForce = 18;  // units/s upwards
    bool _triggerJump = false;
    engine::Ref<engine::GameObject> _groundSensor;
    bool _isGrounded = false;
    float SpeedBoost = 1.5f;
    float JumpBoost = 1.25f;
    float _speedBoost = 1;
    float _jumpBoost = 1;

    void setUpHero() override;
    void updateHero() override;
    void handleUserInput() override;
    void ResetHero() override;
    void startPowerUp() override;
    void endPowerUp() override;
    void FixedUpdate() override;

    static void Register();
};

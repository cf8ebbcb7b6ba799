#pragma once
#include "gameplay/heroes/HeroController.h"

// The wall-climbing hero: a tap on the floor or the ceiling flips gravity and the hero, which
// then moves at a constant speed to the other side. Its power smashes obstacles.
class Grapplo final : public HeroController {
public:
    bool _jump = false;
    bool _isBottom = true;
    bool _isGrounded = false;
    engine::Ref<engine::GameObject> _groundSensor;

    void setUpHero() override;
    void updateHero() override;
    void handleUserInput() override;
    void ResetHero() override;
    void onContactEnter(engine::physics::Collider2D& other) override;
    void onContactExit(engine::physics::Collider2D& other) override;
    void startPowerUp() override;
    void FixedUpdate() override;

    static void Register();

private:
    void init();

    bool _initialised = false;
};

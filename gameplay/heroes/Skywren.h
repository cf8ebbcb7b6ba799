#pragma once
#include <vector>

#include "gameplay/heroes/HeroController.h"

class NightObject;

// The flying hero: rises while the finger is held, up to MaxAltitude, and glides down under
// gravity otherwise. Its power makes the level's hidden objects appear.
class Skywren final : public HeroController {
public:
    float MaxAltitude = 5;    // world y
    float AltitudeBoost = 5;  // units/s upwards
    float _flapSoundDelay = 0;
    bool _userInputLastFrame = false;
    bool _increaseAltitude = false;
    std::vector<engine::Ref<NightObject>> _nightObjects;
    engine::Ref<engine::GameObject> _costume;
    engine::Ref<engine::render::Renderer> renderer;  // when set, the renderer that flickers

    void setUpHero() override;
    void updateHero() override;
    void lockHero() override;
    void startPowerUp() override;
    void endPowerUp() override;
    void FixedUpdate() override;

    static void Register();

private:
    void init();
    // The finger is down, not lifting, over no interface element, and the hero may act.
    bool isHeld() const;

    bool _initialised = false;
};

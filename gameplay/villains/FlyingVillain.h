#pragma once
#include "gameplay/villains/VillainChaser.h"

namespace engine { class GameObject; }

// A villain that flies to the right: climbs over obstacles ahead low down, sinks under those
// high up, and otherwise settles towards the ground, blending its vertical speed.
class FlyingVillain : public VillainChaser {
public:
    int layerMask = 0;  // obstacles and ground
    bool _isBottom = false, _isTop = false, _isGround = false;

    bool IsBottom() const;
    bool IsTop() const;
    bool IsGround() const;

protected:
    FlyingVillain(float sinkSpeed, float blendRate) : _sinkSpeed(sinkSpeed), _blendRate(blendRate) {}
    void chase(HeroController& heroController, float dt) override;
    virtual void afterChase(float) {}

private:
    float _sinkSpeed;  // units/s downwards
    float _blendRate;  // per second
};

class VillainNyxa : public FlyingVillain {
public:
    VillainNyxa() : FlyingVillain(3, 5) {}
    static void Register();
};

// Shows one of two heads at a time and swaps them now and then.
class VillainGizmund : public FlyingVillain {
public:
    engine::Ref<engine::GameObject> head1;
    engine::Ref<engine::GameObject> head2;
    float _time = 0;  // s until the next head swap

    VillainGizmund() : FlyingVillain(2, 2) {}
    static void Register();

protected:
    void placed() override;
    void afterChase(float dt) override;
};

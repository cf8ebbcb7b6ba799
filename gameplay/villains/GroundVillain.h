#pragma once
#include <string>

#include "gameplay/villains/VillainChaser.h"

// A villain that runs on the ground to the right: jumps at shared jump markers and at walls
// ahead while grounded, and accelerates up to the hero's present speed limit.
class GroundVillain : public VillainChaser {
public:
    int layerMask = 0;      // ground and walls
    int jumpLayerMask = 0;  // jump markers
    float JumpForce = 18;   // units/s upwards
    bool _isGrounded = false, _isJump = false, _isWall = false;
    engine::Ref<engine::Component> _animator;

    bool isGrounded() const;
    bool isJumpTrigger() const;
    bool isAtWall() const;
    void jump();

    void Awake() override;

protected:
    // Ray origins (offsets from the villain) and lengths of one villain's probes.
    struct Probes {
        float groundY, groundLength;
        float markerY, markerLength;
        float wallY, wallLength;
        const char* jumpingBool;
        bool logsMarkerTag;
        bool picksJumpType;
    };
    explicit GroundVillain(Probes probes) : _probes(probes) {}

    void chase(HeroController& heroController, float dt) override;

private:
    Probes _probes;
};

class VillainRollcrag : public GroundVillain {
public:
    VillainRollcrag() : GroundVillain({-0.45f, 1.5f, -0.5f, 1.5f, -0.9f, 4.5f, "IsJumping", true, false}) {}
    static void Register();
};

class VillainDuskfang : public GroundVillain {
public:
    VillainDuskfang() : GroundVillain({0.f, 0.9f, 0.f, 0.9f, -0.4f, 4.5f, "isJumping", false, true}) {}
    static void Register();
};

class VillainWolf : public GroundVillain {
public:
    float offset = 0;  // start 5 % of the screen width further left per unit
    VillainWolf() : GroundVillain({0.f, 1.2f, -0.5f, 1.2f, -0.5f, 4.5f, "IsJumping", false, true}) {}
    static void Register();

protected:
    float startViewportX() const override { return 0.8f - 0.05f * offset; }
};

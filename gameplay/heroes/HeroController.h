#pragma once
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/MulticastEvent.h"

namespace engine { class GameObject; }
namespace engine::physics { class Collider2D; class Rigidbody2D; }
namespace engine::render { class Renderer; }
class CollectableMagnet;
class PowerOverlay;

// What every hero shares: health, the stumble after a hit, the power-up timer, the shield,
// magnet and multiplier overlays (one at a time), the hero's collisions with enemies and
// hazards, obstacles, death, and the reset and resume of a respawn. The variants add input,
// their physics step and their power. Fields are public: other gameplay parts read them.
class HeroController : public engine::Behaviour {
public:
    enum class HeroMode { NORMAL = 0, ENDLESS = 1 };

    HeroMode Mode = HeroMode::NORMAL;
    float Acceleration = 10;      // units/s²
    float MaxSpeed = 10;          // units/s
    float MaxEndlessSpeed = 15;   // units/s
    float StumblePushBack = 6;    // units/s, backwards
    float SpeedUpTime = 150;      // s of running from MaxSpeed to MaxEndlessSpeed
    std::shared_ptr<engine::assets::Prefab> OverlayShieldTemplate;
    std::shared_ptr<engine::assets::Prefab> OverlayMagnetTemplate;
    std::shared_ptr<engine::assets::Prefab> OverlayMultiplerTwo;
    std::shared_ptr<engine::assets::Prefab> OverlayMultiplerFour;
    engine::Ref<PowerOverlay> _overlayShield, _overlayMagnet, _overlayMultiplierTwo, _overlayMultiplierFour;
    float CurrentMaxSpeed = 0;
    int MaxHealth = 3;
    int currentHealth = 0;
    float StumbleTime = 1;
    float _stumbleTime = 0;
    float PowerTime = 10;
    float _powerTime = 0;
    engine::Ref<engine::physics::Rigidbody2D> _body;
    engine::Ref<engine::Component> _animator;
    engine::Ref<engine::render::Renderer> _renderer;
    engine::Vector2 _targetVelocity;
    int _layermask = 0;  // layers that count as ground for the variants
    engine::Ref<engine::GameObject> _trailObject;
    // Optional: the look played where the hero dies. It leaves the hero at set-up, as the
    // hero's own object is switched off the moment it dies.
    engine::Ref<engine::GameObject> _deathLook;
    bool _userHasControl = false;
    bool _canRun = false;
    engine::Ref<CollectableMagnet> _magnetComponent;

    engine::physics::Rigidbody2D* body() const;
    bool shieldActive() const;
    int multiplierValue() const;
    // Dead from KillHero until the next ResetHero: no damage, no second death.
    bool isDead() const { return _isDead; }

    virtual void setUpHero();
    virtual void ResetHero();
    virtual void ResumePlay();
    virtual void updateHero();
    virtual void handleUserInput() {}
    virtual void onContactEnter(engine::physics::Collider2D& other);
    virtual void onContactExit(engine::physics::Collider2D& other);
    virtual int TakeDamage(int value);
    virtual int AddHealth(int value);
    virtual int SetHealth(int value);
    virtual void lockHero();
    virtual void KillHero();
    virtual void startPowerUp();
    virtual void endPowerUp();

    bool IsBelowCamera() const;
    bool IsBehindCamera() const;
    void StumbleCharacter(bool noSound);
    void endStumbleCharacter();
    void activateShield();
    void activateMagnet();
    void activateMultiplier(int value);
    void clearPowerOverlays();
    void deactivateShield();
    void deactivateMagnet();
    void deactivateMultiplier();
    void handleShieldDeactivated();
    void updateOverlayTime() {}
    int getPointsMultiplier() const { return 1; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics::Collider2D& other) override;

    static void Register();

protected:
    // The common horizontal run step of a physics step of length dt.
    float runStep(float dt, float boost);
    void toggleFlicker();
    void setAlphaOne();

private:
    engine::Ref<PowerOverlay> makeOverlay(const std::shared_ptr<engine::assets::Prefab>& prefab);
    // Enemies and hazards pass through the hero exactly while it stumbles or is shielded.
    void applyCollisionSwitches();
    void trackFailure() const;
    void showDeathLook();

    Brackenfold::SubscriptionId _shieldSubscription = 0;
    bool _setUp = false;
    bool _isDead = false;
};

/*
 * Flies a hero by turning a held finger into a climb. The frame update reads the touch and stores
 * the wish to rise; the physics step turns it into vertical speed, adds the shared run speed and
 * tilts the costume. Both run the one-time initialisation if it has not happened yet, since either
 * may come first.
 */
#include "gameplay/heroes/Skywren.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Type.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/level/GameplayBridge.h"
#include "gameplay/objects/NightObject.h"

using engine::input::Input;

void Skywren::init() {
    _initialised = true;
    _animator = gameplay::FindAnimator(gameObject(), true);
    _flapSoundDelay = 0;
    _increaseAltitude = false;
    engine::Transform* costume = transform().Find("Costume");
    _costume = costume ? &costume->gameObject() : nullptr;
    _nightObjects.clear();
    for (NightObject* night : engine::GameObject::FindObjectsOfType<NightObject>()) _nightObjects.emplace_back(night);
}

void Skywren::setUpHero() {
    HeroController::setUpHero();
    // Replaces the renderer the base class found, so the flicker acts on this one.
    if (renderer) _renderer = renderer;
}

// Only the first touch is checked for lifting, but any touch on the interface cancels the hold.
bool Skywren::isHeld() const {
    if (!_userHasControl || !_canRun || Input::touchCount() < 1) return false;
    if (Input::GetTouch(0).phase == engine::input::TouchPhase::Ended) return false;
    auto* ui = engine::World::Current().FindSubsystem<engine::ui::EventSystem>();
    if (ui)
        for (const auto& touch : Input::touches())
            if (ui->IsPointerOverGameObject(touch.fingerId)) return false;
    return true;
}

void Skywren::updateHero() {
    if (!_initialised) init();
    HeroController::updateHero();
    const bool held = isHeld();
    // A new press clears the delay, and the subtraction below makes it negative, so the next
    // rising step sounds at once.
    if (held && !_userInputLastFrame) _flapSoundDelay = 0;
    _userInputLastFrame = held;
    _increaseAltitude = held;
    _flapSoundDelay -= static_cast<float>(engine::Time::deltaTime());
}

void Skywren::FixedUpdate() {
    if (!_initialised) init();
    auto* b = body();
    if (!b) return;
    const bool rising = _increaseAltitude && transform().position().y < MaxAltitude;
    float vy = b->velocity().y;
    if (rising) {
        // The target still holds the previous step's speed here, so a hero that was falling flaps
        // at once; a continued climb repeats the sound about once a second.
        if (_flapSoundDelay < 0 || _targetVelocity.y < 0) {
            gameplay::PlaySound("Jump", 0.5f);
            _flapSoundDelay = 1;
        }
        // Set anew each rising step, which overrides gravity. At MaxAltitude this stops and
        // gravity takes over.
        vy = AltitudeBoost;
    }
    _targetVelocity.y = vy;
    runStep(engine::Time::fixedDeltaTime(), 1);
    b->set_velocity(_targetVelocity);
    // Nose up while rising, down while falling: one degree per unit/s.
    if (engine::GameObject* costume = _costume.get()) costume->transform().SetEulerAngles({0, 0, _targetVelocity.y});
}

void Skywren::lockHero() {
    _userHasControl = false;
    // A hold read before the lock must not keep the hero climbing once gravity is off.
    _increaseAltitude = false;
    if (auto* b = body()) {
        // With vertical speed and gravity both gone, the hero flies on level.
        b->set_velocity({b->velocity().x, 0});
        b->set_gravityScale(0);
    }
}

void Skywren::startPowerUp() {
    HeroController::startPowerUp();
    gameplay::PlaySound("Power_UP_Skywynt", 1.f);
    // The objects were collected once at initialisation, so each reference is checked in case its
    // object is gone.
    for (auto& night : _nightObjects)
        if (NightObject* n = night.get()) n->Activate();
}

void Skywren::endPowerUp() {
    HeroController::endPowerUp();
    for (auto& night : _nightObjects)
        if (NightObject* n = night.get()) n->Deactivate();
}

void Skywren::Register() {
    engine::reflect::Type<Skywren>("Skywren")
        .Base<HeroController>()
        .Field("MaxAltitude", &Skywren::MaxAltitude)
        .Field("AltitudeBoost", &Skywren::AltitudeBoost)
        .Field("renderer", &Skywren::renderer);
}

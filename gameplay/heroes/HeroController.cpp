/*
 * Carries the state every hero shares from set-up through running, being hit, dying and being
 * reset. Each frame counts down the stumble and power timers, while the variants call the run step
 * from their physics step and write the resulting target velocity to the body. Damage leads either
 * to a stumble or to death. Stumble timer, shield and death flag together decide whether enemies
 * and hazards can touch the hero, so code that changes one of them then recomputes the collision
 * switches. A reset leaves the hero frozen until play is resumed.
 */
#include "gameplay/heroes/HeroController.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Type.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/EventManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/heroes/PowerOverlay.h"
#include "gameplay/level/CollectableMagnet.h"
#include "gameplay/level/GameplayBridge.h"

using engine::physics::Collider2D;
using engine::physics::Physics2D;
using engine::physics::Rigidbody2D;

namespace {

// Shortest form: "-6", "15.5".
std::string FormatNumber(float v) {
    // The stream's default format drops trailing zeros, where std::to_string would give
    // "-6.000000".
    std::ostringstream out;
    out << v;
    return out.str();
}

// The switch belongs to the pair of layers, not to this hero object, so it stays as last set even
// after the hero is switched off. A negative index counts as an unknown layer and is skipped.
void SetHeroLayersIgnored(bool ignored) {
    const int hero = engine::LayerMask::NameToLayer("Hero");
    if (hero < 0) return;
    for (const char* other : {"Dusklets", "Hazards"}) {
        const int layer = engine::LayerMask::NameToLayer(other);
        if (layer >= 0) Physics2D::IgnoreLayerCollision(hero, layer, ignored);
    }
}

} // namespace

Rigidbody2D* HeroController::body() const { return _body.get(); }

// The overlay hangs under the hero, so an inactive hero also reads as unshielded.
bool HeroController::shieldActive() const {
    return _overlayShield && _overlayShield->gameObject().activeInHierarchy();
}

// Without an active multiplier overlay the value is 1, which leaves a product unchanged.
int HeroController::multiplierValue() const {
    if (_overlayMultiplierTwo && _overlayMultiplierTwo->gameObject().activeInHierarchy()) return 2;
    if (_overlayMultiplierFour && _overlayMultiplierFour->gameObject().activeInHierarchy()) return 4;
    return 1;
}

// --- life ---

void HeroController::Start() { setUpHero(); }

// Before set-up there is no overlay to listen to, and setUpHero makes the first subscription
// itself. On later activations, such as a respawn, the subscription dropped by OnDisable is made
// again; the test for id 0 prevents a second one.
void HeroController::OnEnable() {
    if (!_setUp) return;
    if (_overlayShield && _shieldSubscription == 0)
        _shieldSubscription = _overlayShield->AddDeactivated([this] { handleShieldDeactivated(); });
    _animator = gameplay::FindAnimator(gameObject());
    applyCollisionSwitches();
}

// Clearing the id is what lets the next OnEnable subscribe again.
void HeroController::OnDisable() {
    if (_overlayShield && _shieldSubscription != 0) _overlayShield->RemoveDeactivated(_shieldSubscription);
    _shieldSubscription = 0;
}

void HeroController::Update() { updateHero(); }

void HeroController::OnTriggerEnter2D(Collider2D& other) { onContactEnter(other); }
void HeroController::OnTriggerExit2D(Collider2D& other) { onContactExit(other); }

// Gives an empty reference when there is no template or no instance, so callers test the overlay
// before use. The instance starts inactive because an active object means a running power.
engine::Ref<PowerOverlay> HeroController::makeOverlay(const std::shared_ptr<engine::assets::Prefab>& prefab) {
    if (!prefab) {
        engine::Log::Warning("HeroController: " + name() + " has no overlay template");
        return {};
    }
    engine::GameObject* go = engine::scene::Instantiate(*prefab, &transform());
    if (!go) return {};
    go->transform().SetLocalPosition({});
    auto* overlay = go->GetComponent<PowerOverlay>();
    go->SetActive(false);
    return overlay;
}

void HeroController::setUpHero() {
    _body = gameObject().GetComponent<Rigidbody2D>();
    _animator = gameplay::FindAnimator(gameObject(), false);
    _renderer = gameplay::FindRenderer(gameObject());
    _magnetComponent = gameObject().GetComponent<CollectableMagnet>();
    _overlayShield = makeOverlay(OverlayShieldTemplate);
    _overlayMagnet = makeOverlay(OverlayMagnetTemplate);
    _overlayMultiplierTwo = makeOverlay(OverlayMultiplerTwo);
    _overlayMultiplierFour = makeOverlay(OverlayMultiplerFour);
    if (_overlayShield) _shieldSubscription = _overlayShield->AddDeactivated([this] { handleShieldDeactivated(); });
    currentHealth = MaxHealth;
    CurrentMaxSpeed = MaxSpeed;
    _targetVelocity = {0, 0};
    _userHasControl = true;
    _canRun = true;
    // The second search runs only when the first one found no animator.
    if (!_animator) _animator = gameplay::FindAnimator(gameObject(), true);
    if (auto* look = _deathLook.get()) {
        look->transform().SetParent(nullptr, true);
        look->SetActive(false);
    }
    // Set last: from here on TakeDamage takes effect and OnEnable may touch the overlays.
    _setUp = true;
}

// --- run step and timers ---

float HeroController::runStep(float dt, float boost) {
    // While running is barred, the target speed is handed back unchanged, which is 0 after a
    // reset.
    if (!_canRun) return _targetVelocity.x;
    // In endless mode the cap itself grows. With the defaults it gains (15 - 10) / 150, about
    // 0.033 units/s each second, so it stands at 12.5 after 75 s of running and stops at 15. The
    // test on SpeedUpTime also avoids a division by zero.
    if (Mode == HeroMode::ENDLESS && SpeedUpTime > 0)
        CurrentMaxSpeed = std::min(CurrentMaxSpeed + (MaxEndlessSpeed - MaxSpeed) / SpeedUpTime * dt, MaxEndlessSpeed);
    // Boost scales both the acceleration and the cap. When a boost ends, the minimum cuts the
    // speed at once: 15 under a boost of 1.5 becomes 10 in the next step. From a stumble's -6, an
    // acceleration of 10 needs 0.6 s to reach standstill and 1.6 s to reach 10.
    _targetVelocity.x = std::min(_targetVelocity.x + Acceleration * dt * boost, boost * CurrentMaxSpeed);
    return _targetVelocity.x;
}

void HeroController::updateHero() {
    // With time stopped the timers would stand still but the flicker would go on toggling every
    // frame, so both are skipped.
    if (!(engine::Time::timeScale() > 0)) return;
    const float dt = engine::Time::deltaTime();
    if (_stumbleTime > 0) {
        _stumbleTime -= dt;
        if (_stumbleTime <= 0) endStumbleCharacter();
        else toggleFlicker();
    }
    // The flicker in the last 1.5 s warns that the power is about to run out.
    if (_powerTime > 0) {
        _powerTime -= dt;
        if (_powerTime <= 0) endPowerUp();
        else if (_powerTime <= 1.5f) toggleFlicker();
    }
}

void HeroController::toggleFlicker() {
    auto* r = _renderer.get();
    if (!r) return;
    // Any alpha other than exactly 1 goes back to 1, so successive calls alternate between 1 and
    // 0.5.
    gameplay::SetRendererAlpha(r, gameplay::RendererAlpha(r) == 1.f ? 0.5f : 1.f);
}

// A timer can run out on a half-transparent frame, so whatever ends a flicker calls this.
void HeroController::setAlphaOne() {
    if (auto* r = _renderer.get()) gameplay::SetRendererAlpha(r, 1.f);
}

// --- stumble, obstacles ---

void HeroController::StumbleCharacter(bool noSound) {
    if (!noSound) gameplay::PlaySound("thud", 0.5f);
    // Only the target is thrown backwards; runStep then accelerates forwards from this negative
    // value.
    _targetVelocity.x = -StumblePushBack;
    gameplay::AnimSetTrigger(_animator.get(), "stumble");
    // Must be set before the collision switches are applied, as they read it. A further stumble
    // restarts the full time instead of adding to it.
    _stumbleTime = StumbleTime;
    engine::Log::Info("STUMBLE CHARACTER : " + FormatNumber(_targetVelocity.x));
    applyCollisionSwitches();
}

// The timer is zeroed first so that the switches see the stumble as over.
void HeroController::endStumbleCharacter() {
    _stumbleTime = 0;
    setAlphaOne();
    applyCollisionSwitches();
}

// Turning the obstacle into a trigger lets the hero pass through it instead of being stopped;
// onContactExit makes it solid again. A hero already stumbling still passes through, but its
// stumble is not restarted.
void HeroController::onContactEnter(Collider2D& other) {
    if (!other.CompareTag("Object")) return;
    other.set_isTrigger(true);
    if (_stumbleTime <= 0) StumbleCharacter(false);
}

void HeroController::onContactExit(Collider2D& other) {
    if (other.CompareTag("Object")) other.set_isTrigger(false);
}

// Computed afresh from the current state, so extra calls do no harm, but callers must change that
// state first. Death turns the pass-through off even if a stumble or shield is still running.
void HeroController::applyCollisionSwitches() {
    SetHeroLayersIgnored(!_isDead && (_stumbleTime > 0 || shieldActive()));
}

// --- health and death ---

int HeroController::TakeDamage(int value) {
    // The first physics step (and its contacts) comes before the hero's start.
    if (_isDead || !_setUp) return currentHealth;
    engine::Log::Info("TAKE DAMAGE : " + std::to_string(value));
    // Health is not clamped here and may drop below 0. From 3, hits of 1 leave 2, then 1, each
    // with a silent stumble, and the third kills.
    currentHealth -= value;
    if (currentHealth <= 0) KillHero();
    else StumbleCharacter(true);
    return currentHealth;
}

// The sum is clamped: 2 plus 5 gives 3 when MaxHealth is 3. Reaching 0 this way, or through
// SetHealth, does not kill; that decision lies in TakeDamage.
int HeroController::AddHealth(int value) {
    currentHealth = std::clamp(currentHealth + value, 0, MaxHealth);
    return currentHealth;
}

int HeroController::SetHealth(int value) {
    currentHealth = std::clamp(value, 0, MaxHealth);
    return currentHealth;
}

void HeroController::KillHero() {
    if (_isDead) return;
    // Set before anything else, so a nested call returns at once and the collision switches below
    // already see a dead hero.
    _isDead = true;
    showDeathLook();
    gameObject().SetActive(false);
    trackFailure();
    // endPowerUp is virtual, so the variant's own power effects are undone too. The event comes
    // last, when listeners find the timers and collisions already cleaned up.
    if (_powerTime > 0) endPowerUp();
    if (_stumbleTime > 0) endStumbleCharacter();
    applyCollisionSwitches();
    EventManager::TriggerEvent(GameEvent::HERO_DEAD);
}

// Where the hero died, kept within the picture so that a drop out of the bottom or behind the
// left edge is seen too; it takes the hero's pose (a flipped hero dies upside down).
void HeroController::showDeathLook() {
    auto* look = _deathLook.get();
    if (!look) return;
    engine::Vector3 at = gameplay::WorldToViewport(transform().position());
    // Viewport coordinates run from 0 to 1 across the picture. A hero that fell to y = -0.2 gets
    // its look at 0.12, just above the bottom edge.
    at.x = std::clamp(at.x, 0.06f, 0.94f);
    at.y = std::clamp(at.y, 0.12f, 0.94f);
    engine::Vector3 world = gameplay::ViewportToWorld(at);
    // The hero's own depth replaces whatever the conversion gave, so the look is drawn at the same
    // depth.
    world.z = transform().position().z;
    look->transform().SetPosition(world);
    // The look has no parent, so its local scale is its world scale and can take the hero's
    // directly, including a negative, mirrored one.
    look->transform().SetLocalScale(transform().lossyScale());
    auto* from = dynamic_cast<engine::render::SpriteRenderer*>(_renderer.get());
    auto* to = look->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    if (from && to) {
        to->flipX = from->flipX;
        to->flipY = from->flipY;
    }
    look->SetActive(false);  // a look still playing starts again
    look->SetActive(true);
}

// "level" / "<hero>_<level index>" / "Fail" for the level of the active scene.
void HeroController::trackFailure() const {
    // Regular levels are searched before bonus levels. A scene that is neither, or a level without
    // an index for this hero, sends no event.
    const std::string scene = engine::scene::SceneManager::GetActiveSceneName();
    const GameLevel* level = GameManager::GetGameLevelBySceneName(scene);
    if (!level) level = GameManager::GetBonusGameLevelBySceneName(scene);
    if (!level) return;
    const GameCharacter hero = GameManager::userSelectedCharacter;
    const auto index = GameManager::GetCharacterLevelIndexAsString(hero, *level);
    if (!index) return;
    GameManager::TrackEvent("level", std::string(GameCharacterName(hero)) + "_" + *index, "Fail");
}

void HeroController::ResetHero() {
    _animator = gameplay::FindAnimator(gameObject());
    _renderer = gameplay::FindRenderer(gameObject());
    _targetVelocity = {0, 0};
    _stumbleTime = 0;
    _powerTime = 0;
    currentHealth = MaxHealth;
    _isDead = false;
    if (auto* b = _body.get()) {
        b->set_velocity({0, 0});
        b->set_isKinematic(true);
    }
    _canRun = false;
    gameplay::AnimSetSpeed(_animator.get(), 0.3f);
    applyCollisionSwitches();
}

void HeroController::ResumePlay() {
    if (auto* look = _deathLook.get()) look->SetActive(false);
    _canRun = true;
    gameplay::AnimSetSpeed(_animator.get(), 1.f);
    if (auto* b = _body.get()) b->set_isKinematic(false);
}

// Bars input only; the run goes on, because runStep looks at _canRun.
void HeroController::lockHero() { _userHasControl = false; }

// --- power-up ---

void HeroController::startPowerUp() {
    gameplay::AnimSetLayerWeight(_animator.get(), 1, 1.f);
    // A second power-up sets the timer back to full instead of adding: with 4 s left it becomes
    // 10, not 14.
    _powerTime = PowerTime;
    if (auto* trail = _trailObject.get()) trail->SetActive(true);
}

void HeroController::endPowerUp() {
    _powerTime = 0;
    gameplay::AnimSetLayerWeight(_animator.get(), 1, 0.f);
    if (auto* trail = _trailObject.get()) trail->SetActive(false);
    setAlphaOne();
}

// --- overlays ---

void HeroController::clearPowerOverlays() {
    // The shield ends through its event so that the collisions are switched back; the others are
    // just turned off.
    if (_overlayShield) _overlayShield->DeactivateOverlay();
    deactivateMagnet();
    deactivateMultiplier();
}

void HeroController::activateShield() {
    clearPowerOverlays();
    if (_overlayShield) _overlayShield->ActivateOverlay();
    // Needed after activation, because the overlay raises an event only when it ends.
    applyCollisionSwitches();
}

// The overlay switches its object off before raising the event, so shieldActive is already false
// here.
void HeroController::handleShieldDeactivated() { applyCollisionSwitches(); }

void HeroController::deactivateShield() {
    if (_overlayShield) _overlayShield->DeactivateOverlay();
}

void HeroController::activateMagnet() {
    clearPowerOverlays();
    // The magnet's super mode works with the overlay's object, so it is not started without one.
    if (!_overlayMagnet) return;
    _overlayMagnet->ActivateOverlay();
    if (auto* magnet = _magnetComponent.get()) magnet->activateSuperMode(&_overlayMagnet->gameObject());
}

void HeroController::deactivateMagnet() {
    if (_overlayMagnet) _overlayMagnet->gameObject().SetActive(false);
    if (auto* magnet = _magnetComponent.get()) magnet->deactivateSuperMode();
}

void HeroController::activateMultiplier(int value) {
    // Runs for any value, so one other than 2 or 4 simply ends the current overlay.
    clearPowerOverlays();
    if (value == 4 && _overlayMultiplierFour) _overlayMultiplierFour->ActivateOverlay();
    else if (value == 2 && _overlayMultiplierTwo) _overlayMultiplierTwo->ActivateOverlay();
}

void HeroController::deactivateMultiplier() {
    if (_overlayMultiplierTwo) _overlayMultiplierTwo->gameObject().SetActive(false);
    if (_overlayMultiplierFour) _overlayMultiplierFour->gameObject().SetActive(false);
}

// --- screen tests ---

bool HeroController::IsBelowCamera() const {
    // Tests the upper edge, half a height above the position, so the hero counts as below only
    // once it is wholly out of the picture. IsBehindCamera tests the position itself.
    engine::Vector3 top = transform().position();
    top.y += gameplay::RendererHeight(_renderer.get()) / 2;
    return gameplay::WorldToViewport(top).y < 0;
}

bool HeroController::IsBehindCamera() const { return gameplay::WorldToViewport(transform().position()).x < 0; }

void HeroController::Register() {
    // Running state such as currentHealth and the timers is left out of the reflected fields;
    // setUpHero fills it in.
    engine::reflect::EnumNames::Register<HeroMode>({{"NORMAL", HeroMode::NORMAL}, {"ENDLESS", HeroMode::ENDLESS}});
    engine::reflect::Type<HeroController>("HeroController")
        .Base<engine::Behaviour>()
        .Field("Mode", &HeroController::Mode)
        .Field("Acceleration", &HeroController::Acceleration)
        .Field("MaxSpeed", &HeroController::MaxSpeed)
        .Field("MaxEndlessSpeed", &HeroController::MaxEndlessSpeed)
        .Field("StumblePushBack", &HeroController::StumblePushBack)
        .Field("SpeedUpTime", &HeroController::SpeedUpTime)
        .Field("OverlayShieldTemplate", &HeroController::OverlayShieldTemplate)
        .Field("OverlayMagnetTemplate", &HeroController::OverlayMagnetTemplate)
        .Field("OverlayMultiplerTwo", &HeroController::OverlayMultiplerTwo)
        .Field("OverlayMultiplerFour", &HeroController::OverlayMultiplerFour)
        .Field("MaxHealth", &HeroController::MaxHealth)
        .Field("StumbleTime", &HeroController::StumbleTime)
        .Field("PowerTime", &HeroController::PowerTime)
        .Field("_layermask", &HeroController::_layermask)
        .Field("_trailObject", &HeroController::_trailObject)
        .Field("_deathLook", &HeroController::_deathLook)
        .Method("ResetHero", &HeroController::ResetHero)
        .Method("ResumePlay", &HeroController::ResumePlay)
        .Method("lockHero", &HeroController::lockHero)
        .Method("KillHero", &HeroController::KillHero)
        .Method("startPowerUp", &HeroController::startPowerUp)
        .Method("endPowerUp", &HeroController::endPowerUp);
}

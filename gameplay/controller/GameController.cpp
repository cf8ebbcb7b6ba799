/*
 * Runs a level from set-up to result. Start gathers the scene's parts, then Update and the event
 * handlers share a few flags: _endingStage means the finish has been reached and the hero is on
 * its way out, _stageEnded that the result has been triggered. Deaths go through two chained
 * coroutines that respawn the hero or end the run. The ways to finish meet in EndStage, which
 * passes the counts to the level manager before EndLevel saves the run and fills the pane. Missing
 * parts are logged, and the code that would use them is skipped.
 */
#include "gameplay/controller/GameController.h"

#include "audio/game/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Type.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/EventManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/heroes/HeroController.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/level/GameplayBridge.h"
#include "gameplay/progress/LevelManager.h"
#include "gameplay/ui/EndLevelPane.h"
#include "gameplay/ui/HealthHUD.h"
#include "gameplay/ui/ScoreHUD.h"

using Assets::scripts::ui::EndLevelPane;
using Assets::scripts::ui::HealthHUD;
using Assets::scripts::ui::ScoreHUD;

namespace {

const char* CharacterName(GameCharacter c) {
    switch (c) {
    case GameCharacter::SKYWYN: return "SKYWYN";
    case GameCharacter::GRAPPO: return "GRAPPO";
    default: return "SWIFTAIL";
    }
}

template <class T>
T* OnNamed(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}

// NameToLayer gives a negative index for an unknown layer, so a project without that layer leaves
// the collision table alone.
void LetHeroCollideWith(const char* other) {
    const int hero = engine::LayerMask::NameToLayer("Hero");
    const int layer = engine::LayerMask::NameToLayer(other);
    if (hero >= 0 && layer >= 0) engine::physics::Physics2D::IgnoreLayerCollision(hero, layer, false);
}

} // namespace

const GameLevel* GameController::runLevel() const {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->LM ? &gm->LM->gameLevel() : nullptr;
}

void GameController::ensureLevelManager() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::Log::Error("GameController: no GameManager; the run is played but not scored or saved");
        return;
    }
    // A level manager that already exists is kept. The lookup by scene name serves a scene that
    // was opened without one, trying the regular levels before the bonus levels.
    if (gm->LM) return;
    engine::Log::Info("SETTING LEVEL");
    const std::string scene = GameManager::getOpenSceneName();
    const GameLevel* level = GameManager::GetGameLevelBySceneName(scene);
    if (!level) level = GameManager::GetBonusGameLevelBySceneName(scene);
    if (!level) {
        engine::Log::Error("GameController: scene '" + scene + "' is not a level of the catalogue; the run is played but not scored or saved");
        return;
    }
    // The selected character must match the level, because Start builds the tracking string from
    // it right after this call.
    GameManager::userSelectedCharacter = level->Character;
    gm->setLevelManager(*level);
}

void GameController::Start() {
    ensureLevelManager();
    LevelTrackingString = CharacterName(GameManager::userSelectedCharacter);
    LevelTrackingString += "_";
    // The string is the character name, an underscore and the level index; without a level or an
    // index it ends at the underscore.
    if (const GameLevel* level = runLevel())
        LevelTrackingString += GameManager::GetCharacterLevelIndexAsString(GameManager::userSelectedCharacter, *level).value_or("");
    GameManager::CurrentActiveScreen = LevelTrackingString;
    // These counters are static and would otherwise carry over from the level played before.
    CoinManager::COINS_REGISTERED = 0;
    CoinManager::COINS_COLLECTED = 0;
    if (auto* music = SoundManager::instance()) music->PlayBackgroundGameLoop(true);
    LetHeroCollideWith("Dusklets");
    LetHeroCollideWith("Hazards");
    // The canvas has to exist before the lookups by name below, which search for the HUD parts and
    // the pane.
    if (!engine::GameObject::Find("GameUICanvas") && GameUITemplate) engine::scene::Instantiate(*GameUITemplate);

    engine::GameObject* hero = engine::GameObject::FindWithTag("Hero");
    _hero = hero ? hero->GetComponent<HeroController>() : nullptr;
    _healthHUD = OnNamed<HealthHUD>("HealthHUD");
    _scoreHUD = OnNamed<ScoreHUD>("ScoreHUD");
    _EndLevelPane = OnNamed<EndLevelPane>("EndLevelPane");
    // Endless levels leave _stageEnd empty, which switches off the whole sensor block in Update.
    if (Type == LevelType::REGULAR) _stageEnd = engine::GameObject::FindWithTag("StageEndSensor");
    _camera = gameObject().GetComponentInChildren<CameraFollow>();
    if (auto* cam = _camera.get()) cam->forceFocus();
    _checkpointManager = std::make_unique<CheckpointManager>(engine::GameObject::FindGameObjectsWithTag("Checkpoint"));
    runEssentialsCheck();

    // Kept as the respawn place for a hero that dies before passing any checkpoint.
    _startPoint = hero ? hero->transform().position() : engine::Vector3{};
    _endingStage = false;
    _stageEnded = false;
    _bonusCollected = 0;
    _started = true;
}

void GameController::runEssentialsCheck() {
    if (!_hero) engine::Log::Error("NO HERO... YOU NEED A HERO");
    if (!_healthHUD) engine::Log::Error("NO HealthHUD detected! Can't show health!");
    if (!_scoreHUD) engine::Log::Error("NO ScoreHUD detected! Can't show score!");
    if (!_EndLevelPane) engine::Log::Error("NO EndLevelPane detected! Can't show scores!");
    if (Type == LevelType::REGULAR && !_stageEnd)
        engine::Log::Error("NO STAGE END SENSOR - ADD ONE AT THE END OF THE STAGE");
    if (!_camera) engine::Log::Error("NO CAMERA CONTROLLER FOUND - THE LEVEL'S STANDARD CAMERA MUST BE USED");
}

// Has two phases. Until the finish it watches the sensor, the camera and the hero leaving the
// screen; once _endingStage is set it only waits for the hero to run out of view, so the
// off-screen kills no longer apply.
void GameController::Update() {
    if (!_started) return;
    HeroController* hero = _hero.get();
    if (!hero) return;
    const engine::Vector3 heroPos = hero->transform().position();
    if (_endingStage) {
        // Viewport x 1 is the right edge, so 1.1 lets the hero get a tenth of the screen width
        // beyond it before it is hidden.
        if (!_stageEnded && gameplay::WorldToViewport(heroPos).x > 1.1f) {
            hero->gameObject().SetActive(false);
            _stageEnded = true;
            EndStage();
        }
        return;
    }
    if (engine::GameObject* sensor = _stageEnd.get()) {
        const float sensorX = sensor->transform().position().x;
        if (heroPos.x > sensorX) {
            hero->lockHero();
            _endingStage = true;
        }
        // The follow rule keeps the camera ahead of the hero, so it normally reaches the sensor
        // first. It is pinned there, and the hero then runs across the standing picture and out on
        // the right.
        if (auto* cam = engine::render::Camera::main(); cam && cam->transform().position().x > sensorX) {
            if (auto* follow = _camera.get()) follow->_followHorizontal = false;
            engine::Vector3 p = cam->transform().position();
            p.x = sensorX;
            cam->transform().SetPosition(p);
        }
    }
    // The active check keeps a hidden hero from being killed, and the second line asks again in
    // case the first kill has already hidden it.
    if (hero->IsBelowCamera() && hero->gameObject().activeInHierarchy()) hero->KillHero();
    if (hero->IsBehindCamera() && hero->gameObject().activeInHierarchy()) hero->KillHero();
}

void GameController::OnEnable() {
    using E = EventManager;
    // Binds a handler to an event and keeps the subscription in _subscriptions, so clearing that
    // list in OnDisable ends them together.
    auto on = [this](Brackenfold::MulticastEvent<>& event, void (GameController::*handler)()) {
        _subscriptions.emplace_back(event, [this, handler] { (this->*handler)(); });
    };
    // Starting from an empty list keeps a handler from being subscribed twice.
    _subscriptions.clear();
    on(E::OnCoinCollected, &GameController::handleCoinCollected);
    on(E::OnPowerUpCollected, &GameController::handlePowerupCollected);
    on(E::OnHealthCollected, &GameController::handleHealthCollected);
    on(E::OnBousItemCollected, &GameController::handleBonusCollected);
    on(E::OnShieldCollected, &GameController::handleShieldCollected);
    on(E::OnMagnetCollected, &GameController::handleMagnetCollected);
    on(E::OnMultiplierFourCollected, &GameController::handleMultiplierFourCollected);
    on(E::OnMultiplierTwoCollected, &GameController::handleMultiplierTwoCollected);
    on(E::OnHazardCollected, &GameController::handleHazardCollected);
    on(E::OnStageComplete, &GameController::handleStageEnd);
    on(E::OnHeroDead, &GameController::handleHeroDead);
}

void GameController::OnDisable() { _subscriptions.clear(); }

// --- handlers ---

void GameController::updateScoreHUD() {
    if (auto* hud = _scoreHUD.get()) hud->updateScore(CoinManager::COINS_COLLECTED);
}

void GameController::_updateHealthHUD() {
    HealthHUD* hud = _healthHUD.get();
    HeroController* hero = _hero.get();
    if (hud && hero) hud->updateHUD(hero->currentHealth);
}

void GameController::handleCoinCollected() {
    gameplay::PlaySound("OrbCollect_3", 0.2f);
    HeroController* hero = _hero.get();
    // A coin is worth the hero's current multiplier, so with a multiplier of 4 it adds 4. Without
    // a hero it counts as 1.
    CoinManager::COINS_COLLECTED += hero ? hero->multiplierValue() : 1;
    updateScoreHUD();
}

void GameController::handlePowerupCollected() {
    if (auto* hero = _hero.get()) hero->startPowerUp();
}

void GameController::handleHealthCollected() {
    gameplay::PlaySound("Health", 1.f);
    // Health changes before the HUD update, which reads currentHealth from the hero.
    if (auto* hero = _hero.get()) hero->AddHealth(1);
    _updateHealthHUD();
}

void GameController::handleBonusCollected() {
    gameplay::PlaySound("RareAmulet_Pickup", 0.2f);
    ++_bonusCollected;
}

void GameController::handleShieldCollected() {
    if (auto* hero = _hero.get()) hero->activateShield();
    gameplay::PlaySound("Shield", 1.f);
}

void GameController::handleMagnetCollected() {
    gameplay::PlaySound("Magnet_v1", 0.5f);
    if (auto* hero = _hero.get()) hero->activateMagnet();
}

void GameController::handleMultiplierFourCollected() {
    gameplay::PlaySound("Multiplier", 1.f);
    if (auto* hero = _hero.get()) hero->activateMultiplier(4);
}

void GameController::handleMultiplierTwoCollected() {
    gameplay::PlaySound("Multiplier", 1.f);
    if (auto* hero = _hero.get()) hero->activateMultiplier(2);
}

void GameController::handleHazardCollected() {
    HeroController* hero = _hero.get();
    // An active shield swallows the hit completely: no damage and no HUD update.
    if (!hero || hero->shieldActive()) return;
    engine::Log::Info("HANDLE HAZARD ACTIVATED");
    hero->TakeDamage(1);
    _updateHealthHUD();
}

// Only sets the flag; Update ends the stage once the hero has left the screen on the right. A
// death in the meantime ends it through restartAtCheckPoint.
void GameController::handleStageEnd() { _endingStage = true; }

void GameController::handleHeroDead() { StartCoroutine(restartAtCheckPoint()); }

// --- respawn ---

engine::Coroutine GameController::restartAtCheckPoint() {
    co_await engine::WaitForSeconds(0.5);
    // Read after the wait, since the hero may have gone during that half second.
    HeroController* hero = _hero.get();
    // A hero that dies after passing the sensor has finished the stage: the run ends there
    // rather than respawning a hero without control behind a camera that has stopped.
    if (Type == LevelType::ENDLESS || _endingStage || !hero) {
        _stageEnded = true;
        EndStage();
        co_return;
    }
    // The place of death decides the checkpoint, so it is read before the hero is reset and moved.
    const engine::Vector3 point =
        _checkpointManager ? _checkpointManager->GetLastCheckpoint(hero->transform().position().x) : engine::Vector3{};
    hero->ResetHero();
    // GetLastCheckpoint answers with the zero vector when nothing was passed, and the tiny
    // threshold tests for that. A checkpoint at (40, 2) puts the hero at (40, 3), one unit above
    // it; the start point is used as it is.
    const bool none = (point - engine::Vector3{}).sqrMagnitude() < 1e-10f;
    hero->transform().SetPosition(none ? _startPoint : point + engine::Vector3{0, 1, 0});
    // Sent after the move, so that listeners find the hero at its new place.
    EventManager::TriggerEvent(GameEvent::HERO_SPAWNED);
    _updateHealthHUD();
    StartCoroutine(resumePlay());
}

engine::Coroutine GameController::resumePlay() {
    // A second pause: together with the one before the respawn, play resumes about a second after
    // the death.
    co_await engine::WaitForSeconds(0.5);
    if (HeroController* hero = _hero.get()) {
        hero->gameObject().SetActive(true);
        hero->ResumePlay();
    }
}

// --- end of the stage ---

void GameController::EndStage() {
    if (_stageProcessed) return;  // the counts go to the level manager once per level
    _stageProcessed = true;
    GameManager* gm = GameManager::instance.get();
    // The counts must arrive before EndLevel has the run saved. Without a level manager they are
    // dropped, but the pane is still shown.
    if (gm && gm->LM) gm->LM->EndStage(CoinManager::COINS_COLLECTED, CoinManager::COINS_REGISTERED, _bonusCollected);
    EndLevel();
}

// Call it through EndStage, whose guard keeps it to one pass; a direct call saves and shows the
// result again.
void GameController::EndLevel() {
    if (Type == LevelType::ENDLESS)
        if (engine::GameObject* villain = engine::GameObject::FindWithTag("Villain")) villain->SetActive(false);
    GameManager* gm = GameManager::instance.get();
    // Both stay at their defaults when there is no level manager, and the record also when saving
    // returns nothing, so the pane can be drawn in each case.
    LevelData record;
    GameLevel level;
    if (gm && gm->LM) {
        gm->EndLevel();
        if (auto saved = gm->LM->SaveLevelData(true)) record = *saved;
        level = gm->LM->gameLevel();
    }
    EndLevelPane* pane = _EndLevelPane.get();
    if (!pane) {
        engine::Log::Error("NO EndLevelPane detected! Can't show scores!");
        return;
    }
    pane->gameObject().SetActive(true);
    pane->renderPane(record, level);
}

// Reaches the same end state as a normal finish without waiting for the hero to run off screen. It
// is refused before Start has finished and once the stage is ending.
void GameController::SkipLevel() {
    if (!_started || _endingStage) return;
    HeroController* hero = _hero.get();
    if (hero) hero->lockHero();
    _endingStage = true;
    if (hero) hero->gameObject().SetActive(false);
    // Set before EndStage so that Update does not take the finish for one still to be handled.
    _stageEnded = true;
    EndStage();
}

void GameController::Register() {
    engine::reflect::EnumNames::Register<LevelType>({{"REGULAR", LevelType::REGULAR}, {"ENDLESS", LevelType::ENDLESS}});
    // Only the two values chosen per level are exposed as fields; the references are found in
    // Start.
    engine::reflect::Type<GameController>("GameController")
        .Base<engine::Behaviour>()
        .Field("Type", &GameController::Type)
        .Field("GameUITemplate", &GameController::GameUITemplate)
        .Method("runEssentialsCheck", &GameController::runEssentialsCheck)
        .Method("EndStage", &GameController::EndStage)
        .Method("EndLevel", &GameController::EndLevel)
        .Method("SkipLevel", &GameController::SkipLevel)
        .Method("restartAtCheckPoint", &GameController::restartAtCheckPoint)
        .Method("resumePlay", &GameController::resumePlay);
}

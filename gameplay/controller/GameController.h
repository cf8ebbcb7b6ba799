#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/MulticastEvent.h"
#include "gameplay/controller/CheckpointManager.h"

class CameraFollow;
class HeroController;
struct GameLevel;
namespace Assets::scripts::ui { class HealthHUD; class ScoreHUD; class EndLevelPane; }

// The referee of one run through a level: finds the hero and the level's parts, watches for
// the stage end and for the hero leaving the screen, turns bus events into effects, respawns
// the hero at the last checkpoint behind it (regular levels) or ends the run at the first
// death (endless levels), and at the end has the level manager score and save the run and
// shows the end-of-level pane. The end of the stage is processed once per level.
class GameController final : public engine::Behaviour {
public:
    enum class LevelType { REGULAR = 0, ENDLESS = 1 };

    engine::Ref<HeroController> _hero;
    engine::Ref<CameraFollow> _camera;
    engine::Ref<Assets::scripts::ui::HealthHUD> _healthHUD;
    engine::Ref<Assets::scripts::ui::ScoreHUD> _scoreHUD;
    engine::Ref<Assets::scripts::ui::EndLevelPane> _EndLevelPane;
    engine::Vector3 _startPoint;
    std::unique_ptr<CheckpointManager> _checkpointManager;
    int _bonusCollected = 0;
    engine::Ref<engine::GameObject> _stageEnd;
    bool _endingStage = false;
    bool _stageEnded = false;
    bool _started = false;
    std::string LevelTrackingString;
    LevelType Type = LevelType::REGULAR;
    std::shared_ptr<engine::assets::Prefab> GameUITemplate;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    void runEssentialsCheck();
    void EndStage();
    void EndLevel();
    void SkipLevel();
    void _updateHealthHUD();
    engine::Coroutine restartAtCheckPoint();
    engine::Coroutine resumePlay();

    void handleCoinCollected();
    void handlePowerupCollected();
    void handleHealthCollected();
    void handleBonusCollected();
    void handleShieldCollected();
    void handleMagnetCollected();
    void handleMultiplierFourCollected();
    void handleMultiplierTwoCollected();
    void handleHazardCollected();
    void handleStageEnd();
    void handleHeroDead();

    static void Register();

private:
    // The run's level: the level manager's, or none when the scene is not a catalogue level.
    const GameLevel* runLevel() const;
    void ensureLevelManager();
    void updateScoreHUD();

    std::vector<Brackenfold::MulticastEvent<>::Scoped> _subscriptions;
    bool _stageProcessed = false;
};

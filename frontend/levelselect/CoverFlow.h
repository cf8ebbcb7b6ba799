#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frontend/levelselect/Cover.h"
#include "gameplay/progress/LevelDataCollection.h"

class CommonButton;

// A level select of its own kind: every regular level of the selected hero as a cover in one
// world-space row, then the hero's bonus cover. The row is dragged sideways with inertia; the
// cover nearest the centre is active; covers further out are drawn smaller and further back.
class CoverFlow final : public engine::Behaviour {
public:
    std::vector<engine::Ref<Cover>> levelCovers;
    engine::Ref<engine::GameObject> SettingsPane;
    engine::Ref<CommonButton> SettingsButton;
    engine::Ref<engine::GameObject> bonusInfoPanel;
    float centerArea = 34;
    float coverWidth = 6;
    float offsetZ = 0.5f;
    float currentX = 0;
    float maxLength = 0;
    int activeCover = 0;
    float directionSpeed = 0;
    bool startTouchTimer = false;
    bool touchTimerRunning = false;
    bool selectDisabled = true;
    engine::Vector2 _touchStart;
    bool UnlockAllLevels = false;
    std::shared_ptr<engine::assets::Prefab> coverTemplate, coverBonusTemplate;
    LevelDataCollection* _levelDataCollection = nullptr;
    std::vector<GameLevel> _characterLevels;
    bool _characterLevelsCompleted = false;
    bool _characterAmuletsCollected = false;
    bool _hasUnlockedBonus = false;
    std::string storedScreen;
    // Scene values that nothing reads.
    std::vector<engine::Ref<Cover>> covers;
    bool AllowChapterTwo = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void handleLevelSelected(Cover* cover);
    void CloseBonusInfo();
    // The first cover whose level has that ID, else null.
    Cover* getLevelCover(const GameLevel& level) const;
    void jumpToLevelCover(Cover* cover);
    float CalcPosZ(float offsetx) const;
    float CalcPosX(float offsetx) const;
    void UpdateAnimation(float pos) { currentX = pos; }
    void UpdatelevelCoverstate();

private:
    void SetUpCovers();
    void SetInitialPosition();
    void SetAllSelectable(bool selectable);
    // Loads the pictures of the covers in view (and the next slot on each side) once each.
    void ShowCoversInView();
    int IndexOf(const Cover* cover) const;
    engine::Coroutine TouchTimer();

    float _lastTouchChange = 0;
    bool _picturesLive = false;
    std::vector<Brackenfold::SubscriptionId> _selectedListeners;
};

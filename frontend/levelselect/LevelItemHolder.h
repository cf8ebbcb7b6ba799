#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/progress/GameLevel.h"
#include "gameplay/progress/LevelDataCollection.h"

class CardBonus;

// The level select's card grid: two rows of the chapter's regular cards, a bonus card under
// them in the two chapters that have one, slides on a chapter change, a pulse on the next
// level to play, and the start of the bonus card's unlock.
class LevelItemHolder final : public engine::Behaviour {
public:
    static constexpr float ITEM_SIZE_X = 250;
    static constexpr float ITEM_SIZE_Y = 350;

    engine::Ref<engine::Transform> content;
    std::shared_ptr<engine::assets::Prefab> CardNormalTemplate;
    std::shared_ptr<engine::assets::Prefab> CardBonusTemplate;
    std::vector<engine::Ref<engine::Transform>> cards;
    int chapter = 0;
    std::vector<GameLevel> allGameLevels;
    std::vector<GameLevel> levels;
    LevelDataCollection* levelDataCollection = nullptr;
    bool characterLevelsCompleted = false;
    bool characterAmuletsCollected = false;
    bool hasUnlockedBonus = false;
    bool switchingChapters = true;
    int switchDirection = 1;
    float screenWidth = 1920;

    void Init(int chapter, std::span<const GameLevel> gameLevels, LevelDataCollection& collection);
    void SetupLevelList(int chapter);
    void RemoveLevelList();
    bool ChangeChapter(int newChapter, int direction);
    void ShowNextLevelToPlay();
    void ShowBonusUnlockAnimation();
    void ShowBonusCTAPanel();
    // Index of the first card whose level has that ID, else -1.
    int GetCardIndex(const GameLevel& level) const;
    std::shared_ptr<LevelData> GetLevelData(const std::string& id) const;
    void OnDestroy() override;

private:
    engine::GameObject* MakeCard(const std::shared_ptr<engine::assets::Prefab>& prefab, const char* what);
    CardBonus* BonusCard() const;
    void SlideIn();
};

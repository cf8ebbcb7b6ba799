#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/MulticastEvent.h"
#include "frontend/levelselect/LevelItemHolder.h"

// The level select screen with the card grid: chapter paging with wrap-around, the
// background per chapter and hero, the localised chapter title, the screen name, the bonus
// info panel, and a blocker while the "more apps" page is open.
namespace Orvex::CrossPromotion { class CrossPromotionalToolManager; }

class LevelSelectController final : public engine::Behaviour {
public:
    int maxChapters = 4;
    int chapter = 0;
    engine::Ref<LevelItemHolder> itemHolder;
    engine::Ref<engine::ui::Text> chapterText;
    engine::Ref<engine::ui::Image> background;
    // Each by hero: SWIFTAIL 0, GRAPPO 1, SKYWYN 2. Chapters 0 and 1 share the first list.
    std::vector<std::shared_ptr<engine::render::Sprite>> backgroundsChapter2, backgroundsChapter3, backgroundsChapter4;
    engine::Ref<engine::GameObject> bonusInfoPanel;
    engine::Ref<engine::GameObject> blockade;
    LevelDataCollection* levelDataCollection = nullptr;
    std::string storedScreen;

    void Start() override;
    void OnDestroy() override;
    void ChangeChapter(int direction);
    void ShowBonusCTAPanel();
    void CloseBonusInfo();
    void SetChapterTitleText();
    void SetBackground(GameCharacter hero);
    void PromoToolOpened();
    void PromoToolClosed();

private:
    Brackenfold::SubscriptionId _languageListener = 0, _toolOpened = 0, _toolClosed = 0;
    engine::Ref<Orvex::CrossPromotion::CrossPromotionalToolManager> _tool;
};

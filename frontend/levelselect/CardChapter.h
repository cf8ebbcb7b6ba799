/*
 * Ties a chapter number to the button and images of one card, whose active state switches the
 * button's interactability and picks the frame colour.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/levelselect/Card.h"

// A card that opens another chapter's level list.
class CardChapter final : public Card {
public:
    int chapterNr = 0;
    engine::Color colFrameNormal, colGlowNormal, colFrameSelected, colGlowSelected;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> cardFrame, btnGlow, btnFrame;

    void SetActive(bool state) override;
    void OnClickMe();
    void OnDestroy() override;
};

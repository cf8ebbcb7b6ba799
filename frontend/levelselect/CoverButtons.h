#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventHandlers.h"

namespace Assets::scripts::ui {

// A cover's start button: a world-space sprite with a 2D box collider. A press pops it; a
// release over it sends "CoverLoadLevel" up the hierarchy. Presses are ignored while an
// overlay or the settings pane is open.
class LevelSelectButton final : public engine::Behaviour,
                                public engine::ui::IPointerDownHandler,
                                public engine::ui::IPointerUpHandler,
                                public engine::ui::IPointerExitHandler {
public:
    bool tweening = false;
    std::shared_ptr<engine::render::Sprite> buttonActive;
    std::shared_ptr<engine::render::Sprite> origSprite;
    engine::Ref<engine::render::SpriteRenderer> targetSprite;
    engine::Ref<engine::GameObject> SettingsPane;

    void Start() override;
    void OnPointerDown(engine::ui::PointerEventData&) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnPointerExit(engine::ui::PointerEventData&) override;
};

// The tap area of a locked cover: a release over it sends "CoverHandleSelectLockedLevel" up
// the hierarchy unless an overlay is open.
class LevelLockedButton final : public engine::Behaviour,
                                public engine::ui::IPointerDownHandler,
                                public engine::ui::IPointerUpHandler {
public:
    bool tweening = false;
    std::shared_ptr<engine::render::Sprite> buttonActive;
    engine::Ref<engine::GameObject> SettingsPane;

    void OnPointerDown(engine::ui::PointerEventData&) override {}
    void OnPointerUp(engine::ui::PointerEventData& data) override;
};

} // namespace Assets::scripts::ui

// Whether a pointer's release lands on `self` or one of its children.
bool ReleasedOver(const engine::Component& self, const engine::ui::PointerEventData& data);

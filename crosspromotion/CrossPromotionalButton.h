#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "framework/MulticastEvent.h"

namespace engine::render { class Sprite; }
namespace engine::ui { class Button; class CanvasGroup; class Image; class Text; }

namespace Orvex::CrossPromotion {

// The "more apps" button: shows the tool's label and promoted icon (child "PromotedIcon"),
// opens the page on a click and shows the loading overlay until the page is up; takes clicks
// again once the page has closed.
class CrossPromotionalButton final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::CanvasGroup> LoadingItem;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A fade cut short by the button's panel closing ends at once, so no overlay stays up.
    void OnDisable() override;

    void OnPromotedIconDownloaded(std::shared_ptr<engine::render::Sprite> texture);
    void HandleButtonClicked();
    void HandleWebviewOpened();
    void HandleOnComplete();
    engine::Coroutine FadeLoadingOverlay(float targetAlpha, float time, std::function<void()> callback);

private:
    void StartFade(float targetAlpha, float time, bool hideAfter);
    void FinishFade();

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Text> _text;
    engine::Ref<engine::ui::Image> _promotedIcon;
    int _clickListener = 0;
    Brackenfold::MulticastEvent<>::Scoped _closedListener;
    engine::CoroutineId _fade = 0;
    bool _fading = false, _fadeHides = false;
    float _fadeTarget = 0;
};

} // namespace Orvex::CrossPromotion

/*
 * Runs the button from click to page close. A click locks the button, fades the loading overlay in
 * and asks the tool to open its page; the opened callback fades the overlay out, and the tool's
 * closed event unlocks the button. All fades go through StartFade and end in FinishFade, which
 * share the target and hide flag kept in the fields, so a fade can be cut short and still land on
 * its end state.
 */
#include "crosspromotion/CrossPromotionalButton.h"

#include <algorithm>

#include "crosspromotion/CrossPromotionalToolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Orvex::CrossPromotion {

void CrossPromotionalButton::Awake() {
    _button = GetComponent<engine::ui::Button>();
    if (_button) _clickListener = _button->onClick.AddListener([this] { HandleButtonClicked(); });
    else engine::Log::Error("The more-apps button " + name() + " has no button");
    _text = GetComponentInChildren<engine::ui::Text>(true);
    if (engine::Transform* icon = transform().Find("PromotedIcon")) _promotedIcon = icon->gameObject().GetComponent<engine::ui::Image>();
    if (LoadingItem) {
        LoadingItem->alpha = 0;
        LoadingItem->gameObject().SetActive(false);
    }
}

void CrossPromotionalButton::Start() {
    CrossPromotionalToolManager* tool = CrossPromotionalToolManager::Instance();
    if (!tool) return;
    // The icon may arrive after this button is gone, so the callback holds a Ref and tests it
    // rather than capturing this.
    engine::Ref<CrossPromotionalButton> self(this);
    tool->GetPromotedIcon([self](std::shared_ptr<engine::render::Sprite> icon) {
        if (self) self->OnPromotedIconDownloaded(std::move(icon));
    });
    if (_text) _text->text = tool->GetMoreAppsText();
}

void CrossPromotionalButton::OnDestroy() {
    _closedListener.Reset();
    if (_promotedIcon) _promotedIcon->sprite.reset();
    // The click listener captures this, so it must not outlive the component; an id of 0 means
    // none was added.
    if (_button && _clickListener) _button->onClick.RemoveListener(_clickListener);
    _clickListener = 0;
}

void CrossPromotionalButton::OnPromotedIconDownloaded(std::shared_ptr<engine::render::Sprite> texture) {
    if (_promotedIcon) _promotedIcon->sprite = std::move(texture);
}

void CrossPromotionalButton::HandleButtonClicked() {
    CrossPromotionalToolManager* tool = CrossPromotionalToolManager::Instance();
    if (!tool) return;
    if (_button) _button->set_interactable(false);
    if (LoadingItem) LoadingItem->gameObject().SetActive(true);
    StartFade(1, 0.3f, false);
    // Subscribed before the page is opened, so a close is not missed, and kept until OnDestroy, so
    // later clicks do not add a second listener.
    if (!_closedListener.Active())
        _closedListener = Brackenfold::MulticastEvent<>::Scoped(tool->PromoToolClosed, [this] { HandleOnComplete(); });
    engine::Ref<CrossPromotionalButton> self(this);
    tool->OpenWebview([self] {
        if (self) self->HandleWebviewOpened();
    });
}

void CrossPromotionalButton::HandleWebviewOpened() { StartFade(0, 0.5f, true); }

void CrossPromotionalButton::HandleOnComplete() {
    if (_button) _button->set_interactable(true);
    StartFade(0, 0.3f, true);
}

void CrossPromotionalButton::StartFade(float targetAlpha, float time, bool hideAfter) {
    if (!LoadingItem) return;
    // A fade still running would keep writing alpha and then call FinishFade with the new target,
    // ending the new fade early.
    if (_fade) StopCoroutine(_fade);
    _fade = 0;
    _fading = true;
    _fadeTarget = targetAlpha;
    _fadeHides = hideAfter;
    // a button whose panel is closed runs no routines: the fade ends where it would have
    if (!isActiveAndEnabled()) return FinishFade();
    _fade = StartCoroutine(FadeLoadingOverlay(targetAlpha, time, [this] { FinishFade(); }));
}

void CrossPromotionalButton::FinishFade() {
    _fading = false;
    _fade = 0;
    // Setting the alpha here makes the result the same whether the fade ran out or was
    // interrupted.
    if (engine::ui::CanvasGroup* overlay = LoadingItem.get()) {
        overlay->alpha = _fadeTarget;
        if (_fadeHides) overlay->gameObject().SetActive(false);
    }
}

void CrossPromotionalButton::OnDisable() {
    if (_fading) FinishFade();
}

engine::Coroutine CrossPromotionalButton::FadeLoadingOverlay(float targetAlpha, float time, std::function<void()> callback) {
    const float start = LoadingItem ? LoadingItem->alpha : targetAlpha;
    float left = time;
    while (true) {
        if (left <= 0) {
            if (LoadingItem) LoadingItem->alpha = targetAlpha;
            if (callback) callback();
            co_return;
        }
        left -= engine::Time::deltaTime();
        // f is the share of time left. Fading from 0 to 1 over 0.3 s, after a 0.1 s frame left is
        // 0.2, f is 0.67 and alpha is 0.33. The clamp stops a long frame from overshooting, and
        // the callback runs on the following resume.
        const float f = time > 0 ? std::clamp(left / time, 0.f, 1.f) : 0.f;
        if (LoadingItem) LoadingItem->alpha = targetAlpha + (start - targetAlpha) * f;
        co_await engine::NextFrame();
    }
}

} // namespace Orvex::CrossPromotion

#include "monetisation/MonetisationGenericPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Orvex::MonetisationManager {
using engine::Log;

namespace {
constexpr float kShownScale = 1.f;
constexpr float kEntryScale = 1.2f;
constexpr float kExitScale = 0.8f;
constexpr float kShowSeconds = 0.3f;
constexpr float kHideSeconds = 0.1f;
} // namespace

void MonetisationGenericPopup::Awake() {
    FindParts();
    SetPanelScale(kEntryScale);
    _panelGroupAlpha = 0.f;
    _overlayAlpha = 0.f;
    if (engine::GameObject* panel = _panel.get()) panel->SetActive(false);
}

void MonetisationGenericPopup::FindParts() {
    if (_partsFound) return;
    _partsFound = true;
    engine::Transform* overlay = transform().Find("Overlay");
    engine::Transform* panel = transform().Find("Panel");
    if (!overlay || !panel)
        Log::Error("[MM] The message panel '" + gameObject().name() + "' lacks its " +
                   (overlay ? "\"Panel\"" : "\"Overlay\"") + " part; it shows without it");
    _overlay = overlay ? &overlay->gameObject() : nullptr;
    _panel = panel ? &panel->gameObject() : nullptr;
    if (panel && (!panel->Find("TextPanelBold") || !panel->Find("TextPanel")))
        Log::Warning("[MM] The message panel's \"Panel\" lacks \"TextPanelBold\" or \"TextPanel\"");
}

float MonetisationGenericPopup::PanelScale() const {
    const engine::GameObject* panel = _panel.get();
    return panel ? panel->transform().localScale().x : 0.f;
}

bool MonetisationGenericPopup::PanelActive() const {
    const engine::GameObject* panel = _panel.get();
    return panel && panel->activeSelf();
}

void MonetisationGenericPopup::SetPanelScale(float scale) {
    if (engine::GameObject* panel = _panel.get()) panel->transform().SetLocalScale({scale, scale, scale});
}

void MonetisationGenericPopup::Show(std::function<void()> closedCallback) {
    FindParts();
    _closedCallback = std::move(closedCallback);
    SetPanelScale(kEntryScale);
    _panelGroupAlpha = 0.f;
    _overlayAlpha = 0.f;
    _buttonsEnabled = false;
    if (engine::GameObject* panel = _panel.get()) panel->SetActive(true);
    Animate(1.f, kShownScale, kShowSeconds, [this] {
        if (engine::GameObject* panel = _panel.get()) panel->SetActive(true);
        _buttonsEnabled = true;
    });
}

void MonetisationGenericPopup::Close() {
    if (_buttonsEnabled) Hide();
}

void MonetisationGenericPopup::Hide() {
    _buttonsEnabled = false;
    Animate(0.f, kExitScale, kHideSeconds, [this] {
        _closed = true;
        auto callback = std::exchange(_closedCallback, nullptr);
        if (callback) callback();
        engine::GameObject::Destroy(&gameObject());
    });
}

void MonetisationGenericPopup::Animate(float targetAlpha, float targetScale, float seconds,
                                       std::function<void()> done) {
    using engine::tween::Ease;
    using engine::tween::Tweens;
    Tweens::Kill(this);
    engine::Ref<MonetisationGenericPopup> self(this);
    const auto fade = [&](float MonetisationGenericPopup::*alpha) {
        return Tweens::To([self, alpha] { return self ? (*self).*alpha : 0.f; },
                          [self, alpha](float value) { if (self) (*self).*alpha = value; }, targetAlpha, seconds)
            ->SetEase(Ease::InOutQuad)
            ->SetTarget(this);
    };
    fade(&MonetisationGenericPopup::_panelGroupAlpha);
    engine::tween::TweenPtr last = fade(&MonetisationGenericPopup::_overlayAlpha);
    if (engine::GameObject* panel = _panel.get()) {
        Tweens::Kill(&panel->transform());
        last = engine::tween::DOScale(panel->transform(), targetScale, seconds)->SetEase(Ease::InOutQuad);
    }
    last->OnComplete([self, done = std::move(done)] {
        if (self && done) done();
    });
}

engine::Coroutine MonetisationGenericPopup::AnimateTo(float targetAlpha, float targetScale, float time,
                                                      std::function<void()> completeCallback) {
    const float startAlpha = _panelGroupAlpha;
    const float startScale = PanelScale();
    const float total = time;
    float remaining = time;
    for (;;) {
        if (remaining <= 0.f) {
            if (completeCallback) completeCallback();
            co_return;
        }
        remaining -= engine::Time::deltaTime();
        const float e = std::clamp(QuadEaseInOut(remaining, 0.f, 1.f, total), 0.f, 1.f);
        _panelGroupAlpha = targetAlpha + e * (startAlpha - targetAlpha);
        _overlayAlpha = _panelGroupAlpha;
        SetPanelScale(targetScale + e * (startScale - targetScale));
        co_await engine::NextFrame();
    }
}

float MonetisationGenericPopup::QuadEaseInOut(float t, float b, float c, float d) {
    t /= d / 2.f;
    if (t < 1.f) return c / 2.f * t * t + b;
    return -c / 2.f * ((t - 1.f) * (t - 3.f) - 1.f) + b;
}

} // namespace Orvex::MonetisationManager

/*
 * Drives a message panel from lookup of its parts to its own destruction. Callers set the texts
 * and call Show, which fades and scales the panel in and then enables the close button; Close
 * leads to Hide, which animates out, calls the closed callback and destroys the object. Both
 * directions go through Animate, which replaces whatever animation is running. Parts are held as
 * Refs and tested at each use, so the accessors return neutral values when a part is gone.
 */
#include "monetisation/MonetisationGenericPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Orvex::MonetisationManager {
using engine::Log;

namespace {
constexpr float kShownScale = 1.f;
// The panel shrinks into place from 1.2 to 1 and goes on shrinking to 0.8 as it leaves.
constexpr float kEntryScale = 1.2f;
constexpr float kExitScale = 0.8f;
constexpr float kShowSeconds = 0.3f;
constexpr float kHideSeconds = 0.1f;

// Looks the name up under the given object and creates an empty child when it is absent, so the
// result is a usable object in both cases. `panel` serves the log line alone.
engine::GameObject& Part(engine::GameObject& under, const std::string& name, const std::string& panel) {
    if (engine::Transform* found = under.transform().Find(name)) return found->gameObject();
    Log::Warning("[MM] The message panel '" + panel + "' has no \"" + name + "\"; an empty one is made");
    return *engine::GameObject::Create(name, &under);
}

template <class T>
T& Ensure(engine::GameObject& go) {
    if (T* found = go.GetComponent<T>()) return *found;
    return *go.AddComponent<T>();
}
} // namespace

void MonetisationGenericPopup::Awake() {
    FindParts();
    SetPanelScale(kEntryScale);
    SetAlphas(0.f);
    if (engine::GameObject* panel = _panel.get()) panel->SetActive(false);
}

void MonetisationGenericPopup::FindParts() {
    // The setters and Show call this too, so they work whether or not Awake has run. The flag
    // keeps the lookup, and the warnings for absent parts, to a single pass.
    if (_partsFound) return;
    _partsFound = true;
    const std::string& name = gameObject().name();
    _overlay = &Ensure<engine::ui::CanvasGroup>(Part(gameObject(), "Overlay", name));
    engine::GameObject& panel = Part(gameObject(), "Panel", name);
    _panel = &panel;
    _panelGroup = &Ensure<engine::ui::CanvasGroup>(panel);
    _headingText = &Ensure<engine::ui::Text>(Part(panel, "TextPanelBold", name));
    _panelText = &Ensure<engine::ui::Text>(Part(panel, "TextPanel", name));
}

void MonetisationGenericPopup::SetHeadingText(const std::string& text) {
    FindParts();
    if (engine::ui::Text* heading = _headingText.get()) heading->text = text;
}

void MonetisationGenericPopup::SetText(const std::string& text) {
    FindParts();
    if (engine::ui::Text* body = _panelText.get()) body->text = text;
}

std::string MonetisationGenericPopup::HeadingText() const {
    const engine::ui::Text* heading = _headingText.get();
    return heading ? heading->text : std::string();
}

std::string MonetisationGenericPopup::BodyText() const {
    const engine::ui::Text* body = _panelText.get();
    return body ? body->text : std::string();
}

float MonetisationGenericPopup::PanelAlpha() const {
    const engine::ui::CanvasGroup* group = _panelGroup.get();
    return group ? group->alpha : 0.f;
}

float MonetisationGenericPopup::OverlayAlpha() const {
    const engine::ui::CanvasGroup* group = _overlay.get();
    return group ? group->alpha : 0.f;
}

void MonetisationGenericPopup::SetAlphas(float alpha) {
    if (engine::ui::CanvasGroup* group = _panelGroup.get()) group->alpha = alpha;
    if (engine::ui::CanvasGroup* group = _overlay.get()) group->alpha = alpha;
}

float MonetisationGenericPopup::PanelScale() const {
    const engine::GameObject* panel = _panel.get();
    // One axis is enough, since SetPanelScale gives the three axes the same value.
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
    // Puts the panel back to its entry state, so the animation starts from 1.2 and transparent
    // whatever was displayed before.
    SetPanelScale(kEntryScale);
    SetAlphas(0.f);
    // Close does nothing until the animation has ended, so a tap during the fade in cannot dismiss
    // the panel.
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
    // Disabled at once, so that a second tap on the close button during the fade out does not
    // start the animation again.
    _buttonsEnabled = false;
    Animate(0.f, kExitScale, kHideSeconds, [this] {
        // Set before the callback, so code called from there already sees Closed() as true. The
        // object is destroyed after the callback, which can therefore still use the panel.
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
    // Ends the fades of an earlier Animate, which carry this object as their target; otherwise two
    // tweens would pull the same alphas towards different values. The scale tween is tied to the
    // panel's transform, so it is killed separately below.
    Tweens::Kill(this);
    const auto fade = [&](const engine::Ref<engine::ui::CanvasGroup>& group) {
        return Tweens::To([group] { return group ? group->alpha : 0.f; },
                          [group](float value) { if (group) group->alpha = value; }, targetAlpha, seconds)
            ->SetEase(Ease::InOutQuad)
            ->SetTarget(this);
    };
    fade(_panelGroup);
    // Completion hangs on one tween. That is the overlay's fade when the panel is gone, and the
    // scale tween otherwise; they run for the same time.
    engine::tween::TweenPtr last = fade(_overlay);
    if (engine::GameObject* panel = _panel.get()) {
        Tweens::Kill(&panel->transform());
        last = engine::tween::DOScale(panel->transform(), targetScale, seconds)->SetEase(Ease::InOutQuad);
    }
    engine::Ref<MonetisationGenericPopup> self(this);
    // `done` holds a bare `this` from Show or Hide, so the Ref is tested first and `done` is
    // skipped once the popup no longer exists.
    last->OnComplete([self, done = std::move(done)] {
        if (self && done) done();
    });
}

engine::Coroutine MonetisationGenericPopup::AnimateTo(float targetAlpha, float targetScale, float time,
                                                      std::function<void()> completeCallback) {
    const float startAlpha = PanelAlpha();
    const float startScale = PanelScale();
    const float total = time;
    float remaining = time;
    for (;;) {
        // A time of 0 or less ends here at once, so QuadEaseInOut is not called with a zero
        // duration.
        if (remaining <= 0.f) {
            if (completeCallback) completeCallback();
            co_return;
        }
        remaining -= engine::Time::deltaTime();
        // The ease is fed the time left, so e falls from 1 towards 0 and weighs the start value.
        // Fading from 0 to 1 over 0.3 seconds with 0.15 left, e is 0.5 and the alpha is 1 + 0.5 *
        // (0 - 1) = 0.5.
        const float e = std::clamp(QuadEaseInOut(remaining, 0.f, 1.f, total), 0.f, 1.f);
        SetAlphas(targetAlpha + e * (startAlpha - targetAlpha));
        SetPanelScale(targetScale + e * (startScale - targetScale));
        co_await engine::NextFrame();
    }
}

// Eases from b by the amount c over the duration d, which must not be 0. Scaling t to half
// durations picks the branch: below 1 the curve speeds up, from 1 on it slows down. With b 0, c 1
// and d 1, t 0.25 gives 0.125 and t 0.75 gives 0.875.
float MonetisationGenericPopup::QuadEaseInOut(float t, float b, float c, float d) {
    t /= d / 2.f;
    if (t < 1.f) return c / 2.f * t * t + b;
    return -c / 2.f * ((t - 1.f) * (t - 3.f) - 1.f) + b;
}

} // namespace Orvex::MonetisationManager

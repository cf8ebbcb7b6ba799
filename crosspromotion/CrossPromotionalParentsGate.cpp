/*
 * Runs the birth-year panel from its first fade to its own removal. Awake finds the parts and sets
 * the starting look; Start fades the panel in and attaches the listeners only when the fade is
 * done. A close press or a typed whole number is reported to the tool manager, which calls back
 * into Close; without a manager the panel closes itself. Close is one-way: it detaches the
 * listeners, fades out and destroys the game object.
 */
#include "crosspromotion/CrossPromotionalParentsGate.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <optional>

#include "crosspromotion/CrossPromotionalToolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Orvex::CrossPromotion {
namespace {

using engine::Log;

// A missing part is logged and comes back null. The methods below test each part for null, so an
// incomplete template still gives a working, reduced panel.
template <class T>
T* PartAt(const engine::Component& root, const char* path) {
    engine::Transform* t = root.transform().Find(path);
    T* part = t ? t->gameObject().GetComponent<T>() : nullptr;
    if (!part) Log::Error(std::string("Parents' gate part missing: ") + path + " on " + root.name());
    return part;
}

// A whole number, allowing spaces around it; nullopt otherwise.
std::optional<int> WholeNumber(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars takes a minus sign but no plus, so a leading plus is skipped by hand.
    if (*begin == '+') ++begin;
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Parsing must reach the last non-space character: "19a0" stops at the "a" and is refused, as
    // is a number too large for int.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace

void CrossPromotionalParentsGate::Awake() {
    _canvasGroup = PartAt<engine::ui::CanvasGroup>(*this, "Canvas");
    _panel = PartAt<engine::ui::RectTransform>(*this, "Canvas/Panel");
    _bodyText = PartAt<engine::ui::Text>(*this, "Canvas/Panel/BodyText");
    _closeButton = PartAt<engine::ui::Button>(*this, "Canvas/Panel/CloseButton");
    _yearInputField = PartAt<engine::ui::InputField>(*this, "Canvas/Panel/InputField");
    _overlayButton = PartAt<engine::ui::Button>(*this, "Canvas/Overlay");
    // AnimateIn starts from the values it finds on the parts, so these two lines make the opening
    // run from alpha 0 to 1 and from scale 1.1 to 1.
    if (_canvasGroup) _canvasGroup->alpha = 0;
    if (_panel) _panel->transform().SetLocalScale({1.1f, 1.1f, 1.1f});
}

void CrossPromotionalParentsGate::Start() {
    engine::Ref<CrossPromotionalParentsGate> self(this);
    _animation = StartCoroutine(AnimateIn(1, 1, 0.2f, [self] {
        if (self && !self->_closing) self->EnableInputs();
    }));
}

void CrossPromotionalParentsGate::EnableInputs() {
    // Attaching twice would overwrite the stored ids, and the first listeners could then no longer
    // be removed.
    if (InputsEnabled()) return;
    if (_closeButton) _closeListener = _closeButton->onClick.AddListener([this] { HandleClosePressed(); });
    if (_overlayButton) _overlayListener = _overlayButton->onClick.AddListener([this] { HandleClosePressed(); });
    if (_yearInputField)
        _inputListener = _yearInputField->onEndEdit.AddListener([this](std::string text) { HandleTextInputCompleted(text); });
    // Without a close button the flag above still marks the inputs as on.
    if (_closeListener == 0) _closeListener = -1;
}

void CrossPromotionalParentsGate::DisableInputs() {
    // Only positive ids belong to real listeners; -1 is the marker EnableInputs sets when there is
    // no close button, and it must not reach RemoveListener.
    if (_closeButton && _closeListener > 0) _closeButton->onClick.RemoveListener(_closeListener);
    if (_overlayButton && _overlayListener > 0) _overlayButton->onClick.RemoveListener(_overlayListener);
    if (_yearInputField && _inputListener > 0) _yearInputField->onEndEdit.RemoveListener(_inputListener);
    _closeListener = _overlayListener = _inputListener = 0;
}

void CrossPromotionalParentsGate::HandleClosePressed() {
    if (auto* tool = CrossPromotionalToolManager::Instance()) tool->CloseParentsGate(true);
    else Close();
}

bool CrossPromotionalParentsGate::YearPasses(int year, int currentYear) {
    // In 2024 the years 1874 to 2006 pass, while 2007 (a difference of 17) and 2030 (-6) fail. The
    // lower bound is tested first, so a hugely negative year is refused before the subtraction
    // could overflow.
    return year >= currentYear - MAX_AGE_OF_CONSENT && currentYear - year >= AGE_OF_CONSENT;
}

int CrossPromotionalParentsGate::CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

void CrossPromotionalParentsGate::HandleTextInputCompleted(std::string input) {
    const std::optional<int> year = WholeNumber(input);
    // Text that is no whole number leaves the gate open, so the user can type again.
    if (!year) return;
    CrossPromotionalToolManager* tool = CrossPromotionalToolManager::Instance();
    if (!tool) {
        Close();
        return;
    }
    if (YearPasses(*year, CurrentYear())) tool->CompletedParentsGate();
    else tool->CloseParentsGate(true);
}

void CrossPromotionalParentsGate::Close() {
    if (_closing) return;
    _closing = true;
    DisableInputs();
    // Stopping the opening fade keeps two animations from writing the same alpha and scale, and
    // drops the callback that would attach the listeners again.
    if (_animation) StopCoroutine(_animation);
    engine::Ref<CrossPromotionalParentsGate> self(this);
    _animation = StartCoroutine(AnimateIn(0, 0.9f, 0.1f, [self] {
        if (self) self->DestroySelf();
    }));
}

void CrossPromotionalParentsGate::DestroySelf() { engine::GameObject::Destroy(&gameObject()); }

void CrossPromotionalParentsGate::SetText(const std::string& text) {
    if (_bodyText) _bodyText->text = text;
}

std::string CrossPromotionalParentsGate::BodyText() const { return _bodyText ? _bodyText->text : std::string(); }
float CrossPromotionalParentsGate::Alpha() const { return _canvasGroup ? _canvasGroup->alpha : 0.f; }
float CrossPromotionalParentsGate::PanelScale() const { return _panel ? _panel->transform().localScale().x : 0.f; }

// The fraction f falls from 1 to 0 as time runs out. Halfway through the opening f is 0.5, giving
// alpha 1 + (0 - 1) * 0.5 = 0.5 and scale 1 + 0.1 * 0.5 = 1.05. The end test stands before the
// step, so the callback runs one frame after the final values were set.
engine::Coroutine CrossPromotionalParentsGate::AnimateIn(float targetAlpha, float targetScale, float time,
                                                         std::function<void()> callback) {
    const float startAlpha = Alpha();
    const float startScale = _panel ? PanelScale() : targetScale;
    float left = time;
    while (true) {
        if (left <= 0) {
            if (callback) callback();
            co_return;
        }
        left -= engine::Time::deltaTime();
        // The last frame can push the remaining time below zero; the clamp makes the animation
        // land exactly on its target.
        const float f = time > 0 ? std::clamp(left / time, 0.f, 1.f) : 0.f;
        if (_canvasGroup) _canvasGroup->alpha = targetAlpha + (startAlpha - targetAlpha) * f;
        const float scale = targetScale + (startScale - targetScale) * f;
        if (_panel) _panel->transform().SetLocalScale({scale, scale, scale});
        co_await engine::NextFrame();
    }
}

} // namespace Orvex::CrossPromotion

#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine::ui { class Button; class CanvasGroup; class InputField; class RectTransform; class Text; }

namespace Orvex::CrossPromotion {

// The birth-year gate in front of the promotion page's outside links, at the root of the
// template "CrossPromotionalTool/ParentsGate": "Canvas" (canvas group), "Canvas/Panel" (scaled),
// "Canvas/Panel/BodyText", "Canvas/Panel/CloseButton", "Canvas/Panel/InputField" and
// "Canvas/Overlay". Answers go to the tool manager; the panel closes when told to.
class CrossPromotionalParentsGate final : public engine::Behaviour {
public:
    static constexpr int AGE_OF_CONSENT = 18;
    static constexpr int MAX_AGE_OF_CONSENT = 150;

    void Awake() override;
    void Start() override;

    void EnableInputs();
    void HandleClosePressed();
    void HandleTextInputCompleted(std::string input);
    void Close();
    void SetText(const std::string& text);
    engine::Coroutine AnimateIn(float targetAlpha, float targetScale, float time, std::function<void()> callback);
    void DestroySelf();

    // Whether `year` passes in `currentYear`: from currentYear - 150 to currentYear - 18.
    static bool YearPasses(int year, int currentYear);
    // The current year of the device's local clock.
    static int CurrentYear();

    bool InputsEnabled() const { return _closeListener != 0; }
    bool Closing() const { return _closing; }
    std::string BodyText() const;
    float Alpha() const;
    float PanelScale() const;

private:
    void DisableInputs();

    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Ref<engine::ui::RectTransform> _panel;
    engine::Ref<engine::ui::Text> _bodyText;
    engine::Ref<engine::ui::Button> _closeButton;
    engine::Ref<engine::ui::InputField> _yearInputField;
    engine::Ref<engine::ui::Button> _overlayButton;
    int _closeListener = 0;
    int _overlayListener = 0;
    int _inputListener = 0;
    bool _closing = false;
    engine::CoroutineId _animation = 0;
};

} // namespace Orvex::CrossPromotion

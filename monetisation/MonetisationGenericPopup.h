#pragma once
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace engine { class GameObject; }
namespace engine::ui { class CanvasGroup; class Text; }

namespace Orvex::MonetisationManager {

// The message panel, made from the template "MM/ErrorPanel": a dimming "Overlay" and a
// "Panel" with the heading "TextPanelBold", the body "TextPanel" and a close button that
// calls Close(). Shown with a fade and scale in; hidden the same way, then it calls its
// closed callback and destroys itself. A part missing from the template is made (with a
// log line), so the panel always works.
class MonetisationGenericPopup final : public engine::Behaviour {
public:
    void Awake() override;

    void SetHeadingText(const std::string& text);
    void SetText(const std::string& text);
    // `closedCallback` (may be null) is called once, when the hide animation ends.
    void Show(std::function<void()> closedCallback);
    // The close button: hides the panel while its buttons are enabled, else does nothing.
    void Close();
    void Hide();

    // A frame-driven form of the show and hide animations (they use the tween service):
    // fades the panel group and the overlay to `targetAlpha` and scales the panel to
    // `targetScale` over `time` seconds of game time, then calls `completeCallback`.
    engine::Coroutine AnimateTo(float targetAlpha, float targetScale, float time,
                                std::function<void()> completeCallback);
    static float QuadEaseInOut(float t, float b, float c, float d);

    std::string HeadingText() const;
    std::string BodyText() const;
    bool ButtonsEnabled() const { return _buttonsEnabled; }
    float PanelAlpha() const;
    float OverlayAlpha() const;
    float PanelScale() const;
    bool PanelActive() const;
    // True from the end of the hide animation; the object goes at the end of that frame.
    bool Closed() const { return _closed; }

private:
    void FindParts();
    void SetPanelScale(float scale);
    void SetAlphas(float alpha);
    // Tweens both alphas and the panel's scale with a quadratic ease in and out; `done` runs
    // when the scale ends.
    void Animate(float targetAlpha, float targetScale, float seconds, std::function<void()> done);

    std::function<void()> _closedCallback;
    engine::Ref<engine::ui::CanvasGroup> _overlay;
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::ui::CanvasGroup> _panelGroup;
    engine::Ref<engine::ui::Text> _headingText;
    engine::Ref<engine::ui::Text> _panelText;
    bool _buttonsEnabled = false;
    bool _partsFound = false;
    bool _closed = false;
};

} // namespace Orvex::MonetisationManager

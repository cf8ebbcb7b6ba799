/*
 * Holds small independent components that fit sizes to text or to another rectangle, tie a slider
 * to a scroll view, pick pictures for the selected hero and fill in a label or particle shape at
 * start. The size followers poll in Update and return early while the size is unchanged, so the
 * layout is written only on a change. References are checked before use, so a missing one leaves
 * its work undone.
 */
#include "frontend/widgets/Widgets.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"
#include "gameplay/GameManager.h"

namespace {
// Axis 0 is the width; ContentHeightFitter passes 1 for the height.
void SetWidth(engine::ui::RectTransform& rt, float width) { rt.SetSizeWithCurrentAnchors(0, width); }
} // namespace

void AutoSizeText::Start() {
    text = gameObject().GetComponent<engine::ui::Text>();
    if (!text) return;
    size = text->preferredWidth();
    Apply();
}

void AutoSizeText::Update() {
    engine::ui::Text* t = text.get();
    // An exact float comparison is enough, because `size` is a copy of the value last read from
    // the same text.
    if (!t || t->preferredWidth() == size) return;
    size = t->preferredWidth();
    Apply();
}

void AutoSizeText::Apply() {
    if (engine::ui::Text* t = text.get()) SetWidth(t->rectTransform(), size);
}

void HighscoreFlag::Update() {
    engine::ui::Text* t = scoreText.get();
    if (!t || t->preferredWidth() == scoreSize) return;
    scoreSize = t->preferredWidth();
    engine::ui::RectTransform& rt = t->rectTransform();
    SetWidth(rt, scoreSize);
    // The offset is a quarter of the width, so a score 200 wide sits at x = 50; y is kept.
    rt.set_anchoredPosition({scoreSize * 0.25f, rt.anchoredPosition().y});
}

void ContentHeightFitter::Start() { rt = &engine::ui::RectTransform::Of(gameObject()); }

void ContentHeightFitter::Update() {
    engine::ui::RectTransform* own = rt.get();
    engine::ui::RectTransform* of = target.get();
    if (!own || !of || of->rect().height == own->rect().height) return;
    own->SetSizeWithCurrentAnchors(1, of->rect().height);
}

void TextScrollWithSlider::Start() {
    counter = 0;
    setVisibility = false;
    engine::ui::ScrollRect* scroll = scrollRect.get();
    engine::ui::Slider* s = slider.get();
    // The listeners capture a raw `this`, so OnDestroy has to remove them by the stored ids;
    // otherwise a later change would call into a destroyed component.
    if (scroll)
        _scrollListener = scroll->onValueChanged.AddListener([this](engine::Vector2 p) { handleScrollValueChanged(p); });
    if (s) _sliderListener = s->onValueChanged.AddListener([this](float v) { handleSliderChange(v); });
    if (scroll) {
        rtScroll = &engine::ui::RectTransform::Of(scroll->gameObject());
        rtContent = scroll->content;
    }
}

void TextScrollWithSlider::OnDestroy() {
    if (engine::ui::ScrollRect* scroll = scrollRect.get()) scroll->onValueChanged.RemoveListener(_scrollListener);
    if (engine::ui::Slider* s = slider.get()) s->onValueChanged.RemoveListener(_sliderListener);
}

// Slider value and scroll position pass across unconverted in both directions, so the slider must
// use the same range as the normalised position.
void TextScrollWithSlider::handleScrollValueChanged(engine::Vector2 position) {
    if (engine::ui::Slider* s = slider.get()) s->set_value(position.y);
}

void TextScrollWithSlider::handleSliderChange(float value) {
    if (engine::ui::ScrollRect* scroll = scrollRect.get()) scroll->set_verticalNormalizedPosition(value);
}

void TextScrollWithSlider::Update() {
    if (setVisibility) return;
    engine::ui::RectTransform* view = rtScroll.get();
    engine::ui::RectTransform* content = rtContent.get();
    if (!view || !content) return;
    const float viewHeight = view->rect().height;
    const float contentHeight = content->rect().height;
    // Frames with equal heights are not counted and leave the slider as it is, so the check goes
    // on until the heights differ.
    if (contentHeight == viewHeight) return;
    engine::Log::Info(std::to_string(viewHeight));
    engine::Log::Info(std::to_string(contentHeight));
    // A view of 400 with content of 900 shows the slider; content of 300 hides it.
    if (engine::ui::Slider* s = slider.get()) s->gameObject().SetActive(contentHeight >= viewHeight);
    // The decision is made again on four counted frames, so heights that still change early on are
    // followed, and then it stands for good.
    if (++counter >= 4) setVisibility = true;
}

void CharacterAmuletIcon::Start() {
    engine::ui::Image* image = AmuletImage.get();
    if (!image) return;
    switch (GameManager::userSelectedCharacter) {
    case GameCharacter::SKYWYN: image->sprite = AmuletSkywyn; break;
    case GameCharacter::GRAPPO: image->sprite = AmuletGrappo; break;
    // Also the picture for any hero without a case of its own.
    default: image->sprite = AmuletSwiftail; break;
    }
}

void CharacterDetector::Start() { apply(GameManager::userSelectedCharacter); }

void CharacterDetector::apply(GameCharacter hero) {
    // Needs all three; with one missing the others keep the visibility the scene gave them.
    if (!swiftail || !skywyn || !grappo) return;
    swiftail->gameObject().SetActive(hero == GameCharacter::SWIFTAIL);
    skywyn->gameObject().SetActive(hero == GameCharacter::SKYWYN);
    grappo->gameObject().SetActive(hero == GameCharacter::GRAPPO);
}

void CTAPushNotification::EnableNotifcations() { gameObject().SetActive(false); }

void CTAPushNotification::CloseWindow() { gameObject().SetActive(false); }

void CTAParticles::Start() {
    _particles = gameObject().GetComponent<engine::render::ParticleSystem>();
    engine::render::ParticleSystem* particles = _particles.get();
    engine::ui::RectTransform* container = CTAContainer.get();
    if (!particles || !container) {
        engine::Log::Warning(std::string("CTAParticles on ") + name() + ": no particle system or container");
        return;
    }
    // Measured once, so a container resized later does not change the particle area. The zero
    // depth keeps the shape flat.
    const engine::Rect r = container->rect();
    particles->shapeScale = {r.width, r.height, 0};
}

void VersionBuildText::Start() {
    if (auto* t = gameObject().GetComponent<engine::ui::Text>()) t->text = "v" + engine::platform::Platform::Facts().Version();
}

#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/progress/GameLevel.h"

// Keeps its rect as wide as its text wants to be.
class AutoSizeText final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> text;
    float size = 0;

    void Start() override;
    void Update() override;

private:
    void Apply();
};

// Keeps the score text's rect as wide as the score and shifts it by a quarter of that width.
class HighscoreFlag final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> scoreText;
    engine::Ref<engine::ui::Image> scoreImage;
    float scoreSize = 0;

    void Start() override { scoreSize = 0; }
    void Update() override;
};

// Gives its rect the height of `target`.
class ContentHeightFitter final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> target;
    engine::Ref<engine::ui::RectTransform> rt;

    void Start() override;
    void Update() override;
};

// Couples a scroll view's vertical position and a slider both ways, and shows the slider
// only when the content is taller than the view (decided over the first frames).
class TextScrollWithSlider final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::RectTransform> rtScroll;
    engine::Ref<engine::ui::RectTransform> rtContent;
    bool setVisibility = false;
    int counter = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void handleScrollValueChanged(engine::Vector2 position);
    void handleSliderChange(float value);

private:
    int _scrollListener = 0;
    int _sliderListener = 0;
};

// Shows the selected hero's amulet.
class CharacterAmuletIcon final : public engine::Behaviour {
public:
    std::shared_ptr<engine::render::Sprite> AmuletGrappo;
    std::shared_ptr<engine::render::Sprite> AmuletSwiftail;
    std::shared_ptr<engine::render::Sprite> AmuletSkywyn;
    engine::Ref<engine::ui::Image> AmuletImage;

    void Start() override;
};

// Shows only the selected hero's picture.
class CharacterDetector final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> swiftail;
    engine::Ref<engine::ui::Image> skywyn;
    engine::Ref<engine::ui::Image> grappo;

    void Start() override;
    void apply(GameCharacter hero);
};

// The notification call to action; both of its buttons close it.
class CTAPushNotification final : public engine::Behaviour {
public:
    void EnableNotifcations();
    void CloseWindow();
};

// Draws nothing and takes every touch over its rectangle.
class TransparentTouchArea final : public engine::ui::Graphic {};

class NewLevelCTA final : public engine::Behaviour {};

// Sparkles around a call to action: its own particle system emits over the container's area.
class CTAParticles final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> CTAContainer;
    void Start() override;

    engine::render::ParticleSystem* particles() const { return _particles.get(); }

private:
    engine::Ref<engine::render::ParticleSystem> _particles;
};

// Shows "v" and the app's version.
class VersionBuildText final : public engine::Behaviour {
public:
    void Start() override;
};

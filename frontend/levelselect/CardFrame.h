#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// One chapter's colours for a card frame.
struct FrameColours {
    engine::Color glow;
    engine::Color frameNormal;
    engine::Color frameSelected;
    engine::Color back;
};

// Colours a level card's glow, frame and background from its chapter's colour set.
class CardFrame final : public engine::Behaviour {
public:
    static constexpr engine::Color LOCKED_BACK{0.5f, 0.5f, 0.5f, 1};

    std::vector<FrameColours> colours;  // by chapter number 0-3
    engine::Ref<engine::ui::Image> glow;
    engine::Ref<engine::ui::Image> frame;
    engine::Ref<engine::ui::Image> background;
    int chapter = 0;

    // A chapter without a colour set leaves the colours as they are.
    void SetFrame(int chapter, bool active);
    void SetLocked(bool state);

private:
    const FrameColours* Colours() const;
};

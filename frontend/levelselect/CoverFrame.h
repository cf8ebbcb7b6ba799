#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

// Colours a cover's frame: blue for first-chapter levels, purple and yellow for the others,
// a grey backing while locked.
class CoverFrame final : public engine::Behaviour {
public:
    engine::Ref<engine::render::SpriteRenderer> FrameGlow, FrameBase, FrameBacking;
    engine::Color ColorBlueLight{118 / 255.f, 249 / 255.f, 1, 1};
    engine::Color ColorBlueDark{20 / 255.f, 39 / 255.f, 102 / 255.f, 1};
    engine::Color ColorYellow{1, 218 / 255.f, 0, 1};
    engine::Color ColorPurple{106 / 255.f, 43 / 255.f, 164 / 255.f, 1};

    void setFrame(bool active, bool chapterOne, bool locked);
};

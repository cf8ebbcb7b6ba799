/*
 * Tints a cover's glow, base and backing sprites from its state; a sprite that is not set is
 * skipped.
 */
#include "frontend/levelselect/CoverFrame.h"

void CoverFrame::setFrame(bool active, bool chapterOne, bool locked) {
    auto* glow = FrameGlow.get();
    auto* base = FrameBase.get();
    auto* backing = FrameBacking.get();
    if (chapterOne) {
        if (backing) backing->color = ColorBlueDark;
        if (glow) glow->color = ColorBlueLight;
        if (base) base->color = active ? ColorBlueLight : ColorBlueDark;
    } else {
        if (backing) backing->color = ColorPurple;
        if (glow) glow->color = active ? ColorBlueLight : engine::Color::white();
        if (base) base->color = active ? engine::Color::white() : ColorYellow;
    }
    // Comes last so that grey replaces whichever backing colour the branches above chose.
    if (locked && backing) backing->color = {0.5f, 0.5f, 0.5f, 1};
}

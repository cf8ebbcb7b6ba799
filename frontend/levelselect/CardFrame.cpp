/*
 * Colours a card from the set at the chapter index kept by SetFrame; SetLocked uses that index
 * later to bring the background back.
 */
#include "frontend/levelselect/CardFrame.h"

#include "engine/core/Log.h"

const FrameColours* CardFrame::Colours() const {
    if (chapter < 0 || chapter >= static_cast<int>(colours.size())) return nullptr;
    return &colours[static_cast<size_t>(chapter)];
}

void CardFrame::SetFrame(int chapterNr, bool active) {
    chapter = chapterNr;
    const FrameColours* set = Colours();
    if (!set) {
        engine::Log::Warning("CardFrame on " + name() + ": no colours for chapter " + std::to_string(chapterNr));
        return;
    }
    if (auto* g = glow.get()) g->color = set->glow;
    if (auto* f = frame.get()) f->color = active ? set->frameSelected : set->frameNormal;
    // This also paints over the locked grey, so a card that is still locked needs SetLocked(true)
    // again afterwards.
    if (auto* b = background.get()) b->color = set->back;
}

void CardFrame::SetLocked(bool state) {
    auto* b = background.get();
    if (!b) return;
    if (state) {
        b->color = LOCKED_BACK;
    } else if (const FrameColours* set = Colours()) {
        b->color = set->back;
    }
}

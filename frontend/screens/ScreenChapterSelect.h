#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frontend/screens/ChaptersScroller.h"

// The chapter select screen: sets up the carousel, names the screen for analytics, and its
// chapter handlers store the chapter and open the level list.
class ScreenChapterSelect final : public engine::Behaviour {
public:
    engine::Ref<ChaptersScroller> chapterScroller;

    void Start() override;
    void OnClickChapter1();
    void OnClickChapter2();
    void OnClickChapter3();
    void OnClickChapter4();

private:
    static void Choose(int chapter, const char* label);
};

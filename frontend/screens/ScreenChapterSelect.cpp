/*
 * Prepares the carousel on Start and turns a chapter tap into a stored number and a scene load.
 * The four click handlers differ in number and label and share Choose.
 */
#include "frontend/screens/ScreenChapterSelect.h"

#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameManager.h"

void ScreenChapterSelect::Start() {
    if (auto* scroller = chapterScroller.get()) scroller->Init();
    GameManager::CurrentActiveScreen = "Chapter_Select";
    GameManager::TrackEvent("app_screen", "Screen", "Chapter_Select");
}

void ScreenChapterSelect::Choose(int chapter, const char* label) {
    if (auto* sound = SoundManager::instance()) sound->PlaySoundEffect(Sounds::UI_Interface, 1);
    // Counted from 0, so the first chapter is stored as 0 and the fourth as 3. Stored before the
    // load so that the next scene finds it set.
    GameManager::SELECTED_CHAPTER = chapter;
    engine::scene::SceneManager::LoadScene("LevelSelect");
    GameManager::TrackEvent("button", "Button", label);
}

void ScreenChapterSelect::OnClickChapter1() {
    engine::Log::Info("OnClickChapter1");
    Choose(0, "Standard_Levels_Chapter_Select");
}

void ScreenChapterSelect::OnClickChapter2() { Choose(1, "Super_Levels_Chapter_Select"); }

void ScreenChapterSelect::OnClickChapter3() { Choose(2, "Mystic_Levels_Chapter_Select"); }

void ScreenChapterSelect::OnClickChapter4() {
    engine::Log::Info("OnClickChapter4");
    Choose(3, "Moon_Levels_Chapter_Select");
}

/*
 * Opens another chapter's level list: a click stores the card's chapter in GameManager, then loads
 * the LevelSelect scene, so the choice has to be written before the load.
 */
#include "frontend/levelselect/CardChapter.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameManager.h"

void CardChapter::SetActive(bool state) {
    if (auto* b = button.get()) b->set_interactable(state);
    if (auto* f = cardFrame.get()) f->color = state ? colFrameSelected : colFrameNormal;
}

void CardChapter::OnClickMe() {
    // Chapters 0 to 3 pass; another number leaves the current selection and scene alone.
    if (chapterNr < 0 || chapterNr > 3) {
        engine::Log::Warning("CardChapter on " + name() + ": no chapter " + std::to_string(chapterNr));
        return;
    }
    GameManager::SELECTED_CHAPTER = chapterNr;
    engine::scene::SceneManager::LoadScene("LevelSelect");
}

void CardChapter::OnDestroy() {
    for (auto* ref : {&cardFrame, &btnGlow, &btnFrame}) {
        if (auto* img = ref->get()) img->sprite.reset();
        ref->reset();
    }
}

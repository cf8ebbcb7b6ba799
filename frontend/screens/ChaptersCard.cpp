#include "frontend/screens/ChaptersCard.h"

#include "engine/core/Log.h"
#include "engine/tween/Shortcuts.h"

void ChaptersCard::Init(int chapter) {
    chapterNr = chapter;
    _shown = -1;
    if (auto* icon = playImage.get()) icon->SetLocalScale({0, 0, 0});
}

void ChaptersCard::SetActive(bool state) {
    if (auto* b = button.get()) b->set_interactable(state);
    // Called every frame: the icon's tween starts only when the state changes, so tweens
    // of the same icon never pile up and fight.
    if (_shown == static_cast<int>(state)) return;
    _shown = static_cast<int>(state);
    if (auto* icon = playImage.get()) {
        const float s = state ? 1.f : 0.f;
        engine::tween::DOScale(*icon, s, 0.2f)->SetEase(engine::tween::Ease::OutBounce);
    }
}

void ChaptersCard::OnClickMe() { engine::Log::Info("chapter: " + std::to_string(chapterNr)); }

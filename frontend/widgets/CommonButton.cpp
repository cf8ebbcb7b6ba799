/*
 * Shows a button's state by colour and gives subclasses the click sound and Flip. onDefault and
 * onActive store `state` and show its image; onPressed changes only the look, so onExit can return
 * to the stored state.
 */
#include "frontend/widgets/CommonButton.h"

#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"

void CommonButton::Show(const engine::Ref<engine::ui::Image>& image, bool shown) {
    // Hides by colour and leaves the object active; an image that is not assigned is skipped.
    if (engine::ui::Image* i = image.get()) i->color = shown ? onColor : offColor;
}

void CommonButton::onDefault() {
    state = BUTTONSTATE::DEFAULT;
    Show(buttonDefault, true);
    Show(buttonDefaultPressed, false);
    Show(buttonActive, false);
    Show(buttonActivePressed, false);
}

void CommonButton::onActive() {
    state = BUTTONSTATE::ACTIVE;
    Show(buttonActive, true);
    Show(buttonDefault, false);
    Show(buttonDefaultPressed, false);
    Show(buttonActivePressed, false);
}

void CommonButton::onPressed() {
    Show(buttonDefault, false);
    Show(buttonActive, false);
    // `state` is read but not changed here, so a press that is dragged off the button switches
    // nothing.
    const bool active = state == BUTTONSTATE::ACTIVE;
    Show(buttonDefaultPressed, !active);
    Show(buttonActivePressed, active);
    engine::GameObject* target = button.get();
    // One pop at a time: a press in mid-pop would read a scale such as 1.05 as the resting size,
    // and the button would stay larger. From 1 it goes to 1.1 in 0.1 s and back to 1 in 0.2 s.
    if (!target || tweening) return;
    tweening = true;
    engine::Transform& t = target->transform();
    const engine::Vector3 scale = t.localScale();
    engine::Ref<CommonButton> self(this);
    engine::tween::Tweens::Sequence()
        ->Append(engine::tween::DOScale(t, scale * 1.1f, 0.1f)->SetEase(engine::tween::Ease::InBounce))
        ->Append(engine::tween::DOScale(t, scale, 0.2f)->SetEase(engine::tween::Ease::OutBounce))
        ->SetTarget(target)
        ->OnKill([self] {
            // Also when the pop is cut short, so the button can pop again.
            if (CommonButton* b = self.get()) b->tweening = false;
        });
}

void CommonButton::onExit() {
    if (state == BUTTONSTATE::ACTIVE)
        onActive();
    else
        onDefault();
}

void CommonButton::onClick() { PlayClick(); }

void CommonButton::Flip() {
    if (state == BUTTONSTATE::ACTIVE)
        onDefault();
    else
        onActive();
}

bool CommonButton::HasSoundFacade() { return SoundManager::instance() != nullptr; }

void CommonButton::PlayClick() {
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySoundEffect(Sounds::UI_Interface, 1.0f);
}

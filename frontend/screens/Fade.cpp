/*
 * Fades one image by a 1 s alpha tween. fadeOut, fadeIn and flash share FadeTo, which sets the
 * exact end colour when the tween completes and then runs the callback.
 */
#include "frontend/screens/Fade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Shortcuts.h"

namespace Assets::scripts::ui {

void Fade::Awake() {
    _image = gameObject().GetComponent<engine::ui::Image>();
    if (!_image) engine::Log::Warning("Fade on " + gameObject().name() + " has no image");
    if (autoFadeOut) fadeOut();
}

void Fade::FadeTo(float alpha, engine::Color end, Callback callback) {
    engine::ui::Image* image = _image.get();
    if (!image) {
        // Nothing to fade: the caller still goes on.
        if (callback) callback();
        return;
    }
    // Held by Ref because the image may be destroyed during the tween; the completion step checks
    // it before writing the colour.
    engine::Ref<engine::ui::Image> target = _image;
    engine::tween::DOFade(*image, alpha, 1.0f)->OnComplete([target, end, callback] {
        if (engine::ui::Image* i = target.get()) i->color = end;
        if (callback) callback();
    });
}

void Fade::fadeOut(Callback callback) { FadeTo(0, transparent, std::move(callback)); }

void Fade::fadeIn(Callback callback) { FadeTo(1, whiteColor, std::move(callback)); }

void Fade::flash(Callback callback) {
    // Without this jump the tween would start from the current alpha, and an already clear image
    // would show nothing.
    if (engine::ui::Image* image = _image.get()) image->color = whiteColor;
    FadeTo(0, transparent, std::move(callback));
}

} // namespace Assets::scripts::ui

#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Assets::scripts::ui {

// A full-screen image that fades between clear and opaque white in 1 s (game time). Each
// fade calls its callback (may be empty) once when it ends.
class Fade final : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    bool autoFadeOut = true;

    void Awake() override;

    void fadeOut(Callback callback = {});
    void fadeIn(Callback callback = {});
    // Opaque white at once, then clear.
    void flash(Callback callback = {});

private:
    void FadeTo(float alpha, engine::Color end, Callback callback);

    engine::Ref<engine::ui::Image> _image;
    engine::Color whiteColor{1, 1, 1, 1};
    engine::Color transparent{1, 1, 1, 0};
};

} // namespace Assets::scripts::ui

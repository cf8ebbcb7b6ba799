#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

// A sprite (or a plain colour without one) filling the element's rectangle. Sliced keeps
// the sprite's borders; Filled shows `fillAmount` of it from `fillOrigin` (0: left or
// bottom, 1: right or top).
class Image : public Graphic {
public:
    std::shared_ptr<render::Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool preserveAspect = false;

    // The sprite's size in canvas units (its pixels at 100 pixels per unit).
    Vector2 NativeSize() const;
    void SetNativeSize();
    void Populate(GraphicContext& ctx) override;
};

} // namespace engine::ui

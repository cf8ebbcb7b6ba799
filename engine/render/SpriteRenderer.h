#pragma once
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine::render {

enum class SpriteDrawMode { Simple, Sliced };

// Draws a sprite at the object's pivot, sized by its pixels per unit and the object's scale
// (a negative scale or a flip mirrors it about the pivot), turned by the object's z angle.
class SpriteRenderer final : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};   // Sliced: world size before scale; borders keep their pixel size

    // The drawn rectangle in world units (unturned).
    Rect bounds() const;
    void Collect(const Camera& camera, DrawList& list) override;
    void CollectMapped(const Camera& camera, const Camera::DrawMapping& map, DrawList& list) override;
};

} // namespace engine::render

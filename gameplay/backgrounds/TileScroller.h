#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Type.h"
#include "engine/render/Sprite.h"

namespace engine { class Transform; }
namespace engine::render { class SpriteRenderer; }

// What both tiled parallax layers share: the layer's children are tiles laid out at local
// x = index × TileSize; late in every frame the layer moves against the camera by its
// parallax factors and a tile wholly off one edge jumps to the other end of the row,
// showing the picture its new slot had before (the tile history), or a new one.
class TileScroller : public engine::Behaviour {
public:
    using SpritePtr = std::shared_ptr<engine::render::Sprite>;

    float ScrollOffset = 1;
    float VerticalOffset = 1;
    float TileSize = 11.7f;  // world units
    std::vector<SpritePtr> Tiles;
    engine::Ref<engine::Transform> _target;
    engine::Vector3 _lastKnowPosition;
    std::vector<engine::Ref<engine::Transform>> _tileObjects;
    std::vector<engine::Ref<engine::render::SpriteRenderer>> _tileSprites;
    std::vector<SpritePtr> _tileHistory;

    void LateUpdate() override;
    // Chooses the picture of a tile that has moved to the slot at local x `tileposition`.
    void updateTileTexture(engine::render::SpriteRenderer* renderer, float tileposition);

protected:
    // Slot of a local x (at least 0), and how many of Tiles the random draws use.
    virtual int slotOf(float localX) const = 0;
    virtual int drawCount() const = 0;
    // The camera's transform, and false (with one log line) when the layer cannot scroll.
    bool startCommon();
    // Adds child `i` as a tile showing `picture`.
    void adoptTile(int i, const SpritePtr& picture);
    template <class T>
    static void RegisterFields(engine::reflect::Type<T>& type);

    bool _ready = false;
};

template <class T>
inline void TileScroller::RegisterFields(engine::reflect::Type<T>& type) {
    type.Field("ScrollOffset", &TileScroller::ScrollOffset)
        .Field("VerticalOffset", &TileScroller::VerticalOffset)
        .Field("TileSize", &TileScroller::TileSize)
        .Field("Tiles", &TileScroller::Tiles);
}

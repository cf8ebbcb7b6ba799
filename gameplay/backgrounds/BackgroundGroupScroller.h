#pragma once
#include "gameplay/backgrounds/TileScroller.h"

// A regular level's tiled parallax layer: its tile history covers every slot up to the
// stage-end sensor from the start, with an optional start picture in slot 1 and end picture
// in the last slot (the layer is then moved so the last tile ends at the sensor).
class BackgroundGroupScroller final : public TileScroller {
public:
    enum class LayerTypes { SKY = 0, BACKGROUND = 1, MIDGROUND = 2, FRONTGROUND = 3 };

    LayerTypes layerType = LayerTypes::BACKGROUND;  // a label only
    SpritePtr EndTile;
    SpritePtr StartTile;
    engine::Vector2 _endPosition;

    void Start() override;

    static void Register();

protected:
    int slotOf(float localX) const override;
    int drawCount() const override { return static_cast<int>(Tiles.size()); }
};

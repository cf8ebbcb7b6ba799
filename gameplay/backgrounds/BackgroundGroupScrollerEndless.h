#pragma once
#include "gameplay/backgrounds/TileScroller.h"

// An endless level's tiled parallax layer: random pictures from all of Tiles but the last,
// a history that starts empty and grows as new slots are reached.
class BackgroundGroupScrollerEndless final : public TileScroller {
public:
    enum class LayerTypes { SKY = 0, BACKGROUND = 1, MIDGROUND = 2, FRONTGROUND = 3 };

    LayerTypes layerType = LayerTypes::BACKGROUND;  // a label only

    void Start() override;

    static void Register();

protected:
    int slotOf(float localX) const override;
    int drawCount() const override { return static_cast<int>(Tiles.size()) - 1; }
};

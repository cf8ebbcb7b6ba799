/*
 * Sets up a layer with no planned end. Start gives each child a random picture and makes it a
 * tile, and the width of that row becomes the width over which the clouds repeat. The scrolling
 * itself happens in the base class, which asks slotOf and drawCount whenever a tile jumps, so this
 * class needs no stage-end sensor.
 */
#include "gameplay/backgrounds/BackgroundGroupScrollerEndless.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/backgrounds/BackgroundClouds.h"
#include "gameplay/backgrounds/BackgroundColour.h"
#include "gameplay/backgrounds/BackgroundSprites.h"

void BackgroundGroupScrollerEndless::Start() {
    if (!startCommon()) return;
    const int children = transform().childCount();
    // With a single entry in Tiles, drawCount is 0 and the pick is null, so the children keep the
    // pictures they already have.
    for (int i = 0; i < children; ++i) adoptTile(i, backgrounds::RandomPick(Tiles, drawCount()));
    // Set only after the tiles are adopted, since wrapping measures the row by their number.
    _ready = true;
    if (auto* clouds = gameObject().GetComponent<BackgroundCloudsEndless>()) {
        auto* colour = gameObject().GetComponentInParent<BackgroundColour>();
        if (!colour) {
            engine::Log::Error("BackgroundGroupScrollerEndless: clouds on " + name() + " need a BackgroundColour");
            return;
        }
        auto* first = _tileSprites.empty() ? nullptr : _tileSprites.front().get();
        // Three children of 11.7 units give a cloud width of 35.1.
        clouds->GenerateClouds(colour->Colour, TileSize * static_cast<float>(children), &transform(),
                               first ? first->sortingLayerName() : "Default");
    }
}

int BackgroundGroupScrollerEndless::slotOf(float localX) const {
    // A local x of 25 is slot 2 (25 / 11.7 = 2.14); anything left of the layer's origin counts as
    // slot 0.
    return std::max(0, static_cast<int>(std::floor(localX / TileSize)));
}

void BackgroundGroupScrollerEndless::Register() {
    engine::reflect::EnumNames::Register<LayerTypes>({{"SKY", LayerTypes::SKY},
                                                      {"BACKGROUND", LayerTypes::BACKGROUND},
                                                      {"MIDGROUND", LayerTypes::MIDGROUND},
                                                      {"FRONTGROUND", LayerTypes::FRONTGROUND}});
    engine::reflect::Type<BackgroundGroupScrollerEndless> type("BackgroundGroupScrollerEndless");
    type.Base<engine::Behaviour>().Field("layerType", &BackgroundGroupScrollerEndless::layerType);
    RegisterFields(type);
}

/*
 * Plans the whole row of a finite layer before it scrolls. Start chooses a picture for each slot
 * up to the stage end, stores them in _tileHistory, gives the first ones to the existing children
 * and then has the clouds laid out. Afterwards the base class moves the few children along the row
 * and uses slotOf to look up the planned picture.
 */
#include "gameplay/backgrounds/BackgroundGroupScroller.h"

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

void BackgroundGroupScroller::Start() {
    if (!startCommon()) return;
    engine::GameObject* sensor = engine::GameObject::FindWithTag("StageEndSensor");
    if (!sensor) {
        engine::Log::Error("BackgroundGroupScroller: no StageEndSensor for " + name());
        // Returning before _ready is set leaves the layer moving with the camera, but its tiles
        // never wrap.
        return;
    }
    const engine::Vector3 end = sensor->transform().position();
    _endPosition = {end.x, end.y};
    const float endX = _endPosition.x * ScrollOffset;
    // With the sensor at x 200, ScrollOffset 0.5, the layer at 0 and TileSize 11.7, endX is 100
    // and 100 / 11.7 = 8.55 gives n = 9. The loop includes n, so slots 0 to 9 are planned.
    const int n = static_cast<int>(std::ceil((endX - transform().position().x) / TileSize));
    const int children = transform().childCount();
    for (int i = 0; i <= n; ++i) {
        SpritePtr picture;
        // The end picture is tested first, so it wins over the start picture when n is 1.
        if (i == n && EndTile) picture = EndTile;
        else if (i == 1 && StartTile) picture = StartTile;
        else picture = backgrounds::RandomPick(Tiles, drawCount());
        // Pushed even when null, because an entry's index must equal its slot number.
        _tileHistory.push_back(picture);
        if (i < children) adoptTile(i, picture);
    }
    if (EndTile) {
        engine::Vector3 p = transform().position();
        // Places slot n half a tile before endX, so a centred picture ends there. In the example
        // above the layer goes to 100 - 105.3 - 5.85 = -11.15, and slot 9 sits at 94.15.
        p.x = endX - TileSize * static_cast<float>(n) - TileSize / 2;
        transform().SetPosition(p);
    }
    _ready = true;
    if (auto* clouds = gameObject().GetComponent<BackgroundClouds>()) {
        auto* colour = gameObject().GetComponentInParent<BackgroundColour>();
        if (!colour) {
            engine::Log::Error("BackgroundGroupScroller: clouds on " + name() + " need a BackgroundColour");
            return;
        }
        auto* first = _tileSprites.empty() ? nullptr : _tileSprites.front().get();
        clouds->GenerateClouds(colour->Colour, endX, &transform(), first ? first->sortingLayerName() : "Default");
    }
}

int BackgroundGroupScroller::slotOf(float localX) const {
    // The 0.001 absorbs rounding from repeated jumps: a tile at 23.3999 instead of 23.4 still
    // counts as slot 2, not 1.
    return std::max(0, static_cast<int>(std::floor(localX / TileSize + 0.001f)));
}

void BackgroundGroupScroller::Register() {
    engine::reflect::EnumNames::Register<LayerTypes>({{"SKY", LayerTypes::SKY},
                                                      {"BACKGROUND", LayerTypes::BACKGROUND},
                                                      {"MIDGROUND", LayerTypes::MIDGROUND},
                                                      {"FRONTGROUND", LayerTypes::FRONTGROUND}});
    engine::reflect::Type<BackgroundGroupScroller> type("BackgroundGroupScroller");
    type.Base<engine::Behaviour>().Field("layerType", &BackgroundGroupScroller::layerType);
    RegisterFields(type);
    type.Field("EndTile", &BackgroundGroupScroller::EndTile).Field("StartTile", &BackgroundGroupScroller::StartTile);
}

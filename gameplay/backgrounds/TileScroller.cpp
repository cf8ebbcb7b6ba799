/*
 * Scrolls a row of tiles that is reused without end. A subclass's Start calls startCommon, adopts
 * the children and sets _ready; from then on LateUpdate shifts the layer by the camera's movement
 * since the last frame, moves tiles that have left the view by one row length and has
 * updateTileTexture choose their new picture. _tileHistory keeps the chosen pictures, so scrolling
 * back can show them again.
 */
#include "gameplay/backgrounds/TileScroller.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/backgrounds/BackgroundSprites.h"

using engine::Vector3;

bool TileScroller::startCommon() {
    auto* cam = engine::render::Camera::main();
    if (!cam) {
        engine::Log::Error("TileScroller: no main camera for " + name());
        return false;
    }
    // Stored before the TileSize check, so a layer that fails it still moves with the camera and
    // only the wrapping is off.
    _target = &cam->transform();
    _lastKnowPosition = cam->transform().position();
    // Slots are local x / TileSize: without a positive tile size there is no row to wrap.
    if (!(TileSize > 0)) {
        engine::Log::Error("TileScroller: " + name() + " needs a positive TileSize; its tiles stay where they are");
        return false;
    }
    return true;
}

void TileScroller::adoptTile(int i, const SpritePtr& picture) {
    engine::Transform* child = transform().GetChild(i);
    if (!child) return;
    _tileObjects.emplace_back(child);
    auto* sr = child->gameObject().GetComponent<engine::render::SpriteRenderer>();
    // Added even when the child has no renderer, because both lists must share the same index per
    // tile.
    _tileSprites.emplace_back(sr);
    backgrounds::ShowPicture(sr, picture);
}

void TileScroller::LateUpdate() {
    engine::Transform* cam = _target.get();
    auto* camera = cam ? cam->gameObject().GetComponent<engine::render::Camera>() : nullptr;
    if (!camera) return;
    const Vector3 camPos = cam->position();
    const float dx = (camPos.x - _lastKnowPosition.x) * ScrollOffset;
    const float dy = (camPos.y - _lastKnowPosition.y) * VerticalOffset;
    // The layer moves against the camera: 2 units to the right at ScrollOffset 0.5 shifts it 1 to
    // the left.
    transform().SetPosition(transform().position() - Vector3{dx, dy, 0});
    if (_ready && dx != 0) {
        // One jump covers the whole row, so three tiles of 11.7 move by 35.1 and land just past
        // the far end without overlapping.
        const float span = TileSize * static_cast<float>(_tileObjects.size());
        for (size_t i = 0; i < _tileObjects.size(); ++i) {
            engine::Transform* tile = _tileObjects[i].get();
            if (!tile) continue;
            const Vector3 p = tile->position();
            // Tests a point one full tile from the tile's position, towards the view, so a tile
            // jumps only when it is out of sight. The sign of dx chooses the edge: past the left
            // one (u < 0) it moves ahead, past the right one (u > 1) back.
            const float u = camera->WorldToViewportPoint({p.x + (dx > 0 ? TileSize : -TileSize), p.y, p.z}).x;
            Vector3 local = tile->localPosition();
            if (dx > 0 && u < 0) local.x += span;
            else if (dx < 0 && u > 1) local.x -= span;
            else continue;
            tile->SetLocalPosition(local);
            // Must follow the move, since the picture is chosen by the tile's new local x.
            updateTileTexture(i < _tileSprites.size() ? _tileSprites[i].get() : nullptr, local.x);
        }
    }
    // Updated last, after the differences are taken; a frame without a camera skips it, so the
    // next one catches up on the whole distance.
    _lastKnowPosition = camPos;
}

void TileScroller::updateTileTexture(engine::render::SpriteRenderer* renderer, float tileposition) {
    if (!(TileSize > 0)) return;
    const int k = slotOf(tileposition);
    if (k < static_cast<int>(_tileHistory.size())) {
        backgrounds::ShowPicture(renderer, _tileHistory[static_cast<size_t>(k)]);
        return;
    }
    SpritePtr picture = backgrounds::RandomPick(Tiles, drawCount());
    // A null draw is recorded as well; showing it later leaves the renderer's picture alone.
    _tileHistory.push_back(picture);
    backgrounds::ShowPicture(renderer, picture);
}

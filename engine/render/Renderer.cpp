/*
 * Enters a renderer in the current World's render system while it is enabled, and builds the key
 * it is sorted by. The layer name is looked up once and kept in layerIndex_, where -1 means not
 * yet resolved.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine::render {

void Renderer::set_sortingLayerName(std::string name) {
    sortingLayerName_ = std::move(name);
    layerIndex_ = -1;
}

namespace {
// The layer's place among the project's sorting layers; -1 when it is not one of them.
int LayerIndexOf(const std::string& name) {
    const auto& layers = ProjectSettings::Get().sortingLayers;
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}
} // namespace

int Renderer::FindLayerIndex() const {
    layerIndex_ = LayerIndexOf(sortingLayerName_);
    if (layerIndex_ < 0) {
        Log::Warning("Sorting layer '" + sortingLayerName_ + "' of " + name() + " is not in the project settings");
        // Storing 0 makes an unknown name sort as the first layer and warn once, not on each use,
        // until the name is set again.
        layerIndex_ = 0;
    }
    return layerIndex_;
}

SortKey Renderer::OrderKey() const {
    // Leaves layerIndex_ unset, so FindLayerIndex can still give its warning later.
    const int layer = layerIndex_ >= 0 ? layerIndex_ : std::max(0, LayerIndexOf(sortingLayerName_));
    return {layer, sortingOrder, transform().position().z};
}

SortKey Renderer::Key() const { return {sortingLayerIndex(), sortingOrder, transform().position().z}; }

void Renderer::OnEnable() { World::Current().GetSubsystem<RenderSystem>().Add(*this); }
void Renderer::OnDisable() {
    // With no render system there is no list to leave.
    if (auto* rs = World::Current().FindSubsystem<RenderSystem>()) rs->Remove(*this);
}

} // namespace engine::render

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

int Renderer::FindLayerIndex() const {
    const auto& layers = ProjectSettings::Get().sortingLayers;
    auto it = std::find(layers.begin(), layers.end(), sortingLayerName_);
    if (it == layers.end()) {
        Log::Warning("Sorting layer '" + sortingLayerName_ + "' of " + name() + " is not in the project settings");
        layerIndex_ = 0;
    } else {
        layerIndex_ = static_cast<int>(it - layers.begin());
    }
    return layerIndex_;
}

SortKey Renderer::OrderKey() const {
    int layer = layerIndex_;
    if (layer < 0) {
        const auto& layers = ProjectSettings::Get().sortingLayers;
        auto it = std::find(layers.begin(), layers.end(), sortingLayerName_);
        layer = it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
    }
    return {layer, sortingOrder, transform().position().z};
}

SortKey Renderer::Key() const { return {sortingLayerIndex(), sortingOrder, transform().position().z}; }

void Renderer::OnEnable() { World::Current().GetSubsystem<RenderSystem>().Add(*this); }
void Renderer::OnDisable() {
    if (auto* rs = World::Current().FindSubsystem<RenderSystem>()) rs->Remove(*this);
}

} // namespace engine::render

#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine::render {

// A material reduced to what the game uses: a tint multiplied into the renderer's colour.
struct Material {
    Color color = Color::white();
};

// Base of everything drawn in world space by cameras. Sorting: the sorting layer's place in
// the project's sorting layers, the order in layer, then distance (higher z draws first).
class Renderer : public Behaviour {
public:
    std::string sortingLayerName() const { return sortingLayerName_; }
    void set_sortingLayerName(std::string name);
    // Index in ProjectSettings sortingLayers; unknown names sort as the first layer.
    int sortingLayerIndex() const { return layerIndex_ >= 0 ? layerIndex_ : FindLayerIndex(); }
    int sortingOrder = 0;
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    Color materialColor() const { return material_.color; }
    void set_materialColor(Color c) { material_.color = c; }

    // Adds this frame's items for one camera; called only while live.
    virtual void Collect(const Camera& camera, DrawList& list) = 0;
    // The same, given the camera's mapping worked out once for every renderer it draws.
    virtual void CollectMapped(const Camera& camera, const Camera::DrawMapping& map, DrawList& list) {
        (void)map;
        Collect(camera, list);
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    SortKey Key() const;
    // The same, given the object's world z.
    SortKey Key(float depth) const { return {sortingLayerIndex(), sortingOrder, depth}; }

private:
    friend class RenderSystem;
    int FindLayerIndex() const;
    // Key() without logging an unknown layer: the render system orders renderers it may not
    // draw, and the warning comes when one is drawn.
    SortKey OrderKey() const;
    std::uint64_t drawRank_ = 0;  // the render system's rank for it; 0 while not drawn
    std::string sortingLayerName_ = "Default";
    mutable int layerIndex_ = -1;
    Material material_;
};

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace engine::render

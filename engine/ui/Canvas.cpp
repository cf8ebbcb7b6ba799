/*
 * Works out a canvas' scale and sorting order by walking up its parents at each call, with nothing
 * cached. The scale comes from the root canvas alone, so nested canvases share it. Enabled
 * canvases register with the event system, which draws them and tests pointers against them.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

// A disabled canvas is passed over and the search goes on above it.
Canvas* Canvas::ParentCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->ParentCanvas()) c = p;
    return *c;
}

float Canvas::scaleFactor() const {
    const Canvas& root = const_cast<Canvas*>(this)->rootCanvas();
    auto* scaler = root.GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ScaleFor({float(render::RenderSystem::kScreenWidth), float(render::RenderSystem::kScreenHeight)});
}

Vector2 Canvas::CanvasSize() const {
    float s = scaleFactor();
    return {float(render::RenderSystem::kScreenWidth) / s, float(render::RenderSystem::kScreenHeight) / s};
}

int Canvas::EffectiveSortingOrder() const {
    // Ends at the root at the latest, since a canvas with no parent canvas has its own batch.
    const Canvas* c = this;
    while (!c->OwnBatch()) c = c->ParentCanvas();
    return c->sortingOrder;
}

void Canvas::OnEnable() { EventSystem::current().Add(*this); }
void Canvas::OnDisable() {
    if (World::HasCurrent()) EventSystem::current().Remove(*this);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // In logarithms, doubling and halving weigh the same. A 1920 by 2160 screen against 1920 by
    // 1080 gives w = 0 and h = 1; a match of 0.5 then scales by 2 to the power 0.5, about 1.41.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(w + (h - w) * m);
}

CanvasGroup::Effect CanvasGroup::Of(const GameObject& go) {
    Effect e;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject().components()) {
            auto* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || !g->IsLive()) continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the whole object is read, so the ignoring group's own values still count.
        if (stop) break;
    }
    return e;
}

} // namespace engine::ui

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// A screen-overlay surface for interface elements. A root canvas (no canvas above it)
// covers the whole logical screen; its size in canvas units is the screen divided by its
// scale factor. A nested canvas lays out like any element; with overrideSorting it draws
// and takes pointers in its own sorting order, otherwise with its parent canvas.
class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    bool isRootCanvas() const { return ParentCanvas() == nullptr; }
    // The nearest canvas above this one, or null.
    Canvas* ParentCanvas() const;
    Canvas& rootCanvas();
    // Screen pixels per canvas unit (from the root's CanvasScaler, 1 without one).
    float scaleFactor() const;
    // The root canvas' size in canvas units.
    Vector2 CanvasSize() const;
    // The order the canvas draws in: its own when root or overriding, else its parent's.
    int EffectiveSortingOrder() const;
    // Whether it draws as a batch of its own (root, or overriding the sort order).
    bool OwnBatch() const { return isRootCanvas() || overrideSorting; }

    void OnEnable() override;
    void OnDisable() override;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Scales a root canvas to the screen: with ScaleWithScreenSize the reference resolution
// fits the screen, blending (logarithmically) between matching the width (0) and the
// height (1).
class CanvasScaler final : public Behaviour {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;   // ConstantPixelSize

    float ScaleFor(Vector2 screen) const;
};

// Fades and locks a subtree: alpha multiplies every graphic below; interactable and
// blocksRaycasts switch off the selectables and pointer hits below. ignoreParentGroups
// stops the groups above from counting.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups from `go` upwards allow (live groups only).
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Of(const GameObject& go);
};

} // namespace engine::ui

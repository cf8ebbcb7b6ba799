#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Component;
class GameObject;
}

namespace engine::anim {

// How clips reach the visual components they do not know: the render and interface modules
// add accessors here. Each finds its kind of component on an object (null when there is
// none) and reads or writes the property of one it found.
class PropertyHooks final {
public:
    using SpritePtr = std::shared_ptr<render::Sprite>;
    using Find = Component* (*)(GameObject&);
    struct ColorAccess {
        Find find;
        Color (*get)(Component&);
        void (*set)(Component&, Color);
    };
    struct SpriteAccess {
        Find find;
        SpritePtr (*get)(Component&);
        void (*set)(Component&, const SpritePtr&);
    };
    using SpriteLoad = std::function<SpritePtr(const std::string& path)>;

    static void AddColor(ColorAccess access);
    static void AddSprite(SpriteAccess access);
    static void SetSpriteLoader(SpriteLoad load);

    // Which accessor took an object last time and the component it found; it stands while
    // the object's components stay as they were, so a write need not search again.
    struct Sink {
        int hook = -1;
        Ref<Component> component;
        std::uint32_t version = 0;
    };

    // Through the first accessor that finds a component on the object; false when none does.
    static bool GetColor(GameObject& go, Color& out);
    static bool SetColor(GameObject& go, Color c, Sink* sink = nullptr);
    static bool GetSprite(GameObject& go, SpritePtr& out);
    static bool SetSprite(GameObject& go, const SpritePtr& sprite, Sink* sink = nullptr);
    // The sprite a key names, loaded on its first use and kept in the key.
    static const SpritePtr& SpriteOf(const AnimationClip::Key& key);
};

} // namespace engine::anim

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::anim {

// How clips reach the visual components they do not know: the render and interface modules
// add accessors here. Each accessor answers false when the object has no such component.
class PropertyHooks final {
public:
    using SpritePtr = std::shared_ptr<render::Sprite>;
    using ColorGet = std::function<bool(GameObject&, Color&)>;
    using ColorSet = std::function<bool(GameObject&, Color)>;
    using SpriteGet = std::function<bool(GameObject&, SpritePtr&)>;
    using SpriteSet = std::function<bool(GameObject&, const SpritePtr&)>;
    using SpriteLoad = std::function<SpritePtr(const std::string& path)>;

    static void AddColor(ColorGet get, ColorSet set);
    static void AddSprite(SpriteGet get, SpriteSet set);
    static void SetSpriteLoader(SpriteLoad load);

    // Through the first accessor that takes the object; false when none does.
    static bool GetColor(GameObject& go, Color& out);
    static bool SetColor(GameObject& go, Color c);
    static bool GetSprite(GameObject& go, SpritePtr& out);
    static bool SetSprite(GameObject& go, const SpritePtr& sprite);
    // The sprite a key names, loaded on its first use and kept in the key.
    static const SpritePtr& SpriteOf(const AnimationClip::Key& key);
};

} // namespace engine::anim

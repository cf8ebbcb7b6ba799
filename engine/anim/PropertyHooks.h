#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::anim {

// How clips reach the visual components they do not know: the render and interface modules
// add accessors here. Each accessor answers false when the object has no such component.
class PropertyHooks final {
public:
    using ColorGet = std::function<bool(GameObject&, Color&)>;
    using ColorSet = std::function<bool(GameObject&, Color)>;
    using SpriteSet = std::function<bool(GameObject&, const std::string& spritePath)>;

    static void AddColor(ColorGet get, ColorSet set);
    static void AddSprite(SpriteSet set);

    // Through the first accessor that takes the object; false when none does.
    static bool GetColor(GameObject& go, Color& out);
    static bool SetColor(GameObject& go, Color c);
    static bool SetSprite(GameObject& go, const std::string& spritePath);
};

} // namespace engine::anim

#include "engine/anim/PropertyHooks.h"

#include <vector>

namespace engine::anim {
namespace {
struct Table {
    std::vector<std::pair<PropertyHooks::ColorGet, PropertyHooks::ColorSet>> colors;
    std::vector<std::pair<PropertyHooks::SpriteGet, PropertyHooks::SpriteSet>> sprites;
    PropertyHooks::SpriteLoad load;
};
Table& T() {
    static Table t;
    return t;
}
} // namespace

void PropertyHooks::AddColor(ColorGet get, ColorSet set) { T().colors.emplace_back(std::move(get), std::move(set)); }
void PropertyHooks::AddSprite(SpriteGet get, SpriteSet set) { T().sprites.emplace_back(std::move(get), std::move(set)); }
void PropertyHooks::SetSpriteLoader(SpriteLoad load) { T().load = std::move(load); }

bool PropertyHooks::GetColor(GameObject& go, Color& out) {
    for (auto& [get, set] : T().colors)
        if (get(go, out)) return true;
    return false;
}

bool PropertyHooks::SetColor(GameObject& go, Color c) {
    for (auto& [get, set] : T().colors)
        if (set(go, c)) return true;
    return false;
}

bool PropertyHooks::GetSprite(GameObject& go, SpritePtr& out) {
    for (auto& [get, set] : T().sprites)
        if (get(go, out)) return true;
    return false;
}

bool PropertyHooks::SetSprite(GameObject& go, const SpritePtr& sprite) {
    for (auto& [get, set] : T().sprites)
        if (set(go, sprite)) return true;
    return false;
}

const PropertyHooks::SpritePtr& PropertyHooks::SpriteOf(const AnimationClip::Key& key) {
    if (!key.spriteLooked) {
        key.spriteLooked = true;
        if (T().load) key.sprite = T().load(key.text);
    }
    return key.sprite;
}

} // namespace engine::anim

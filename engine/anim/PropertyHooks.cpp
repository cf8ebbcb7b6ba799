#include "engine/anim/PropertyHooks.h"

#include <vector>

namespace engine::anim {
namespace {
struct Table {
    std::vector<std::pair<PropertyHooks::ColorGet, PropertyHooks::ColorSet>> colors;
    std::vector<PropertyHooks::SpriteSet> sprites;
};
Table& T() {
    static Table t;
    return t;
}
} // namespace

void PropertyHooks::AddColor(ColorGet get, ColorSet set) { T().colors.emplace_back(std::move(get), std::move(set)); }
void PropertyHooks::AddSprite(SpriteSet set) { T().sprites.push_back(std::move(set)); }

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

bool PropertyHooks::SetSprite(GameObject& go, const std::string& spritePath) {
    for (auto& set : T().sprites)
        if (set(go, spritePath)) return true;
    return false;
}

} // namespace engine::anim

/*
 * Connects animation keys to the components that show them. Two templates turn a component class
 * into a find, get and set accessor, and PropertyHooks later uses the first accessor that finds
 * its component on an object. The sprite loader turns the text of a key into a sprite or one frame
 * of a sheet.
 */
#include "engine/anim/RenderHooks.h"

#include <string>

#include "engine/anim/PropertyHooks.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::anim {
namespace {

template <class R>
void AddSpriteOf() {
    // The casts rely on get and set receiving a component that this same accessor's find returned.
    PropertyHooks::AddSprite({
        [](GameObject& go) -> Component* { return go.GetComponent<R>(); },
        [](Component& c) { return static_cast<R&>(c).sprite; },
        [](Component& c, const PropertyHooks::SpritePtr& sprite) {
            auto& r = static_cast<R&>(c);
            if (sprite && r.sprite != sprite) r.sprite = sprite;  // a missing sprite keeps the old one
        },
    });
}

// "path" or "path#i" (frame i of a sheet); logged once per path when missing.
std::shared_ptr<render::Sprite> LoadSprite(const std::string& key) {
    std::string path = key;
    int frame = -1;
    // The last '#' splits the key, so "a#b#2" means frame 2 of "a#b".
    if (auto hash = key.rfind('#'); hash != std::string::npos) {
        path = key.substr(0, hash);
        try {
            frame = std::stoi(key.substr(hash + 1));
        } catch (...) {
            // Unlike -1 (no suffix), -2 marks a suffix that is not a number, as in "hero#x":
            // nothing is loaded and the warning follows.
            frame = -2;
        }
    }
    auto sprite = frame == -2 ? nullptr : assets::Resources::Load<render::Sprite>(path);
    if (sprite && frame >= 0) {
        // With four frames, "#3" gives the last one and "#4" ends as missing; "#0" on a sprite
        // without frames gives the sprite itself.
        if (frame < static_cast<int>(sprite->frames.size())) return sprite->frames[static_cast<std::size_t>(frame)];
        if (frame == 0) return sprite;
        sprite = nullptr;
    }
    if (!sprite) Log::Warning("Animation: missing sprite '" + key + "'");
    return sprite;
}

template <class R>
void AddColorOf() {
    PropertyHooks::AddColor({
        [](GameObject& go) -> Component* { return go.GetComponent<R>(); },
        [](Component& c) { return static_cast<R&>(c).color; },
        [](Component& c, Color color) { static_cast<R&>(c).color = color; },
    });
}

} // namespace

void RegisterRenderHooks() {
    AddColorOf<render::SpriteRenderer>();
    AddColorOf<render::TextMesh>();
    AddColorOf<ui::Graphic>();
    AddSpriteOf<render::SpriteRenderer>();
    AddSpriteOf<ui::Image>();
    PropertyHooks::SetSpriteLoader(LoadSprite);
}

} // namespace engine::anim

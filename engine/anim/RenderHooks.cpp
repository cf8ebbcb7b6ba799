#include "engine/anim/RenderHooks.h"

#include <set>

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
    PropertyHooks::AddSprite([](GameObject& go, const std::string& path) {
        auto* r = go.GetComponent<R>();
        if (!r) return false;
        if (r->sprite && assets::Resources::PathOf(r->sprite.get()) == path) return true;
        auto sprite = assets::Resources::Load<render::Sprite>(path);
        if (!sprite) {
            static std::set<std::string> warned;  // once per path: clips sample every frame
            if (warned.insert(path).second) Log::Warning("Animation: missing sprite '" + path + "'");
            return true;
        }
        r->sprite = std::move(sprite);
        return true;
    });
}

template <class R>
void AddColorOf() {
    PropertyHooks::AddColor(
        [](GameObject& go, Color& out) {
            auto* r = go.GetComponent<R>();
            if (r) out = r->color;
            return r != nullptr;
        },
        [](GameObject& go, Color c) {
            auto* r = go.GetComponent<R>();
            if (r) r->color = c;
            return r != nullptr;
        });
}

} // namespace

void RegisterRenderHooks() {
    AddColorOf<render::SpriteRenderer>();
    AddColorOf<render::TextMesh>();
    AddColorOf<ui::Graphic>();
    AddSpriteOf<render::SpriteRenderer>();
    AddSpriteOf<ui::Image>();
}

} // namespace engine::anim

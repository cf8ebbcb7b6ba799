/*
 * Reads and writes colours and sprites on an object through accessors registered in one shared
 * table. The first registered accessor that finds a component on the object is used, so
 * registration order decides which wins. A setter can be given a sink that remembers this find and
 * spares the search next time.
 */
#include "engine/anim/PropertyHooks.h"

#include "engine/core/GameObject.h"

namespace engine::anim {
namespace {
struct Table {
    std::vector<PropertyHooks::ColorAccess> colors;
    std::vector<PropertyHooks::SpriteAccess> sprites;
    PropertyHooks::SpriteLoad load;
};
// Built on first use, so hooks can be registered during static initialisation in any order.
Table& T() {
    static Table t;
    return t;
}

// The first accessor that finds a component, through the sink when it still stands.
template <class Access>
Component* Found(const std::vector<Access>& hooks, GameObject& go, PropertyHooks::Sink* sink, const Access*& access) {
    // The object itself is not compared, and the hook is an index into one list, so keep a
    // separate sink per object and per kind of property.
    if (sink && sink->hook >= 0 && sink->version == go.componentsVersion())
        if (Component* c = sink->component.get()) {
            access = &hooks[static_cast<std::size_t>(sink->hook)];
            return c;
        }
    for (std::size_t i = 0; i < hooks.size(); ++i)
        if (Component* c = hooks[i].find(go)) {
            if (sink) *sink = {static_cast<int>(i), c, go.componentsVersion()};
            access = &hooks[i];
            return c;
        }
    if (sink) sink->hook = -1;
    return nullptr;
}
} // namespace

void PropertyHooks::AddColor(ColorAccess access) { T().colors.push_back(access); }
void PropertyHooks::AddSprite(SpriteAccess access) { T().sprites.push_back(access); }
void PropertyHooks::SetSpriteLoader(SpriteLoad load) { T().load = std::move(load); }

// Searches anew on each call; `out` is left as it was when false is returned.
bool PropertyHooks::GetColor(GameObject& go, Color& out) {
    const ColorAccess* a = nullptr;
    Component* c = Found(T().colors, go, nullptr, a);
    if (c) out = a->get(*c);
    return c != nullptr;
}

bool PropertyHooks::SetColor(GameObject& go, Color value, Sink* sink) {
    const ColorAccess* a = nullptr;
    Component* c = Found(T().colors, go, sink, a);
    if (c) a->set(*c, value);
    return c != nullptr;
}

bool PropertyHooks::GetSprite(GameObject& go, SpritePtr& out) {
    const SpriteAccess* a = nullptr;
    Component* c = Found(T().sprites, go, nullptr, a);
    if (c) out = a->get(*c);
    return c != nullptr;
}

bool PropertyHooks::SetSprite(GameObject& go, const SpritePtr& sprite, Sink* sink) {
    const SpriteAccess* a = nullptr;
    Component* c = Found(T().sprites, go, sink, a);
    if (c) a->set(*c, sprite);
    return c != nullptr;
}

const PropertyHooks::SpritePtr& PropertyHooks::SpriteOf(const AnimationClip::Key& key) {
    if (!key.spriteLooked) {
        // Set before loading, so a lookup that gives nothing is not repeated. The loader must
        // therefore be in place before a key is first asked for.
        key.spriteLooked = true;
        if (T().load) key.sprite = T().load(key.text);
    }
    return key.sprite;
}

} // namespace engine::anim

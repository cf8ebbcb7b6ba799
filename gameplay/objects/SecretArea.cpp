/*
 * Builds its own trigger box at Start and puts the cover in place of the content; the hero's entry
 * swaps the two and plays a sound. Enter and exit share _heroContacts, so overlapping hero
 * colliders count as one visit.
 */
#include "gameplay/objects/SecretArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Colliders.h"
#include "engine/reflect/Type.h"
#include "gameplay/level/GameplayBridge.h"

namespace {
engine::GameObject* Child(engine::Transform& t, const char* name) {
    engine::Transform* c = t.Find(name);
    return c ? &c->gameObject() : nullptr;
}
} // namespace

void SecretArea::Start() {
    auto* box = gameObject().AddComponent<engine::physics::BoxCollider2D>();
    box->set_size({triggerWidth, triggerHeight});
    // An offset of half the size puts the box's lower left corner on the origin: 1 by 1.75 gives
    // (0.5, 0.875).
    box->set_offset({triggerWidth / 2, triggerHeight / 2});
    box->set_isTrigger(true);
    _collider = box;
    _content = Child(transform(), "Content");
    _cover = Child(transform(), "Cover");
    if (auto* content = _content.get()) content->SetActive(false);
    if (auto* cover = _cover.get()) cover->SetActive(true);
}

void SecretArea::OnTriggerEnter2D(engine::physics::Collider2D& other) {
    if (!other.CompareTag("Hero")) return;
    // The hero's body and its trigger box both enter: one entry, one "Tada".
    if (_heroContacts++ > 0) return;
    if (auto* content = _content.get()) content->SetActive(true);
    if (auto* cover = _cover.get()) cover->SetActive(false);
    gameplay::PlaySound("Tada", 1.f);
}

void SecretArea::OnTriggerExit2D(engine::physics::Collider2D& other) {
    // The test above zero stops an unmatched exit from making the count negative, after which one
    // visit could act twice.
    if (other.CompareTag("Hero") && _heroContacts > 0) --_heroContacts;
}

void SecretArea::Register() {
    engine::reflect::Type<SecretArea>("SecretArea")
        .Base<engine::Behaviour>()
        .Field("triggerWidth", &SecretArea::triggerWidth)
        .Field("triggerHeight", &SecretArea::triggerHeight);
}

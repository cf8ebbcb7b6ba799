#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::physics { class BoxCollider2D; class Collider2D; }

// A hidden area: its trigger box reaches right and up from the object's origin; the hero
// entering it uncovers "Content" for good (the sound plays at every entry).
class SecretArea final : public engine::Behaviour {
public:
    float triggerWidth = 1;
    float triggerHeight = 1.75f;
    engine::Ref<engine::physics::BoxCollider2D> _collider;
    engine::Ref<engine::GameObject> _content;
    engine::Ref<engine::GameObject> _cover;

    void Start() override;
    void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics::Collider2D& other) override;

    static void Register();

private:
    int _heroContacts = 0;  // the hero's colliders inside the area
};

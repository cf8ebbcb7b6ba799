#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

// Dresses its sprite renderer as the selected hero when it starts.
class CharacterCostumeChanger final : public engine::Behaviour {
public:
    std::shared_ptr<engine::render::Sprite> costumeSwiftail;
    std::shared_ptr<engine::render::Sprite> costumeSkywyn;
    std::shared_ptr<engine::render::Sprite> costumeGrappo;

    void Start() override;

    static void Register();
};

#pragma once
#include "engine/core/Component.h"

// Sets the main camera's clear colour at start; the same value picks the cloud set.
class BackgroundColour final : public engine::Behaviour {
public:
    enum class Colours { NIGHT = 0, DAWN = 1, DUSK = 2, MOON = 3 };

    Colours Colour = Colours::NIGHT;

    void Start() override;

    static void Register();
};

#pragma once
#include <string>

#include "engine/core/Component.h"
#include "localisation/LanguageController.h"

// A sprite from the language table's images, on the object's UI image or else its sprite
// renderer; refreshed whenever the game's language tables change while the object lives.
class DynamicImage : public engine::Behaviour {
public:
    static void Register();

    void Start() override;
    void OnDestroy() override;
    void Refresh();

    std::string id;

private:
    LanguageController::OnChangeLanguage::Scoped _languageChanged;
};

#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "localisation/LanguageController.h"

namespace engine::ui { class Text; }

// One language of the picker; its press sends "SelectLanguage" with its code up the hierarchy.
class LanguageSelectButton : public engine::Behaviour {
public:
    static void Register();

    void OnSelect();

    LanguageType language = LanguageType::ENGLISH; // not read by code
    std::string languageName;                       // the text-service code
};

// The language picker: a closed button showing the current language, and the open list of
// the other languages. Starts closed whenever it is enabled.
class LanguageSelectDropdown : public engine::Behaviour {
public:
    static void Register();

    void OnEnable() override;
    void Start() override;

    bool isOpen() const { return _isOpen; }
    void Open();
    void Close();
    // Reports the choice, changes the text service's language, then updates and closes.
    void SelectLanguage(std::string language);
    // Hides the current language's button and copies its label to the nameplate.
    void UpdateContent();

    engine::Ref<engine::ui::Text> LanguageNameplate;
    engine::Ref<engine::GameObject> BtnDropDown;
    engine::Ref<engine::GameObject> PanelDropDown;
    std::vector<engine::Ref<LanguageSelectButton>> buttons;
    bool _isOpen = false;
};

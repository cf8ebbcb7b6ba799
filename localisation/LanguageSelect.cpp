/*
 * Lets the player pick the text service's language from a list. A button press goes up the
 * hierarchy as a message carrying the button's code; the dropdown's SelectLanguage hands that code
 * to the service, redraws and closes. UpdateContent derives what is shown from the service's
 * current code, so it has to run after a change. Open and Close keep the dropdown button and the
 * panel in opposite states.
 */
#include "localisation/LanguageSelect.h"

#include "engine/reflect/Type.h"
#include "engine/ui/Text.h"
#include "framework/Services.h"
#include "gameplay/GameManager.h"
#include "localisation/CMS.h"

void LanguageSelectButton::Register() {
    engine::reflect::Type<LanguageSelectButton>("LanguageSelectButton")
        .Base<engine::Behaviour>()
        .Field("language", &LanguageSelectButton::language)
        .Field("languageName", &LanguageSelectButton::languageName)
        .Method("OnSelect", &LanguageSelectButton::OnSelect);
}

// The message goes by name, so this string must equal the method name that LanguageSelectDropdown
// registers.
void LanguageSelectButton::OnSelect() { SendMessageUpwards("SelectLanguage", languageName); }

void LanguageSelectDropdown::Register() {
    engine::reflect::Type<LanguageSelectDropdown>("LanguageSelectDropdown")
        .Base<engine::Behaviour>()
        .Field("LanguageNameplate", &LanguageSelectDropdown::LanguageNameplate)
        .Field("BtnDropDown", &LanguageSelectDropdown::BtnDropDown)
        .Field("PanelDropDown", &LanguageSelectDropdown::PanelDropDown)
        .Field("buttons", &LanguageSelectDropdown::buttons)
        .Field("_isOpen", &LanguageSelectDropdown::_isOpen)
        .Method("Open", &LanguageSelectDropdown::Open)
        .Method("Close", &LanguageSelectDropdown::Close)
        .Method("SelectLanguage", &LanguageSelectDropdown::SelectLanguage)
        .Method("UpdateContent", &LanguageSelectDropdown::UpdateContent);
}

void LanguageSelectDropdown::OnEnable() {
    UpdateContent();
    Close();
}

void LanguageSelectDropdown::Start() { UpdateContent(); }

void LanguageSelectDropdown::Open() {
    _isOpen = true;
    if (auto* b = BtnDropDown.get()) b->SetActive(false);
    if (auto* p = PanelDropDown.get()) p->SetActive(true);
    UpdateContent();
}

void LanguageSelectDropdown::Close() {
    _isOpen = false;
    if (auto* b = BtnDropDown.get()) b->SetActive(true);
    if (auto* p = PanelDropDown.get()) p->SetActive(false);
}

void LanguageSelectDropdown::SelectLanguage(std::string language) {
    // The choice is reported even when there is no text service or the language is already
    // current.
    GameManager::TrackEvent("language", "Select_Language", language);
    if (auto* cms = Brackenfold::Services::CMS()) cms->SetLanguage(language);
    UpdateContent();
    Close();
}

void LanguageSelectDropdown::UpdateContent() {
    const auto* cms = Brackenfold::Services::CMS();
    const std::string current = cms ? cms->GetCurrentLanguage() : std::string();
    for (const auto& ref : buttons) {
        LanguageSelectButton* button = ref.get();
        if (!button) continue;
        // Codes are compared exactly. With "fr" current, the button named "fr" is hidden and the
        // others are shown; if no button matches, the nameplate keeps its last label.
        const bool isCurrent = button->languageName == current;
        button->gameObject().SetActive(!isCurrent);
        if (!isCurrent) continue;
        auto* label = button->GetComponentInChildren<engine::ui::Text>(true);
        if (auto* plate = LanguageNameplate.get(); plate && label) {
            // Text and font are copied together, so the nameplate shows the name in the face its
            // button uses.
            plate->text = label->text;
            plate->font = label->font;
        }
    }
}

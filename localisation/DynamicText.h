#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "localisation/CMS.h"

namespace engine::render { class TextMesh; }
namespace engine::ui { class Text; }

// A text by key given as an id ("#MORE_APPS" shows the key MORE_APPS) on the object's UI
// text, refreshed on every language change of the text service while the object lives.
class DynamicText : public engine::Behaviour {
public:
    static void Register();

    void Start() override { beginText(); }
    void OnDestroy() override;

    // The start step: takes the components, follows language changes, shows the text.
    virtual void beginText();
    virtual void GetComponents();
    // The language table's entry of `id`, with its font (else defaultFont). No caller.
    virtual void SetData();
    virtual void SetText(const std::string& text);
    void UpdateTextInEditor();
    void SetTextInEditor();

    // The text key: the id without a leading "#".
    std::string Key() const;

    std::string id;
    std::string defaultFont;
    std::string lastUsedText;
    engine::Ref<engine::ui::Text> textbox;

protected:
    virtual bool HasTextComponent() const;
    void Refresh();

private:
    Brackenfold::CMS::CMSEvent::Scoped _languageChanged;
};

// The same on the object's world-space text.
class DynamicTextMesh : public DynamicText {
public:
    static void Register();

    void GetComponents() override;
    void SetText(const std::string& text) override;

    int fontSize = 100;
    engine::Ref<engine::render::TextMesh> textMesh;

protected:
    bool HasTextComponent() const override;
};

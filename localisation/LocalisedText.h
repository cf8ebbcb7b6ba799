#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "localisation/CMS.h"

namespace engine::render { class TextMesh; }
namespace engine::ui { class Text; }

// What the three localised text components share: the text key (an Android store may use a
// key of its own) and the refresh on the text service's language change. They take their
// components and show the text when they start; destroyed, they no longer refresh.
class LocalisedTextBase : public engine::Behaviour {
public:
    static void Register();

    void Start() override;
    void OnDestroy() override;

    // The key in use: androidCmsKeyString on the Android stores when AndroidSpecificText is set.
    std::string Key() const;
    // The key picker's index for a list of keys: kept unless the list's length changed, then
    // the position of itemName (0 when absent or empty); never negative, at most the length.
    static int CheckIfMenuItemChanged(int lastCheckedLength, int index, const std::vector<std::string>& names,
                                      const std::string* itemName);
    // Previews read the sheets themselves.
    void UpdateTextInEditor();
    void SetTextInEditor();

    std::string cmsKeyString;
    bool AndroidSpecificText = false;
    std::string androidCmsKeyString;
    int cmsKeyIndex = 0;
    int cmsKeysLength = 0;
    std::string lastUsedText;

protected:
    virtual void GetComponents() {}
    virtual void ShowText(const std::string&) {}
    void Refresh();

private:
    Brackenfold::CMS::CMSEvent::Scoped _languageChanged;
};

// A text by key on a plain UI text and a rich UI text, either or both. The object's own text
// fills the slot of its kind; the other may be set in the scene.
class LocalisedText : public LocalisedTextBase {
public:
    static void Register();

    engine::Ref<engine::ui::Text> textbox;     // richText off
    engine::Ref<engine::ui::Text> richTextBox; // richText on

protected:
    void GetComponents() override;
    void ShowText(const std::string& text) override;
};

// A text by key on the object's world-space text.
class LocalisedWorldText : public LocalisedTextBase {
public:
    static void Register();

    engine::Ref<engine::render::TextMesh> pWorldText;

protected:
    void GetComponents() override;
    void ShowText(const std::string& text) override;
};

// A text by key on the object's rich text on a canvas.
class LocalisedCanvasText : public LocalisedTextBase {
public:
    static void Register();

    engine::Ref<engine::ui::Text> pCanvasText;

protected:
    void GetComponents() override;
    void ShowText(const std::string& text) override;
};

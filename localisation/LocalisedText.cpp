/*
 * Shows a string, looked up by key in the text service, on an object's text component and
 * refreshes it when the service reports a language change. The base class chooses the key and
 * drives the refresh, while each derived class finds its target in GetComponents and writes to it
 * in ShowText. Start must find the targets before the first refresh, because ShowText skips a
 * target that is not set. The editor preview uses the same ShowText but takes its string from
 * lastUsedText.
 */
#include "localisation/LocalisedText.h"

#include "engine/reflect/Type.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "framework/BF_BuildSettings.h"
#include "framework/Services.h"
#include "localisation/CMSAttributes.h"

#include <algorithm>

void LocalisedTextBase::Register() {
    // FieldAttribute names no field, so it belongs to the Field call just before it; keep each
    // pair together.
    engine::reflect::Type<LocalisedTextBase>("LocalisedTextBase")
        .Base<engine::Behaviour>()
        .Field("cmsKeyString", &LocalisedTextBase::cmsKeyString)
        .FieldAttribute(Brackenfold::CMSAttribute::kName)
        .Field("AndroidSpecificText", &LocalisedTextBase::AndroidSpecificText)
        .Field("androidCmsKeyString", &LocalisedTextBase::androidCmsKeyString)
        .FieldAttribute(Brackenfold::CMSAttribute::kName)
        .Field("cmsKeyIndex", &LocalisedTextBase::cmsKeyIndex)
        .Field("cmsKeysLength", &LocalisedTextBase::cmsKeysLength)
        .Field("lastUsedText", &LocalisedTextBase::lastUsedText);
}

void LocalisedTextBase::Start() {
    GetComponents();
    Refresh();
    // The handler captures a bare this, so the subscription must not outlive the component;
    // OnDestroy resets it.
    if (auto* cms = Brackenfold::Services::CMS())
        _languageChanged = Brackenfold::CMS::CMSEvent::Scoped(cms->EventLanguageChanged, [this] { Refresh(); });
}

void LocalisedTextBase::OnDestroy() { _languageChanged.Reset(); }

std::string LocalisedTextBase::Key() const {
    const BF_BuildSettings* settings = Brackenfold::Services::BuildSettings();
    const bool android = settings && (settings->platform == BF_BuildPlatforms::GooglePlay ||
                                      settings->platform == BF_BuildPlatforms::Amazon);
    // Missing build settings count as not Android. An empty androidCmsKeyString is still returned,
    // with no fallback to cmsKeyString.
    return AndroidSpecificText && android ? androidCmsKeyString : cmsKeyString;
}

void LocalisedTextBase::Refresh() {
    const auto* cms = Brackenfold::Services::CMS();
    if (!cms) return;
    ShowText(cms->GetText(Key()));
}

int LocalisedTextBase::CheckIfMenuItemChanged(int lastCheckedLength, int index, const std::vector<std::string>& names,
                                              const std::string* itemName) {
    const int length = static_cast<int>(names.size());
    if (length != lastCheckedLength) {
        index = 0;
        if (itemName) {
            auto it = std::find(names.begin(), names.end(), *itemName);
            // A name that is not found gives -1, which the clamp below turns into 0. With names a,
            // b, c and a last length of 2, itemName "c" gives 2.
            index = it == names.end() ? -1 : static_cast<int>(it - names.begin());
        }
    }
    return std::clamp(index, 0, std::max(length, 0));
}

// Only stores the preview string; SetTextInEditor then displays it.
void LocalisedTextBase::UpdateTextInEditor() { lastUsedText = Brackenfold::CMS::GetTextInEditor(Key()); }

void LocalisedTextBase::SetTextInEditor() {
    GetComponents();
    ShowText(lastUsedText);
}

void LocalisedText::Register() {
    engine::reflect::Type<LocalisedText>("LocalisedText")
        .Base<LocalisedTextBase>()
        .Field("textbox", &LocalisedText::textbox)
        .Field("richTextBox", &LocalisedText::richTextBox);
}

void LocalisedText::GetComponents() {
    auto* text = gameObject().GetComponent<engine::ui::Text>();
    if (!text) return;
    // The slot is a reference, so the assignment below fills the member itself. A slot already set
    // is kept.
    auto& slot = text->richText ? richTextBox : textbox;
    if (!slot) slot = text;
}

void LocalisedText::ShowText(const std::string& text) {
    if (auto* t = textbox.get()) t->text = text;
    if (auto* t = richTextBox.get()) t->text = text;
}

void LocalisedWorldText::Register() {
    engine::reflect::Type<LocalisedWorldText>("LocalisedWorldText")
        .Base<LocalisedTextBase>()
        .Field("pWorldText", &LocalisedWorldText::pWorldText);
}

void LocalisedWorldText::GetComponents() {
    if (!pWorldText) pWorldText = gameObject().GetComponent<engine::render::TextMesh>();
}

void LocalisedWorldText::ShowText(const std::string& text) {
    if (auto* t = pWorldText.get()) t->text = text;
}

void LocalisedCanvasText::Register() {
    engine::reflect::Type<LocalisedCanvasText>("LocalisedCanvasText")
        .Base<LocalisedTextBase>()
        .Field("pCanvasText", &LocalisedCanvasText::pCanvasText);
}

void LocalisedCanvasText::GetComponents() {
    // Takes the text component whatever its richText switch says, unlike LocalisedText.
    if (!pCanvasText) pCanvasText = gameObject().GetComponent<engine::ui::Text>();
}

void LocalisedCanvasText::ShowText(const std::string& text) {
    if (auto* t = pCanvasText.get()) t->text = text;
}

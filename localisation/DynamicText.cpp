/*
 * Keeps a text component showing the text service's string for an id. Starting caches the
 * component, subscribes to the language event and runs Refresh, which later events run again; the
 * lookup is shared, while the virtual GetComponents, HasTextComponent and SetText decide which
 * kind of component is written. The three must agree on one reference, and GetComponents has to
 * run first, since the other two only test or use what it stored.
 */
#include "localisation/DynamicText.h"

#include "engine/reflect/Type.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "framework/Services.h"
#include "localisation/LanguageController.h"

void DynamicText::Register() {
    engine::reflect::Type<DynamicText>("DynamicText")
        .Base<engine::Behaviour>()
        .Field("textId", &DynamicText::id)  // "id" is the scene format's own key
        .Field("defaultFont", &DynamicText::defaultFont)
        .Field("lastUsedText", &DynamicText::lastUsedText)
        .Field("textbox", &DynamicText::textbox);
}

void DynamicTextMesh::Register() {
    engine::reflect::Type<DynamicTextMesh>("DynamicTextMesh")
        .Base<DynamicText>()
        .Field("fontSize", &DynamicTextMesh::fontSize)
        .Field("textMesh", &DynamicTextMesh::textMesh);
}

// Only one mark is removed, so "##A" gives "#A". The emptiness test must come first because
// front() on an empty string is undefined.
std::string DynamicText::Key() const { return !id.empty() && id.front() == '#' ? id.substr(1) : id; }

void DynamicText::beginText() {
    GetComponents();
    if (auto* cms = Brackenfold::Services::CMS())
        _languageChanged = Brackenfold::CMS::CMSEvent::Scoped(cms->EventLanguageChanged, [this] { Refresh(); });
    Refresh();
}

void DynamicText::OnDestroy() { _languageChanged.Reset(); }

void DynamicText::GetComponents() {
    textbox = gameObject().GetComponent<engine::ui::Text>();
    // Remembered as the face SetData falls back to; each call overwrites the former value while a
    // textbox exists.
    if (auto* t = textbox.get()) defaultFont = t->font;
}

bool DynamicText::HasTextComponent() const { return static_cast<bool>(textbox); }

void DynamicText::Refresh() {
    const auto* cms = Brackenfold::Services::CMS();
    if (id.empty() || !HasTextComponent() || !cms) return;
    SetText(cms->GetText(Key()));
}

void DynamicText::SetText(const std::string& text) {
    if (auto* t = textbox.get()) t->text = text;
}

void DynamicText::SetData() {
    const auto entry = LanguageController::GetText(id);
    auto* t = textbox.get();
    if (!entry || !t) return;
    t->text = entry->text;
    // The entry names a font id, which the fonts table turns into a face name. An unlisted id
    // falls to defaultFont, and if that is empty too the current face stays.
    if (auto font = LanguageController::GetFont(entry->font))
        t->font = *font;
    else if (!defaultFont.empty())
        t->font = defaultFont;
}

void DynamicText::UpdateTextInEditor() { lastUsedText = Brackenfold::CMS::GetTextInEditor(Key()); }

void DynamicText::SetTextInEditor() {
    GetComponents();
    SetText(lastUsedText);
}

// The engine's world text has no face of its own; defaultFont stays as set.
void DynamicTextMesh::GetComponents() {
    textMesh = gameObject().GetComponent<engine::render::TextMesh>();
    if (auto* t = textMesh.get()) fontSize = t->fontSize;
}

bool DynamicTextMesh::HasTextComponent() const { return static_cast<bool>(textMesh); }

void DynamicTextMesh::SetText(const std::string& text) {
    if (auto* t = textMesh.get()) t->text = text;
}

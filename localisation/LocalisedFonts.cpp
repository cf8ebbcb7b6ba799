/*
 * Chooses a font for a language in two separate ways. LocalisedFontSwapper loads a JSON asset at
 * start, takes the set for the text service's language and writes face, margin and spacing to a
 * text once; it does not follow later changes. LocalisedFontData searches a list held on the
 * component and shortens the language code until a key fits. The asset lookup instead matches the
 * code exactly or gives the default set.
 */
#include "localisation/LocalisedFonts.h"
#include "engine/core/Json.h"

#include "engine/assets/Decoders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Services.h"
#include "localisation/CMS.h"

#include <nlohmann/json.hpp>

namespace {
LocalisedFontSet ReadSet(const nlohmann::json& j) {
    LocalisedFontSet set;
    // Wrong or missing values do not fail the read: a string becomes empty and a number 0.
    if (!j.is_object()) return set;
    auto str = [&](const char* k) {
        auto it = j.find(k);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto num = [&](const char* k) {
        auto it = j.find(k);
        return it != j.end() && it->is_number() ? it->get<float>() : 0.0f;
    };
    set.Language = str("Language");
    set.Font = str("Font");
    set.TopMargin = num("TopMargin");
    set.LineSpacing = num("LineSpacing");
    set.YOffset = num("YOffset");
    return set;
}
} // namespace

const LocalisedFontSet& LocalisedFontAssets::GetFont(const std::string& language) const {
    // The first match wins, and the returned reference lives only as long as this asset object.
    for (const auto& set : FallbackFontsForLanguage)
        if (set.Language == language) return set;
    return DefaultFont;
}

std::shared_ptr<LocalisedFontAssets> LocalisedFontAssets::Parse(const std::string& text, const std::string& name) {
    const auto doc = engine::ParseJson(text);
    if (!doc.is_object()) {
        engine::Log::Error(name + ": the localised fonts are not a JSON object");
        return nullptr;
    }
    auto assets = std::make_shared<LocalisedFontAssets>();
    if (auto it = doc.find("DefaultFont"); it != doc.end()) assets->DefaultFont = ReadSet(*it);
    if (auto it = doc.find("FallbackFontsForLanguage"); it != doc.end() && it->is_array())
        for (const auto& entry : *it) assets->FallbackFontsForLanguage.push_back(ReadSet(entry));
    return assets;
}

void LocalisedFontAssets::RegisterAsset() {
    engine::assets::Decoders::Register<LocalisedFontAssets>({".json"}, [](const engine::assets::DecodeInput& in) {
        return Parse(std::string(in.bytes.begin(), in.bytes.end()), in.name);
    });
}

void LocalisedFontSwapper::Register() {
    engine::reflect::Type<LocalisedFontSwapper>("LocalisedFontSwapper")
        .Base<engine::Behaviour>()
        .Field("_richText", &LocalisedFontSwapper::_richText);
}

void LocalisedFontSwapper::Start() {
    _assets = engine::assets::Resources::Load<LocalisedFontAssets>(LocalisedFontAssets::RESOURCE_PATH);
    if (!_richText) _richText = gameObject().GetComponent<engine::ui::Text>();
    engine::ui::Text* text = _richText.get();
    if (!_assets || !text) {
        _assets.reset();
        return;
    }
    const auto* cms = Brackenfold::Services::CMS();
    // This reference points into _assets, so _assets may be released only after the last use of
    // the set below.
    const LocalisedFontSet& set = _assets->GetFont(cms ? cms->GetCurrentLanguage() : std::string());
    // Only the face is conditional; a margin or spacing absent from the JSON is written as 0.
    if (!set.Font.empty()) text->font = set.Font;
    text->marginTop = set.TopMargin;
    text->lineSpacing = set.LineSpacing;
    // Only a line break in the text itself counts, not wrapping. With y at 10 and YOffset 4 the
    // text moves to 6; the shift is relative, so applying it twice would add up.
    if (text->text.find('\n') != std::string::npos)
        if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
            auto p = rect->anchoredPosition();
            rect->set_anchoredPosition({p.x, p.y - set.YOffset});
        }
    _assets.reset();
}

void LocalisedFontData::Register() {
    engine::reflect::Type<LocalisedFontData>("LocalisedFontData")
        .Base<engine::Behaviour>()
        .Field("Fonts", &LocalisedFontData::Fonts);
}

LocalisedFont LocalisedFontData::GetFont(const std::string& lang) const {
    const LocalisedFont* found = nullptr;
    // The loop runs to the end, so the last entry with a given key wins.
    for (const auto& font : Fonts)
        if (font.key && *font.key == lang) found = &font;
    if (found) return *found;
    // Drops the last part and tries again: "zh_Hant_HK" tries "zh_Hant", then "zh". Each step
    // shortens the code, so the search ends, with an empty LocalisedFont when nothing fits.
    if (const auto cut = lang.rfind('_'); cut != std::string::npos) return GetFont(lang.substr(0, cut));
    return {};
}

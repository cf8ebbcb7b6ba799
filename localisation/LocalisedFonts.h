#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldCodec.h"

namespace engine::ui { class Text; }

// The rich-text font of one language code. Font is a face name; "" keeps the text's face.
struct LocalisedFontSet {
    std::string Language;
    std::string Font;
    float TopMargin = 0;
    float LineSpacing = 0;
    float YOffset = 0;
};

// The resource "Fonts/LocalisedFonts": a default set and sets per language code.
class LocalisedFontAssets final {
public:
    static constexpr const char* RESOURCE_PATH = "Fonts/LocalisedFonts";

    LocalisedFontSet DefaultFont;
    std::vector<LocalisedFontSet> FallbackFontsForLanguage;

    // The first set whose Language equals `language` exactly; otherwise DefaultFont.
    const LocalisedFontSet& GetFont(const std::string& language) const;

    static std::shared_ptr<LocalisedFontAssets> Parse(const std::string& text, const std::string& name);
    static void RegisterAsset();
};

// Applies the current language's set to the object's rich text once, when it starts.
class LocalisedFontSwapper : public engine::Behaviour {
public:
    static void Register();

    void Start() override;

    engine::Ref<engine::ui::Text> _richText;

private:
    std::shared_ptr<const LocalisedFontAssets> _assets;
};

struct LocalisedFont {
    std::optional<std::string> key;
    std::string defaultFont;
    std::string titleFont;
};

namespace engine::reflect {
// {"key": code, "defaultFont": face, "titleFont": face}; "key" may be absent (no key).
template <>
struct FieldCodec<LocalisedFont> {
    static bool Read(LocalisedFont& v, const json& j, scene::LoadContext&) {
        if (!j.is_object()) return false;
        v = {};
        if (auto it = j.find("key"); it != j.end() && it->is_string()) v.key = it->get<std::string>();
        v.defaultFont = j.value("defaultFont", std::string());
        v.titleFont = j.value("titleFont", std::string());
        return true;
    }
    static json Write(const LocalisedFont& v) {
        json j = {{"defaultFont", v.defaultFont}, {"titleFont", v.titleFont}};
        if (v.key) j["key"] = *v.key;
        return j;
    }
};
} // namespace engine::reflect

// Plain fonts by language code. Nothing calls it.
class LocalisedFontData : public engine::Behaviour {
public:
    static void Register();

    // The last entry for `lang`; else the answer for `lang` cut before its last "_"; else empty.
    LocalisedFont GetFont(const std::string& lang) const;

    std::vector<LocalisedFont> Fonts;
};

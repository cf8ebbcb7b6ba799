#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/FieldCodec.h"

enum class UITextType { Default = 0, Title = 1 };

// A font pair: faces by name for a plain UI text and for a rich text.
struct TextFontData {
    std::string Font;
    std::string RichFont;
};

// The interface font presets, the resource "UI/UIConfig":
//   {"Default": {"Font": face, "RichFont": face}, "Title": {...}}.
class UIConfig final {
public:
    static constexpr const char* RESOURCE_PATH = "UI/UIConfig";

    TextFontData Default;
    TextFontData Title;

    const TextFontData& GetDataForType(UITextType t) const { return t == UITextType::Title ? Title : Default; }
    // The hook for common text tags. There are none, so a text passes unchanged.
    static std::string ReplaceCommonTags(const std::string& s) { return s; }

    // Null (and a log line) when `text` is not such an object.
    static std::shared_ptr<UIConfig> Parse(const std::string& text, const std::string& name);
    // The resource decoder.
    static void RegisterAsset();
};

// Applies a font pair to the object's text when the object is created: its own pair when
// OverrideFont is set, else the pair of its type from GameData's UIConfig.
class UIConfigSetter : public engine::Behaviour {
public:
    static void Register();

    void Awake() override;
    void Start() override;

    UITextType textType = UITextType::Default;
    bool OverrideFont = false;
    TextFontData OverrideFontData;
    bool CheckTextTags = false;
};

namespace engine::reflect {
template <>
struct FieldCodec<TextFontData> {
    static bool Read(TextFontData& v, const json& j, scene::LoadContext&) {
        if (!j.is_object()) return false;
        v.Font = j.value("Font", std::string());
        v.RichFont = j.value("RichFont", std::string());
        return true;
    }
    static json Write(const TextFontData& v) { return json{{"Font", v.Font}, {"RichFont", v.RichFont}}; }
};
} // namespace engine::reflect

/*
 * Reads pairs of interface fonts from JSON and applies one to an object's text component. The
 * registered decoder passes the bytes to Parse, which builds a config with a default and a title
 * pair. On Awake, UIConfigSetter picks its own pair or the one GameData's config holds for its
 * type, and the text's richText switch then selects the face within that pair.
 */
#include "localisation/UIConfig.h"
#include "engine/core/Json.h"

#include "engine/assets/Decoders.h"
#include "engine/core/Log.h"
#include "engine/reflect/Type.h"
#include "engine/ui/Text.h"
#include "framework/GameData.h"
#include "framework/GameService.h"

namespace {
// Lenient by design of its checks: a missing pair, or a face that is absent or not a string,
// leaves an empty name instead of failing the whole config.
TextFontData ReadPair(const nlohmann::json& doc, const char* key) {
    TextFontData pair;
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_object()) return pair;
    auto face = [&](const char* member) {
        auto m = it->find(member);
        return m != it->end() && m->is_string() ? m->get<std::string>() : std::string();
    };
    pair.Font = face("Font");
    pair.RichFont = face("RichFont");
    return pair;
}
} // namespace

std::shared_ptr<UIConfig> UIConfig::Parse(const std::string& text, const std::string& name) {
    const auto doc = engine::ParseJson(text);
    if (!doc.is_object()) {
        engine::Log::Error(name + ": the interface font presets are not a JSON object");
        return nullptr;
    }
    auto config = std::make_shared<UIConfig>();
    config->Default = ReadPair(doc, "Default");
    config->Title = ReadPair(doc, "Title");
    return config;
}

void UIConfig::RegisterAsset() {
    engine::assets::Decoders::Register<UIConfig>({".json"}, [](const engine::assets::DecodeInput& in) {
        return Parse(std::string(in.bytes.begin(), in.bytes.end()), in.name);
    });
}

void UIConfigSetter::Register() {
    engine::reflect::EnumNames::Register<UITextType>({{"Default", UITextType::Default}, {"Title", UITextType::Title}});
    engine::reflect::Type<UIConfigSetter>("UIConfigSetter")
        .Base<engine::Behaviour>()
        .Field("textType", &UIConfigSetter::textType)
        .Field("OverrideFont", &UIConfigSetter::OverrideFont)
        .Field("OverrideFontData", &UIConfigSetter::OverrideFontData)
        .Field("CheckTextTags", &UIConfigSetter::CheckTextTags);
}

void UIConfigSetter::Awake() {
    // Declared outside the branch because pair may point into this config; the shared pointer
    // keeps it alive until the font is assigned.
    std::shared_ptr<const UIConfig> config;
    const TextFontData* pair = nullptr;
    if (OverrideFont) {
        pair = &OverrideFontData;
    } else if (GameData* data = GameService::Data()) {
        config = data->UIConfig();
        if (config) pair = &config->GetDataForType(textType);
    }
    // The engine has one text component; its richText switch tells the two kinds apart.
    auto* text = gameObject().GetComponent<engine::ui::Text>();
    if (!text) return;
    // Without a pair the text keeps its font.
    if (pair) text->font = text->richText ? pair->RichFont : pair->Font;
    if (CheckTextTags) text->text = UIConfig::ReplaceCommonTags(text->text);
}

void UIConfigSetter::Start() {
    // Repeats the tag pass of Awake, so a text set between the two calls goes through it as well.
    if (!CheckTextTags) return;
    if (auto* text = gameObject().GetComponent<engine::ui::Text>()) text->text = UIConfig::ReplaceCommonTags(text->text);
}

/*
 * Checks which font a text ends up with, and how far it moves, when a setter or a swapper sits
 * beside it. Load sets the device language, brings up a scene of services, adds a scene of texts
 * beside it and steps one frame, after which the cases read the texts back by name. The presets
 * are written by SetUp with names and offsets that all differ, so a result shows which entry was
 * applied. The last case queries a font table directly, without scenes.
 */
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisedFonts.h"
#include "localisation/UIConfig.h"

#include <filesystem>

namespace {
namespace fs = std::filesystem;
using engine::GameObject;
using engine::scene::SceneManager;
using nlohmann::json;

// The app controller refers to the service by its id, so the ref and the id 2 must stay equal. In
// nlohmann json a brace list of pairs that each start with a string becomes an object and other
// lists become arrays, so one brace more or less changes the shape of the scene.
json Services() {
    return {{{"id", 1}, {"name", "AppController"},
             {"components", {{{"type", "Brackenfold::BaseAppController"}, {"StartupItems", {{{"ref", 2}}}}}}}},
            {{"id", 2}, {"name", "GameService"}, {"components", {{{"type", "GameService"}}}}}};
}

// Each text starts at y 100, the height from which the swap cases measure.
json TextObject(const std::string& name, json text, json component) {
    return {{"name", name},
            {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {0, 100}}}, std::move(text), std::move(component)}}};
}

// The services with the built sheets and the device on `device`, then a scene of texts.
class FontPresetsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fs::create_directories(dir / "assets/Resources/Localised/Strings");
        fs::copy(fs::path(GAME_ASSETS_DIR) / "Resources/Localised/Strings/CMS", dir / "assets/Resources/Localised/Strings/CMS");
        WriteResource("UI/UIConfig.json", R"({"Default": {"Font": "Plain", "RichFont": "PlainRich"},
                                             "Title": {"Font": "Title", "RichFont": "TitleRich"}})");
        // The default set has an empty Font, which leaves a text its own face but still applies
        // the offset of 10. The offsets 10, 20 and 30 tell the sets apart.
        WriteResource("Fonts/LocalisedFonts.json", R"({
            "DefaultFont": {"Language": "", "Font": "", "TopMargin": 1, "LineSpacing": 1, "YOffset": 10},
            "FallbackFontsForLanguage": [{"Language": "zh_Hans", "Font": "Han", "YOffset": 20},
                                         {"Language": "ko", "Font": "Hangul", "YOffset": 30}]})");
    }
    // The bridge is in place before the first scene loads, so the services start with the wanted
    // language. The texts come second and are added, since their components rely on those
    // services.
    void Load(const std::string& device, json objects) {
        auto bridge = std::make_unique<engine::platform::DesktopAndroidBridge>();
        bridge->SetLanguageOverride(device);
        engine::platform::Platform::SetAndroid(std::move(bridge));
        WriteScene("Services", {{"objects", Services()}});
        WriteScene("Texts", {{"objects", std::move(objects)}});
        ASSERT_TRUE(SceneManager::LoadSceneNow("Services"));
        ASSERT_TRUE(SceneManager::LoadSceneNow("Texts", true));
        Step(1);
    }
    static engine::ui::Text& TextOf(const std::string& name) { return *GameObject::Find(name)->GetComponent<engine::ui::Text>(); }
    static float Y(const std::string& name) {
        return GameObject::Find(name)->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y;
    }
};

// A setter takes RichFont for a rich text and Font for a plain one. Rich leaves richText unset and
// gets PlainRich, so texts are rich unless told otherwise; a setter without a textType uses the
// Default pair.
TEST_F(FontPresetsTest, SettersApplyTheirTypesPairOrTheirOwn) {
    const json setter = {{"type", "UIConfigSetter"}};
    Load("en_GB", {TextObject("Plain", {{"type", "Text"}, {"richText", false}}, setter),
                   TextObject("Rich", {{"type", "Text"}}, setter),
                   TextObject("Title", {{"type", "Text"}, {"richText", false}}, {{"type", "UIConfigSetter"}, {"textType", "Title"}}),
                   TextObject("Own", {{"type", "Text"}},
                              {{"type", "UIConfigSetter"}, {"OverrideFont", true}, {"OverrideFontData", {{"Font", "A"}, {"RichFont", "B"}}}}),
                   TextObject("Tags", {{"type", "Text"}, {"text", "Play now. (2+2)?"}},
                              {{"type", "UIConfigSetter"}, {"CheckTextTags", true}})});
    EXPECT_EQ(TextOf("Plain").font, "Plain");
    EXPECT_EQ(TextOf("Rich").font, "PlainRich");
    EXPECT_EQ(TextOf("Title").font, "Title");
    // The override pair follows the same rule: this text is rich, so it gets B and not A.
    EXPECT_EQ(TextOf("Own").font, "B");
    EXPECT_EQ(TextOf("Tags").text, "Play now. (2+2)?") << "a text without tags shows as written";
}

struct SwapCase {
    const char* device;
    const char* font;  // the face afterwards
    float lineMove;    // how far a two-line text moves down
};

class FontSwap : public FontPresetsTest, public ::testing::WithParamInterface<SwapCase> {};

// Only the text with a line break moves, and it moves down: for ko from 100 to 100 - 30 = 70,
// while the single line stays at 100. Both get the new face.
TEST_P(FontSwap, TheLanguagesSetAppliesOnceAtStart) {
    const SwapCase& c = GetParam();
    const json swapper = {{"type", "LocalisedFontSwapper"}};
    Load(c.device, {TextObject("OneLine", {{"type", "Text"}, {"font", "Own"}, {"text", "one"}}, swapper),
                    TextObject("TwoLines", {{"type", "Text"}, {"font", "Own"}, {"text", "one\ntwo"}}, swapper)});
    EXPECT_EQ(TextOf("OneLine").font, c.font);
    EXPECT_EQ(Y("OneLine"), 100.0f);
    EXPECT_EQ(Y("TwoLines"), 100.0f - c.lineMove);
    // If the offset were applied again on a later frame, the ko text would drop from 70 to 40.
    Step(3);
    EXPECT_EQ(Y("TwoLines"), 100.0f - c.lineMove) << "moved once";
}

INSTANTIATE_TEST_SUITE_P(FontPresets, FontSwap, ::testing::Values(
    SwapCase{"ko", "Hangul", 30},
    SwapCase{"zh_Hans", "Han", 20},
    SwapCase{"zh_Hant", "Own", 10},  // no set of its own: matching is exact, the default keeps the face
    SwapCase{"en_GB", "Own", 10}));

// pt_BR has no entry, so it is cut to pt and found. fr_CA is cut to fr, which is not listed
// either, and the result then comes back with no key, which is how a caller can tell that nothing
// matched.
TEST_F(FontPresetsTest, FontDataFallsBackToTheCodeCutBeforeItsLastPart) {
    auto& data = *GameObject::Create("Fonts", nullptr)->AddComponent<LocalisedFontData>();
    data.Fonts = {{"pt", "PtPlain", "PtTitle"}, {"de", "De1", ""}, {"de", "De2", ""}};
    EXPECT_EQ(data.GetFont("pt_BR").defaultFont, "PtPlain");
    EXPECT_EQ(data.GetFont("de").defaultFont, "De2") << "the last entry of a code";
    EXPECT_FALSE(data.GetFont("fr_CA").key.has_value());
}

} // namespace

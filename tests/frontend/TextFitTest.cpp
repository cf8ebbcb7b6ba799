#include "FrontendFixture.h"

#include <SDL.h>

#include <map>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Files.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisedFonts.h"
#include "localisation/LocalisedText.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;
using engine::Rect;

const char* const kLanguages[] = {"en_GB", "fr", "de", "it", "zh_Hans", "zh_Hant", "ko", "ru", "es", "es_419", "pt", "pl", "tr"};

// Boxes whose text the code sets from a key when they show.
const std::multimap<std::string, std::string> kCodeSetBoxes = {
    {"ChapterTitle", "STANDARD_LEVELS"}, {"ChapterTitle", "SUPER_LEVELS"}, {"ChapterTitle", "MYSTERY_LEVELS"},
    {"ChapterTitle", "MOON_PACK"}, {"TextPanelBold", "offline_error_heading"}, {"TextPanel", "offline_error"},
    {"BodyText", "parents_gate_body"}};

// Every shipped screen and interface template, each text box with the text of its key in
// each language: the ink the font library draws, placed where the box draws it, stays inside
// the box (less its margins).
class TextFitTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        const auto copy = nlohmann::json::parse(
            engine::ReadFile(fs::path(GAME_SOURCE_DIR) / "content/localisation/Copy.json").value_or("{}"), nullptr, false);
        for (const auto& entry : copy.value("keys", nlohmann::json::array())) {
            auto& texts = copy_[entry.value("key", "")];
            for (const char* lang : kLanguages) texts[lang] = entry.value(lang, "");
        }
    }

    std::set<std::string> KeysOf(const engine::ui::Text& text) const {
        std::set<std::string> keys;
        if (auto* localised = text.gameObject().GetComponent<LocalisedTextBase>()) keys.insert(localised->Key());
        auto [from, to] = kCodeSetBoxes.equal_range(text.gameObject().name());
        for (auto it = from; it != to; ++it) keys.insert(it->second);
        for (const auto& [key, texts] : copy_)
            if (!text.text.empty() && texts.at("en_GB") == text.text) keys.insert(key);
        std::erase_if(keys, [&](const std::string& k) { return !copy_.count(k); });
        return keys;
    }

    // The ink of the drawn text in canvas units, or an empty rect for none.
    static Rect Ink(const engine::ui::Text::Layout& layout) {
        SDL_Surface* s = engine::render::FontLibrary::Get().Rasterise(layout.spec);
        if (!s) return {};
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
            for (int x = 0; x < s->w; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
                if (a == 0) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        SDL_UnlockSurface(s);
        const float sx = layout.rect.width / float(s->w), sy = layout.rect.height / float(s->h);
        SDL_FreeSurface(s);
        if (x1 < 0) return {};
        // Surface rows run downwards; canvas y runs upwards.
        return {layout.rect.x + x0 * sx, layout.rect.yMax() - (y1 + 1) * sy, (x1 + 1 - x0) * sx, (y1 + 1 - y0) * sy};
    }

    void CheckLoadedBoxes(const std::string& where) {
        for (engine::ui::Text* text : engine::GameObject::FindObjectsOfType<engine::ui::Text>(true)) {
            if (!text->canvas()) continue;
            const std::set<std::string> keys = KeysOf(*text);
            if (keys.empty()) continue;
            const std::string original = text->text, font = text->font;
            const bool swaps = text->gameObject().GetComponent<LocalisedFontSwapper>() != nullptr;
            const float scale = text->canvas()->scaleFactor();
            const Rect box = text->Inner();
            for (const std::string& key : keys)
                for (const char* lang : kLanguages) {
                    text->text = copy_.at(key).at(lang);
                    text->font = swaps && (std::string(lang).starts_with("zh") || std::string(lang) == "ko") ? "WenQuanYi Micro Hei" : font;
                    const auto layout = text->Arrange(scale);
                    const Rect ink = Ink(layout);
                    ++checked;
                    const bool inside = ink.width <= 0 || (ink.x >= box.x - 1 && ink.xMax() <= box.xMax() + 1 &&
                                                           ink.y >= box.y - 1 && ink.yMax() <= box.yMax() + 1);
                    EXPECT_TRUE(inside) << where << " " << text->gameObject().name() << " " << key << " " << lang << ": ink ["
                                        << ink.x << ", " << ink.y << ", " << ink.width << " x " << ink.height << "] box [" << box.x
                                        << ", " << box.y << ", " << box.width << " x " << box.height << "] at size "
                                        << layout.fontSize;
                }
            text->text = original;
            text->font = font;
        }
    }

    std::map<std::string, std::map<std::string, std::string>> copy_;
    int checked = 0;
};

TEST_F(TextFitTest, EveryLanguageStaysInsideEveryShippedTextBox) {
    ASSERT_TRUE(engine::render::FontLibrary::Get().Available());
    ASSERT_FALSE(copy_.empty());
    for (const char* scene : {"CharacterSelect", "ChapterSelect", "LevelSelect", "LevelCoverFlow", "BonusUnlock", "GameComplete"}) {
        Open(scene);
        Step(2);
        CheckLoadedBoxes(scene);
    }
    // Interface templates, each under a reference-sized canvas.
    const fs::path resources = fs::path(GAME_ASSETS_DIR) / "Resources";
    for (const auto& entry : fs::recursive_directory_iterator(resources)) {
        if (entry.path().extension() != ".json") continue;
        const std::string body = engine::ReadFile(entry.path()).value_or("");
        if (body.find("\"type\": \"Text\"") == std::string::npos || body.find("\"components\"") == std::string::npos) continue;
        std::string path = fs::relative(entry.path(), resources).replace_extension().generic_string();
        Open("ChapterSelect");
        engine::GameObject* canvas = engine::GameObject::Create("TemplateCanvas");
        canvas->AddComponent<engine::ui::Canvas>();
        auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
        scaler->referenceResolution = {1920, 1080};
        engine::scene::Instantiate(path, &canvas->transform());
        Step(2);
        CheckLoadedBoxes(path);
    }
    EXPECT_GT(checked, 13 * 10) << "boxes were found and measured";
}

} // namespace
} // namespace frontendtest

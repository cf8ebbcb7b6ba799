/*
 * Measures whether the shipped text stays inside its boxes in thirteen languages, in two ways.
 * ForEachShippedScreen opens each scene or template and hands it to a check, and KeysOf works out
 * which entries of copy_ a box may show. CheckLoadedBoxes rasterises each text by itself and
 * compares its ink with the box in canvas units. CheckDrawnBoxes renders the frame without and
 * with the text and compares the changed pixels with the box on screen. The counters make a run
 * that measured too little fail.
 */
#include "FrontendFixture.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisedFonts.h"
#include "localisation/LocalisedText.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;
using engine::Rect;

// These names are also the field names looked up in each Copy.json entry. The 13 in the minimum
// counts of both tests is the length of this list, so change them together.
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
        for (const char* scene : {"Splash", "Landing"})
            fs::copy_file(fs::path(GAME_ASSETS_DIR) / "scenes" / (std::string(scene) + ".json"),
                          dir / "assets" / "scenes" / (std::string(scene) + ".json"), fs::copy_options::overwrite_existing);
        // An unreadable file is taken as an empty object, which leaves copy_ empty and stops the
        // first test at its assertion.
        const auto copy = nlohmann::json::parse(
            engine::ReadFile(fs::path(GAME_SOURCE_DIR) / "content/localisation/Copy.json").value_or("{}"), nullptr, false);
        for (const auto& entry : copy.value("keys", nlohmann::json::array())) {
            auto& texts = copy_[entry.value("key", "")];
            // A language absent from an entry is stored as an empty string, so
            // copy_.at(key).at(lang) finds a value for each listed language.
            for (const char* lang : kLanguages) texts[lang] = entry.value(lang, "");
        }
    }

    // Joins three sources: the key of a localising component, the keys listed for the object's
    // name in kCodeSetBoxes, and the keys whose English text equals what the box holds now. A box
    // named ChapterTitle can so get four keys from the table alone. The last source reads
    // text->text, so call this before overwriting it.
    std::set<std::string> KeysOf(const engine::ui::Text& text) const {
        std::set<std::string> keys;
        if (auto* localised = text.gameObject().GetComponent<LocalisedTextBase>()) keys.insert(localised->Key());
        auto [from, to] = kCodeSetBoxes.equal_range(text.gameObject().name());
        for (auto it = from; it != to; ++it) keys.insert(it->second);
        for (const auto& [key, texts] : copy_)
            if (!text.text.empty() && texts.at("en_GB") == text.text) keys.insert(key);
        // Keys without an entry in Copy.json are dropped, which lets the callers use copy_.at(key)
        // without a check.
        std::erase_if(keys, [&](const std::string& k) { return !copy_.count(k); });
        return keys;
    }

    // The ink of the drawn text in canvas units, or an empty rect for none.
    static Rect Ink(const engine::ui::Text::Layout& layout) {
        SDL_Surface* s = engine::render::FontLibrary::Get().Rasterise(layout.spec);
        if (!s) return {};
        // The bounds start inside out, so the first inked pixel sets all four, and x1 stays at -1
        // when there is no ink.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            // pitch is the row length in bytes and can be more than the width needs, so rows are
            // stepped by pitch and not by w. Dividing by 4 relies on four-byte pixels.
            const auto* row = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
            for (int x = 0; x < s->w; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
                if (a == 0) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        SDL_UnlockSurface(s);
        // Turns surface pixels into canvas units. For a surface 100 rows high in a rect 50 high at
        // y 10, sy is 0.5; ink in rows 20 to 59 then starts at y 60 - 60 * 0.5 = 30 and is 20
        // high.
        const float sx = layout.rect.width / float(s->w), sy = layout.rect.height / float(s->h);
        SDL_FreeSurface(s);
        if (x1 < 0) return {};
        // Surface rows run downwards; canvas y runs upwards.
        return {layout.rect.x + x0 * sx, layout.rect.yMax() - (y1 + 1) * sy, (x1 + 1 - x0) * sx, (y1 + 1 - y0) * sy};
    }

    void CheckLoadedBoxes(const std::string& where) {
        for (engine::ui::Text* text : engine::GameObject::FindObjectsOfType<engine::ui::Text>(true)) {
            if (!text->canvas()) continue;
            // Worked out before the loop below, which replaces the very text that KeysOf compares
            // with the English copy.
            const std::set<std::string> keys = KeysOf(*text);
            if (keys.empty()) continue;
            const std::string original = text->text, font = text->font;
            const bool swaps = text->gameObject().GetComponent<LocalisedFontSwapper>() != nullptr;
            const float scale = text->canvas()->scaleFactor();
            const Rect box = text->Inner();
            for (const std::string& key : keys)
                for (const char* lang : kLanguages) {
                    text->text = copy_.at(key).at(lang);
                    // Only a box with a LocalisedFontSwapper changes font, and only for zh_Hans,
                    // zh_Hant and ko; for ru, or without the swapper, it keeps its own.
                    text->font = swaps && (std::string(lang).starts_with("zh") || std::string(lang) == "ko") ? "WenQuanYi Micro Hei" : font;
                    const auto layout = text->Arrange(scale);
                    const Rect ink = Ink(layout);
                    ++checked;
                    // No ink counts as inside, which covers empty texts; otherwise one canvas unit
                    // of overhang is allowed on each side.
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

    // Each shipped screen, then each interface template under a reference-sized canvas.
    void ForEachShippedScreen(const std::function<void(const std::string&)>& check) {
        for (const char* scene : {"Splash", "Landing", "CharacterSelect", "ChapterSelect", "LevelSelect", "LevelCoverFlow",
                                  "BonusUnlock", "GameComplete"}) {
            Open(scene);
            Step(2);
            check(scene);
        }
        const fs::path resources = fs::path(GAME_ASSETS_DIR) / "Resources";
        for (const auto& entry : fs::recursive_directory_iterator(resources)) {
            if (entry.path().extension() != ".json") continue;
            const std::string body = engine::ReadFile(entry.path()).value_or("");
            // A plain text search picks the templates before anything is instantiated. It depends
            // on the spacing in the file: a template written with no space after the colon of
            // "type" would be passed over.
            if (body.find("\"type\": \"Text\"") == std::string::npos || body.find("\"components\"") == std::string::npos) continue;
            // The path is made relative to Resources and loses its extension, so
            // Resources/ui/Panel.json would become ui/Panel.
            std::string path = fs::relative(entry.path(), resources).replace_extension().generic_string();
            // ChapterSelect is opened again for each template, so its own boxes come up for
            // checking again too. CheckDrawnBoxes skips the repeats through readBoxes_, while
            // CheckLoadedBoxes measures them each time.
            Open("ChapterSelect");
            engine::GameObject* canvas = engine::GameObject::Create("TemplateCanvas");
            canvas->AddComponent<engine::ui::Canvas>();
            auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
            scaler->referenceResolution = {1920, 1080};
            engine::scene::Instantiate(path, &canvas->transform());
            Step(2);
            check(path);
        }
    }

    // The screen pixels that differ between two frames, as a rectangle (y down), or none.
    static std::optional<Rect> Changed(const engine::platform::RgbaImage& a, const engine::platform::RgbaImage& b) {
        // Loops over the size of a and uses the same index in b, so both frames must have the same
        // size.
        int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 4;
                int d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
                // The largest difference among red, green and blue decides, and alpha is ignored.
                // A difference of 23 is dropped and one of 24 counts, so very faint edge pixels do
                // not widen the rectangle.
                if (d < 24) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        if (x1 < 0) return std::nullopt;
        // The last changed column and row are included: changes in columns 10 to 19 give x 10 and
        // width 10.
        return Rect{float(x0), float(y0), float(x1 + 1 - x0), float(y1 + 1 - y0)};
    }

    // Each box, shown with everything above it and drawn alone (the rest of the screen only
    // covers text, it never moves it), empty and then with the longest text of each language:
    // what the frame gains stays inside the box on screen. A box shared by several screens is
    // read once.
    void CheckDrawnBoxes(const std::string& where) {
        auto& renderer = world->GetSubsystem<engine::render::RenderSystem>();
        // Holds only what was enabled at the start, so switching the list back on at the end does
        // not enable anything that had been off.
        std::vector<engine::Behaviour*> hidden;
        for (engine::render::Camera* camera : engine::GameObject::FindObjectsOfType<engine::render::Camera>(true))
            if (camera->enabled()) hidden.push_back(camera);
        for (engine::ui::Graphic* graphic : engine::GameObject::FindObjectsOfType<engine::ui::Graphic>(true))
            if (graphic->enabled()) hidden.push_back(graphic);
        for (engine::Behaviour* b : hidden) b->set_enabled(false);
        for (engine::ui::Text* text : engine::GameObject::FindObjectsOfType<engine::ui::Text>(true)) {
            if (!text->canvas()) continue;
            const std::set<std::string> keys = KeysOf(*text);
            // A box that no key fills (names, numbers, the build number) is read with its own text.
            if (keys.empty() && text->text.empty()) continue;
            std::string path;
            // Walks from the box up to the root and puts each name in front, giving a path such as
            // Canvas/Panel/Title/.
            for (engine::Transform* t = &text->transform(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
            const Rect placed = text->Inner();
            // The path and the rectangle together identify a box. The same path with another
            // position or size is read again, and the set lasts through all the screens of the
            // test.
            if (!readBoxes_.insert(path + std::to_string(placed.x) + "," + std::to_string(placed.y) + "," +
                                   std::to_string(placed.width) + "," + std::to_string(placed.height)).second)
                continue;
            const bool wasEnabled = text->enabled();
            text->set_enabled(true);
            std::vector<std::pair<engine::GameObject*, bool>> shown;
            // Remembers each object's own active flag before the next line switches the whole
            // chain on, because one inactive parent would keep the box from being drawn.
            for (engine::Transform* t = &text->transform(); t; t = t->parent()) shown.emplace_back(&t->gameObject(), t->gameObject().activeSelf());
            for (auto& [go, was] : shown) go->SetActive(true);
            const std::string original = text->text, font = text->font;
            const engine::Color colour = text->color;
            // A text that starts out transparent would leave no changed pixels and would be
            // skipped as covered, so it is made opaque for the reading.
            text->color.a = 1;
            const bool swaps = text->gameObject().GetComponent<LocalisedFontSwapper>() != nullptr;
            const float k = text->canvas()->rootCanvas().scaleFactor();
            const Rect inner = text->Inner();
            // Scales canvas units to screen pixels and turns y over, since Changed() counts rows
            // downwards. With a screen height of 1080 and k of 1, a box from y 100 to y 200 has
            // its top at 880.
            const Rect box{inner.x * k, float(engine::render::RenderSystem::kScreenHeight) - inner.yMax() * k, inner.width * k,
                           inner.height * k};
            // The frame with the text emptied is the baseline for all languages of this box, so it
            // is taken after the box is shown and made opaque; otherwise those changes would count
            // as ink.
            text->text.clear();
            const auto empty = renderer.RenderToImage();
            ASSERT_TRUE(empty.has_value());
            // A box without keys gets a single round with its original text. "shipped" is just a
            // label for the failure message, and as it matches no font rule the box keeps its own
            // font.
            const std::vector<const char*> languages = keys.empty() ? std::vector<const char*>{"shipped"}
                                                                    : std::vector<const char*>(std::begin(kLanguages), std::end(kLanguages));
            for (const char* lang : languages) {
                std::string longest = keys.empty() ? original : "";
                // Only the text with the most code points is drawn for each language; on a tie the
                // first key in sorted order stays, since the comparison is strict.
                for (const std::string& key : keys)
                    if (const std::string& t = copy_.at(key).at(lang); CodePoints(t) > CodePoints(longest)) longest = t;
                text->text = longest;
                text->font = swaps && (std::string(lang).starts_with("zh") || std::string(lang) == "ko") ? "WenQuanYi Micro Hei" : font;
                const auto frame = renderer.RenderToImage();
                ASSERT_TRUE(frame.has_value());
                const auto ink = Changed(*empty, *frame);
                if (!ink) continue;  // covered by something drawn over it
                ++drawn;
                // Two screen pixels of overhang are allowed on each side.
                const bool inside = ink->x >= box.x - 2 && ink->xMax() <= box.xMax() + 2 && ink->y >= box.y - 2 &&
                                    ink->yMax() <= box.yMax() + 2;
                EXPECT_TRUE(inside) << where << " " << text->gameObject().name() << " " << lang << " \"" << longest
                                    << "\": drawn [" << ink->x << ", " << ink->y << ", " << ink->width << " x " << ink->height
                                    << "] box on screen [" << box.x << ", " << box.y << ", " << box.width << " x "
                                    << box.height << "]";
            }
            text->text = original;
            text->font = font;
            text->color = colour;
            text->set_enabled(wasEnabled);
            // shown runs from the box up to the root, so going backwards restores the root first
            // and the box last.
            for (auto it = shown.rbegin(); it != shown.rend(); ++it) it->first->SetActive(it->second);
        }
        for (engine::Behaviour* b : hidden) b->set_enabled(true);
    }

    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 are the ones that start
    // a character. An accented letter of two bytes or a Chinese character of three counts as one,
    // so texts are not ranked by their byte length.
    static size_t CodePoints(const std::string& s) {
        return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }

    // Maps a key to its texts by language name.
    std::map<std::string, std::map<std::string, std::string>> copy_;
    int checked = 0;
    int drawn = 0;
    // Boxes that CheckDrawnBoxes has already taken up, kept from one screen to the next.
    std::set<std::string> readBoxes_;
};

TEST_F(TextFitTest, EveryLanguageStaysInsideEveryShippedTextBox) {
    ASSERT_TRUE(engine::render::FontLibrary::Get().Available());
    ASSERT_FALSE(copy_.empty());
    ForEachShippedScreen([&](const std::string& where) { CheckLoadedBoxes(where); });
    // checked rises once for each box, key and language, so a box with one key adds 13, and
    // passing 130 takes at least eleven pairs of box and key.
    EXPECT_GT(checked, 13 * 10) << "boxes were found and measured";
}

TEST_F(TextFitTest, TheLongestTextOfEachLanguageIsDrawnInsideItsBox) {
    ASSERT_TRUE(engine::render::FontLibrary::Get().Available());
    ForEachShippedScreen([&](const std::string& where) { CheckDrawnBoxes(where); });
    // Only texts that changed the frame are counted, so a run in which nothing was visible fails
    // here even though no box was reported.
    EXPECT_GT(drawn, 13 * 10) << "boxes were drawn and read back";
}

} // namespace
} // namespace frontendtest

#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine::render {

// A stretch of text of one colour, from simple rich text: "<color=#RRGGBB>..</color>"
// (or #RRGGBBAA), nestable. A tag that does not parse stays in the text as written.
struct TextRun {
    std::string text;
    Color color;
    bool tagged = false;
};
std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool richText = true);

struct TextMetrics {
    float width = 0;       // pixels, widest line
    float height = 0;      // pixels, lines * lineHeight
    float lineHeight = 0;
    int lines = 0;
};

// The system fonts: DejaVu Sans for Latin, Cyrillic and Greek, WenQuanYi Micro Hei for
// Chinese and Hangul; each character takes the first face that has its glyph. Fonts are
// read from the system folders, opened once per pixel size. Main thread only.
class FontLibrary final {
public:
    enum Face { kLatin = 0, kCjk = 1, kFaces = 2 };

    static FontLibrary& Get();
    ~FontLibrary();

    // False (and one log line) when no font could be opened; text then draws nothing.
    bool Available();
    // Remembered per text and size, so measuring every frame is cheap.
    TextMetrics Measure(std::string_view text, int pixelSize, bool richText = true);
    // With the TextSpec's face, line spacing and wrap width (its colour and alignment do not matter).
    TextMetrics Measure(const TextSpec& spec);
    // The lines a TextSpec's text is drawn as, tags left out.
    std::vector<std::string> WrapLines(const TextSpec& spec);
    // The text as an RGBA surface (owned by the caller), lines aligned by spec.align; null for
    // empty text or without fonts. Untagged runs take spec.color.
    SDL_Surface* Rasterise(const TextSpec& spec);
    // Which face draws the character: the preferred face when it has the glyph, else the
    // first face that has it.
    Face FaceFor(char32_t c, Face preferred = kLatin);
    // The face a font name stands for: "WenQuanYi Micro Hei" is the CJK face; "", "DejaVu
    // Sans" and any other name the Latin one.
    static Face FaceNamed(std::string_view name);
    // Whether a line may not begin with the character (closing punctuation).
    static bool IsClosingPunctuation(char32_t c);
    // Chinese and Japanese script, which wraps between any two characters.
    static bool IsCjkBreakable(char32_t c);

private:
    FontLibrary() = default;
    struct Piece {
        std::string text;
        Face face;
        Color color;
    };
    struct Glyph {
        char32_t c;
        std::uint32_t at, size;  // bytes in the run's text
        std::uint32_t run;
    };
    using Line = std::vector<Piece>;
    void Open();
    TTF_Font* Font(Face face, int pixelSize);
    bool Provides(Face face, char32_t c);
    // Lines of pieces, each piece one face and one colour, wrapped as the TextSpec says.
    std::vector<Line> Layout(const TextSpec& spec, Color base);
    // The glyphs [from, to) of one line as pieces.
    Line Pieces(const std::vector<TextRun>& runs, const std::vector<Glyph>& glyphs, size_t from, size_t to,
                Face preferred);
    int PiecesWidth(const Line& pieces, int pixelSize);
    void LineMetrics(int pixelSize, int& ascent, int& lineHeight);
    static int LineStep(const TextSpec& spec, int lineHeight);

    bool opened_ = false;
    bool ttfStarted_ = false;
    std::string paths_[kFaces];
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::unordered_map<char32_t, unsigned char> coverage_;
    std::unordered_map<std::string, TextMetrics> measured_;  // by size, mode and text
};

} // namespace engine::render

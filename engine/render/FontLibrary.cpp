/*
 * Turns text with optional colour tags into wrapped lines, their pixel size, or an SDL surface.
 * ParseRichText splits the text into coloured runs, Layout decodes them into glyphs and chooses
 * the line breaks, and Pieces groups the glyphs of a line by face and colour for measuring and
 * drawing. Open runs on first use through Available or Font, so callers need no start-up step.
 * Opened fonts, glyph coverage and measured sizes are remembered in maps that the methods share
 * without locking.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace engine::render {
namespace {

constexpr const char* kLatinPaths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr const char* kCjkPaths[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                     "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"};
// Font clamps to this size, which also limits each face to 512 entries in fonts_.
constexpr int kMaxPixelSize = 512;
constexpr std::size_t kMeasureCacheSize = 4096;

// Decodes one UTF-8 character at i (advancing i); invalid bytes read as U+FFFD.
char32_t NextChar(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte gives the number of bytes that follow; 0x80 to 0xBF can only follow a lead
    // byte, so one found here is invalid.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte. For E4 B8 AD, extra is 2 and the mask
    // 0x0F, giving 4, then 0x138, then U+4E2D.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that does not fit is not consumed, so the next call starts at it and a good
        // character after a broken one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Accepts '#' with six or eight hex digits. On failure out is left untouched, and the caller keeps
// the tag as plain text.
bool ParseHexColour(std::string_view h, Color& out) {
    if ((h.size() != 7 && h.size() != 9) || h[0] != '#') return false;
    auto nib = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float v[4] = {1, 1, 1, 1};
    // Seven characters give three rounds and nine give four, so without alpha digits v[3] keeps
    // its 1. The digits "80" become 128 / 255, about 0.502.
    for (size_t k = 0; k * 2 + 1 < h.size(); ++k) {
        int hi = nib(h[1 + k * 2]), lo = nib(h[2 + k * 2]);
        if (hi < 0 || lo < 0) return false;
        v[k] = float(hi * 16 + lo) / 255.f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

SDL_Color ToSdl(Color c) {
    auto b = [](float f) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(f) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

} // namespace

// Keeps a stack of open colours, so a closing tag returns to the enclosing colour and an unclosed
// one lasts to the end. With richText false the loop is skipped and the whole text becomes one
// run; empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool richText) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        Color c = stack.empty() ? base : stack.back();
        bool tagged = !stack.empty();
        // Neighbours merge when colour and tagged agree. Comparing tagged too keeps text tagged
        // with the base colour apart from untagged text.
        if (!runs.empty() && runs.back().color == c && runs.back().tagged == tagged) runs.back().text += piece;
        else runs.push_back({std::string(piece), c, tagged});
    };
    // start is the first byte not yet appended, while i scans ahead for the next tag.
    size_t i = 0, start = 0;
    while (richText && i < text.size()) {
        if (text[i] != '<') { ++i; continue; }
        size_t close = text.find('>', i);
        // Without a '>' from here on no later tag can close either, so the rest is literal text.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        Color c;
        if (tag.starts_with("color=") && ParseHexColour(tag.substr(6), c)) {
            append(text.substr(start, i - start));
            stack.push_back(c);
        } else if (tag == "/color" && !stack.empty()) {
            append(text.substr(start, i - start));
            stack.pop_back();
        } else {
            // Steps past the '<' alone, so in "<b<color=#FF0000>" the inner tag is still found.
            ++i;
            continue;
        }
        i = start = close + 1;
    }
    append(text.substr(start));
    return runs;
}

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    if (!ttfStarted_) return;
    // The fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

void FontLibrary::Open() {
    if (opened_) return;
    // Set before anything can fail, so a failed start is logged once and not tried again on each
    // call.
    opened_ = true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Text cannot be drawn: SDL_ttf did not start (") + TTF_GetError() + ")");
        return;
    }
    ttfStarted_ = true;
    std::error_code ec;
    for (const char* p : kLatinPaths)
        if (std::filesystem::is_regular_file(p, ec)) { paths_[kLatin] = p; break; }
    for (const char* p : kCjkPaths)
        if (std::filesystem::is_regular_file(p, ec)) { paths_[kCjk] = p; break; }
    if (paths_[kLatin].empty()) Log::Error("Font DejaVu Sans not found (install fonts-dejavu-core)");
    if (paths_[kCjk].empty()) Log::Error("Font WenQuanYi Micro Hei not found (install fonts-wqy-microhei)");
    // Either face stands in for a missing one.
    if (paths_[kLatin].empty()) paths_[kLatin] = paths_[kCjk];
    // When both files are missing both paths stay empty, and Font returns null for either face.
    if (paths_[kCjk].empty()) paths_[kCjk] = paths_[kLatin];
}

bool FontLibrary::Available() {
    Open();
    // Size 32 is also what Provides asks for, so this probe and the glyph lookups share one opened
    // font.
    return ttfStarted_ && !paths_[kLatin].empty() && Font(kLatin, 32) != nullptr;
}

// Returns a font that stays owned by fonts_, or null. The path and start checks come before the
// cache, and the clamp before the key, so sizes 600 and 512 share an entry.
TTF_Font* FontLibrary::Font(Face face, int pixelSize) {
    Open();
    if (!ttfStarted_ || paths_[face].empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_pair(int(face), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(paths_[face].c_str(), pixelSize, 0);
    if (!f) Log::Error("Font " + paths_[face] + " could not be opened: " + TTF_GetError());
    // A null result is stored as well, so a font that fails to open is logged once per size
    // instead of on every draw.
    fonts_[key] = f;
    return f;
}

// Each face has two bits in the character's entry: "known" and "has". For kLatin they are 1 and 2,
// for kCjk 4 and 8; a new entry is 0, meaning not asked yet. A face without a font is remembered
// as lacking the character.
bool FontLibrary::Provides(Face face, char32_t c) {
    auto& bits = coverage_[c];
    const unsigned char known = static_cast<unsigned char>(1u << (face * 2)), has = static_cast<unsigned char>(2u << (face * 2));
    if (!(bits & known)) {
        TTF_Font* f = Font(face, 32);
        bits = static_cast<unsigned char>(bits | known | (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)) ? has : 0));
    }
    return bits & has;
}

FontLibrary::Face FontLibrary::FaceFor(char32_t c, Face preferred) {
    if (Provides(preferred, c)) return preferred;
    for (Face f : {kLatin, kCjk})
        if (f != preferred && Provides(f, c)) return f;
    // No face has the glyph; the preferred one is returned so that the character still belongs to
    // a piece.
    return preferred;
}

FontLibrary::Face FontLibrary::FaceNamed(std::string_view name) {
    return name == "WenQuanYi Micro Hei" ? kCjk : kLatin;
}

bool FontLibrary::IsClosingPunctuation(char32_t c) {
    static constexpr char32_t kClosing[] = {
        ',', '.', '!', '?', ':', ';', ')', ']', '}', '%', 0x2019, 0x201D, 0x2026, 0x3001, 0x3002, 0x3009, 0x300B,
        0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301F, 0x30FC, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A,
        0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0x30FB};
    for (char32_t k : kClosing)
        if (c == k) return true;
    return false;
}

// Hangul syllables lie outside these ranges, so Korean text wraps at its spaces like Latin text.
bool FontLibrary::IsCjkBreakable(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF)      // radicals
           || (c >= 0x3000 && c <= 0x30FF)   // CJK punctuation, kana
           || (c >= 0x31F0 && c <= 0x31FF)   // kana extensions
           || (c >= 0x3400 && c <= 0x4DBF)   // ideographs, extension A
           || (c >= 0x4E00 && c <= 0x9FFF)   // ideographs
           || (c >= 0xF900 && c <= 0xFAFF)   // compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFF60)   // full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF);
}

// Glyphs hold byte positions into their run, so runs must be the vector they were decoded from. An
// empty range gives an empty line. A colour change starts a new piece, and with it the search for
// a face begins again at preferred.
FontLibrary::Line FontLibrary::Pieces(const std::vector<TextRun>& runs, const std::vector<Glyph>& glyphs, size_t from,
                                      size_t to, Face preferred) {
    Line line;
    for (size_t g = from; g < to; ++g) {
        const Glyph& gl = glyphs[g];
        const TextRun& run = runs[gl.run];
        // Characters the current face has too (spaces, digits, punctuation) stay in its piece.
        const bool joins = !line.empty() && line.back().color == run.color && Provides(line.back().face, gl.c);
        if (!joins) line.push_back({std::string(), FaceFor(gl.c, preferred), run.color});
        line.back().text.append(run.text, gl.at, gl.size);
    }
    return line;
}

// Measures pieces as they will be rendered, one call for each. A piece whose font is missing or
// whose measuring fails adds no width.
int FontLibrary::PiecesWidth(const Line& pieces, int pixelSize) {
    int w = 0;
    for (const Piece& p : pieces) {
        int pw = 0, ph = 0;
        if (TTF_Font* f = Font(p.face, pixelSize); f && TTF_SizeUTF8(f, p.text.c_str(), &pw, &ph) == 0) w += pw;
    }
    return w;
}

// Works in two stages: explicit line breaks first, then wrapping inside each of those lines. The
// result has at least one line, even for empty text.
std::vector<FontLibrary::Line> FontLibrary::Layout(const TextSpec& spec, Color base) {
    const Face preferred = FaceNamed(spec.face);
    const std::vector<TextRun> runs = ParseRichText(spec.text, base, spec.richText);
    // Hard lines of glyphs.
    std::vector<std::vector<Glyph>> hard(1);
    for (std::uint32_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        size_t i = 0;
        while (i < t.size()) {
            const size_t at = i;
            const char32_t c = NextChar(t, i);
            // A break opens a new line at once, so "a\n" gives two lines, the second empty.
            // Dropping '\r' makes "\r\n" count as one break.
            if (c == '\n') { hard.emplace_back(); continue; }
            if (c == '\r') continue;
            hard.back().push_back({c, std::uint32_t(at), std::uint32_t(i - at), r});
        }
    }
    std::vector<Line> lines;
    const int wrap = spec.wrapWidth;
    for (const auto& glyphs : hard) {
        // An empty line is still pushed, which gives a blank line its height. Unwrapped lines keep
        // their trailing spaces.
        if (wrap <= 0 || glyphs.empty()) {
            lines.push_back(Pieces(runs, glyphs, 0, glyphs.size(), preferred));
            continue;
        }
        auto isSpace = [&](size_t g) { return glyphs[g].c == ' ' || glyphs[g].c == '\t'; };
        // A unit may not be split unless it alone is wider than the line: a word with the
        // spaces after it, or one Chinese or Japanese character with the punctuation after it.
        std::vector<size_t> starts{0};
        for (size_t g = 1; g < glyphs.size(); ++g) {
            const char32_t c = glyphs[g].c, prev = glyphs[g - 1].c;
            if (isSpace(g) || IsClosingPunctuation(c)) continue;
            // In "ab cd中。文" units start at a, c, 中 and 文: the space stays with "ab" and the full
            // stop with 中. The last condition lets the a in "中,a" start a unit, though the comma
            // before it is not a CJK character.
            if (isSpace(g - 1) || IsCjkBreakable(c) || (IsCjkBreakable(prev) && !IsClosingPunctuation(c)) ||
                (IsClosingPunctuation(prev) && g >= 2 && IsCjkBreakable(glyphs[g - 2].c)))
                starts.push_back(g);
        }
        // The end is added as a sentinel, so unit u spans starts[u] up to starts[u + 1].
        starts.push_back(glyphs.size());
        // Candidate lines are measured whole instead of adding up unit widths, because the face of
        // a character can depend on where its line begins.
        auto width = [&](size_t a, size_t b) { return PiecesWidth(Pieces(runs, glyphs, a, b, preferred), spec.pixelSize); };
        // Trailing spaces neither count against the wrap width nor appear in the finished line.
        auto trimmed = [&](size_t a, size_t b) {
            while (b > a && isSpace(b - 1)) --b;
            return b;
        };
        size_t lineStart = 0;
        auto emit = [&](size_t end) {
            lines.push_back(Pieces(runs, glyphs, lineStart, trimmed(lineStart, end), preferred));
            // Continues from end, not from the trimmed end, so the dropped spaces do not open the
            // next line.
            lineStart = end;
        };
        for (size_t u = 0; u + 1 < starts.size(); ++u) {
            const size_t a = starts[u], b = starts[u + 1];
            // Breaks before a unit that no longer fits: with wrap 100, a unit of 60 stays and a
            // following one of 50 moves down. The lineStart test prevents an empty line when the
            // unit already stands first.
            if (lineStart < a && width(lineStart, trimmed(lineStart, b)) > wrap) emit(a);
            // A unit wider than a whole line is cut between characters.
            if (width(lineStart, trimmed(lineStart, b)) > wrap) {
                // Starting at a + 1 leaves at least one character on a line, even one wider than
                // the wrap width. The remainder stays open, so following units can join it.
                for (size_t g = a + 1; g < b; ++g)
                    if (lineStart < g && !isSpace(g) && width(lineStart, g + 1) > wrap) emit(g);
            }
        }
        emit(glyphs.size());
    }
    return lines;
}

// Takes the larger ascent and descent of the two faces, so line height does not change with the
// characters used. SDL_ttf reports descent as a negative number: 30 and -8 with 28 and -9 give
// ascent 30 and height 39.
void FontLibrary::LineMetrics(int pixelSize, int& ascent, int& lineHeight) {
    int asc = 0, desc = 0;
    for (Face f : {kLatin, kCjk})
        if (TTF_Font* font = Font(f, pixelSize)) {
            asc = std::max(asc, TTF_FontAscent(font));
            desc = std::max(desc, -TTF_FontDescent(font));
        }
    ascent = asc;
    lineHeight = asc + desc;
}

// lineSpacing is a percentage of the pixel size: -10 at size 40 takes 4 pixels off the line
// height. The lower limit of 1 keeps lines moving downwards under a strongly negative spacing.
int FontLibrary::LineStep(const TextSpec& spec, int lineHeight) {
    const int extra = static_cast<int>(std::lround(spec.lineSpacing / 100.f * static_cast<float>(spec.pixelSize)));
    return std::max(1, lineHeight + extra);
}

TextMetrics FontLibrary::Measure(std::string_view text, int pixelSize, bool richText) {
    TextSpec spec;
    spec.text = std::string(text);
    spec.pixelSize = pixelSize;
    spec.richText = richText;
    return Measure(spec);
}

// The white base colour does not affect the strings. Empty text gives one empty string here when
// fonts are available, whereas Measure reports zero lines for it.
std::vector<std::string> FontLibrary::WrapLines(const TextSpec& spec) {
    std::vector<std::string> out;
    if (!Available()) return out;
    for (const Line& line : Layout(spec, Color::white())) {
        std::string text;
        for (const Piece& p : line) text += p.text;
        out.push_back(std::move(text));
    }
    return out;
}

TextMetrics FontLibrary::Measure(const TextSpec& spec) {
    TextMetrics m;
    if (spec.text.empty() || !Available()) return m;
    // Looked up for every label every frame, so no number formatting: the fields' raw bytes.
    const int wrap = std::max(0, spec.wrapWidth);
    char head[sizeof(int) * 2 + sizeof(float) + 2];
    std::memcpy(head, &spec.pixelSize, sizeof(int));
    std::memcpy(head + sizeof(int), &wrap, sizeof(int));
    std::memcpy(head + 2 * sizeof(int), &spec.lineSpacing, sizeof(float));
    head[sizeof(head) - 2] = spec.richText ? 'r' : 'p';
    head[sizeof(head) - 1] = char('0' + FaceNamed(spec.face));
    std::string key;
    key.reserve(sizeof(head) + 1 + spec.text.size());
    // Appended with an explicit length because the raw bytes may contain zeros.
    key.append(head, sizeof(head));
    key += '|';
    key += spec.text;
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    // The whole cache is dropped when full. Results are returned by value, so no caller is left
    // with a reference into it.
    if (measured_.size() >= kMeasureCacheSize) measured_.clear();
    int ascent = 0, lineHeight = 0;
    LineMetrics(spec.pixelSize, ascent, lineHeight);
    const auto lines = Layout(spec, Color::white());
    for (const auto& line : lines) m.width = std::max(m.width, float(PiecesWidth(line, spec.pixelSize)));
    m.lines = static_cast<int>(lines.size());
    m.lineHeight = float(lineHeight);
    // The first line takes its full height and later ones add a step: three lines of height 40
    // with step 44 make 128.
    m.height = float(lineHeight + LineStep(spec, lineHeight) * (m.lines - 1));
    measured_.emplace(std::move(key), m);
    return m;
}

SDL_Surface* FontLibrary::Rasterise(const TextSpec& spec) {
    if (spec.text.empty() || !Available()) return nullptr;
    int ascent = 0, lineHeight = 0;
    LineMetrics(spec.pixelSize, ascent, lineHeight);
    const int step = LineStep(spec, lineHeight);
    auto lines = Layout(spec, spec.color);
    // Render every piece first, then place them on one surface.
    struct Placed { SDL_Surface* s; int x, y; size_t line; };
    std::vector<Placed> placed;
    std::vector<int> widths;
    int width = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        int x = 0;
        for (const Piece& p : lines[li]) {
            TTF_Font* f = Font(p.face, spec.pixelSize);
            if (!f || p.text.empty()) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.text.c_str(), ToSdl(p.color));
            if (!s) continue;
            // Lowers a face with a smaller ascent so that baselines meet: with a line ascent of
            // 30, a face with ascent 28 starts 2 pixels down.
            int y = int(li) * step + (ascent - TTF_FontAscent(f));
            placed.push_back({s, x, y, li});
            x += s->w;
        }
        widths.push_back(x);
        width = std::max(width, x);
    }
    const int height = lineHeight + step * (int(lines.size()) - 1);
    // Text that renders to no width, such as line breaks alone, gives null just like a failed
    // allocation.
    SDL_Surface* out = width > 0 && height > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (out) {
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
        for (Placed& p : placed) {
            const int free = width - widths[p.line];
            // With a widest line of 100, a line of 60 moves right by 20 when centred and by 40
            // when right-aligned.
            const int shift = spec.align == TextSpec::Align::Left ? 0 : spec.align == TextSpec::Align::Center ? free / 2 : free;
            // Pieces do not overlap, so a plain copy keeps their alpha as rendered. Lines
            // drawn closer than their height may overlap: those blend.
            SDL_SetSurfaceBlendMode(p.s, step < lineHeight ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_Rect at{p.x + shift, p.y, p.s->w, p.s->h};
            SDL_BlitSurface(p.s, nullptr, out, &at);
        }
    }
    // The piece surfaces are freed here whether or not the final surface could be made.
    for (auto& p : placed) SDL_FreeSurface(p.s);
    return out;
}

} // namespace engine::render

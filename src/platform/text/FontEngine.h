#pragma once
// The embedded faces, DejaVu Sans, DejaVu Sans Mono and the bold of each, compiled into the
// binary: HarfBuzz shapes runs of them (positions in the face's own units, so a layout does not
// depend on the size it is drawn at) and FreeType draws their glyphs anti-aliased, unhinted,
// at a subpixel pen position, obliquely for italic. One process-wide instance, made on first
// use; everything runs on the one thread. The web build compiles the same versions of both
// libraries, so a text lays out and draws the same bytes there.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel::platform {

class TextUnavailableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FontFace : uint8_t { Sans = 0, SansBold = 1, Mono = 2, MonoBold = 3 };

struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;  // index of the first code point the glyph comes from
    double advance = 0;    // in units of size 1 (multiply by the font size)
    double xOffset = 0;
    double yOffset = 0;  // y upward, as in the font
};

// Per unit of font size; descender positive below the baseline.
struct FaceMetrics {
    double ascender = 0;
    double descender = 0;
    double lineGap = 0;
    double underlinePosition = 0;  // positive below the baseline
    double underlineThickness = 0;
};

// A glyph's anti-aliased coverage, placed relative to the pen: its top-left pixel lies at
// (pen x + left, pen y − top) with the pen on the baseline.
struct GlyphCoverage {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    const uint8_t* rows = nullptr;  // valid until the next draw
};

class FontEngine {
public:
    static constexpr double ObliqueShear = 0.2;
    // Glyphs are drawn at most this many pixels high; larger requests draw at this size.
    static constexpr double MaxPixelSize = 2048;

    static FontEngine& Instance();
    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // Shapes text[start, end) in the face, clusters as indices into text; appends to out in
    // visual order (a right-to-left script's run comes out reversed).
    void shape(FontFace face, const std::u32string& text, size_t start, size_t end, bool kerning,
               std::vector<ShapedGlyph>& out);
    const FaceMetrics& metrics(FontFace face) const;
    // The glyph at pixelSize with the pen's fractional position (0 ≤ fx, fy < 1); false for a
    // glyph with no pixels.
    bool draw(FontFace face, uint32_t glyph, double pixelSize, bool oblique, double fx, double fy,
              GlyphCoverage& out);

private:
    FontEngine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel::platform

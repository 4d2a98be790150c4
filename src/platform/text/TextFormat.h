#pragma once
// The character and paragraph settings of the text engine. Every property may be unset: a
// field's default format fills what a run leaves open, and the engine's base values fill what
// both leave open (DejaVu Sans, 12 units, black, left aligned, everything else off or 0).
//
// Font names map onto the embedded faces: a name containing "consolas" or "mono" (in any case:
// "monospace", "DejaVu Sans Mono") is DejaVu Sans Mono, every other name DejaVu Sans; the bold
// of either is taken for "boldSansEmbedded", any name containing "bold" and the bold setting.
// Italic is DejaVu drawn obliquely.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel::platform {

struct TextFormat {
    std::optional<std::string> align;  // "left", "center", "right" or "justify"
    std::optional<double> blockIndent;
    std::optional<bool> bold;
    std::optional<bool> bullet;
    std::optional<uint32_t> color;  // 0xRRGGBB
    std::optional<std::string> font;
    std::optional<double> indent;
    std::optional<bool> italic;
    std::optional<bool> kerning;
    std::optional<double> leading;
    std::optional<double> leftMargin;
    std::optional<double> letterSpacing;
    std::optional<double> rightMargin;
    std::optional<double> size;
    std::optional<std::vector<double>> tabStops;
    std::optional<std::string> target;
    std::optional<bool> underline;
    std::optional<std::string> url;

    // Each property set in over replaces this one's.
    void mergeFrom(const TextFormat& over);
    bool operator==(const TextFormat& other) const = default;
};

// The name of the embedded bold face, and of the font that selects it.
inline constexpr const char* BoldSansEmbedded = "boldSansEmbedded";

// Refused settings (an alignment the engine does not know) raise this, naming the value.
class TextFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kestrel::platform

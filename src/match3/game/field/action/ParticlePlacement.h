#pragma once
// The placement text of a particle action: up to three parts, each optional, in this order:
// an attach word, "@" directly followed by a layer word, "&" directly followed by an order
// word. A word is one or more of A-Z, a-z, 0-9, "_", "+" and "-". Spaces (only) may stand
// between two parts, open the text when it has no attach word and close it when it has no
// order part; the empty text and a text of spaces mean all defaults.

#include <cstdint>
#include <string_view>

namespace match3 {

class ParticlePlacement {
public:
    // The attach modes (BaseFieldObject's attach requests) and orders (FXParticle's) the words
    // give; Unknown for a word of neither table.
    static constexpr int32_t Unknown = -1;

    // The parts of a text; views into it. An absent part is empty (a word is never empty).
    struct Parts {
        std::string_view attach;
        std::string_view layer;
        std::string_view order;
        bool hasLayer = false;
    };

    // False for a text of any other shape; parts is then unspecified.
    static bool Scan(std::string_view text, Parts& parts);

    // None or "container" 0, "view" 1, "align" 2, "alignview" 3, "posalign" 4.
    static int32_t AttachMode(std::string_view word);
    // None 0, "beforethis" 1, "afterthis" 2, "smallest" 3.
    static int32_t Order(std::string_view word);

    // The words of a score pickup's particle, for its transform's builder: attach none or
    // "align" 0 (left where it was made), "follow" 1 (moves with the pickup); order none or
    // "back" 1 (behind the pickup), "front" 0. Any other word raises std::invalid_argument
    // "unknown pickup particle attach mode: " or "unknown pickup particle order mode: "
    // followed by the word. (The pickup's transform and its builders come with the pickup
    // layer; these are what they will read the words with.)
    static int32_t PickupAttachMode(std::string_view word);
    static int32_t PickupOrder(std::string_view word);
};

}  // namespace match3

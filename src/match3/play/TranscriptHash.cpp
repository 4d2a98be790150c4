/*
 * Folds a transcript's lines into one 64-bit value and renders such a value as fixed-width text.
 */
#include "match3/play/TranscriptHash.h"

namespace match3 {

uint64_t TranscriptHash::Of(const std::vector<std::string>& lines) {
    TranscriptHash hash;
    for (const std::string& line : lines)
        hash.addLine(line);
    return hash.value();
}

std::string TranscriptHash::Hex(uint64_t value) {
    static const char Digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right: 0x1f puts 'f' at 15, '1' at 14.
    for (int i = 15; i >= 0; --i) {
        text[static_cast<size_t>(i)] = Digits[value & 15];
        value >>= 4;
    }
    return text;
}

}  // namespace match3

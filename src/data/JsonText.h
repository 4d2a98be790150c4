#pragma once
// Compact JSON text of dynamic values (no blanks), with ECMAScript string quoting and
// number text. Values JSON cannot hold are rendered without failing: undefined and
// non-finite numbers as null, byte buffers as "[ByteArray N]", errors by their message
// text, native objects by their class name, and containers nested deeper than MAX_DEPTH
// (cycles included) as "[...]".

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/Value.h"

namespace kestrel {

struct JsonText {
    // The JSON nesting bound of the parser and of every writer: at most MAX_DEPTH arrays and
    // records around the innermost value (a scalar inside them is not a level), so whatever
    // parses also writes.
    static constexpr size_t MAX_DEPTH = 512;

    static std::string compact(const Value& value);
    // Appends the quoted, escaped form of a UTF-8 text.
    static void appendQuoted(std::string& out, std::string_view text);

    // Whether quoted text holds the byte as it is: all but '"', '\\' and the controls below
    // 0x20.
    static bool isPlain(unsigned char c) { return kPlain[c]; }
    // Whether every byte of a word (a 4- or 8-byte load of text) is plain, found without a
    // loop. XOR with 0x02 takes the controls and '"' (and only those) below 0x21; XOR with
    // '\\' takes it to zero. The tests tell only whether some byte is such a byte, which is all
    // that is asked.
    template <class Word>
    static bool isPlainWord(Word x) {
        constexpr Word ones = static_cast<Word>(~Word{0} / 255);
        constexpr Word high = ones * 0x80;
        const Word flipped = x ^ (ones * 0x02);
        const Word below = static_cast<Word>((flipped - ones * 0x21) & ~flipped);
        const Word backslash = x ^ (ones * '\\');
        const Word zero = static_cast<Word>((backslash - ones) & ~backslash);
        return ((below | zero) & high) == 0;
    }
    // A word of text, loaded from any alignment.
    template <class Word>
    static Word loadWord(const char* p) {
        Word w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    // Copies the plain bytes at the start of the n bytes at s to out, as far as whole words
    // vouch for them, and answers how many: whole words are checked and copied at once, the
    // last one overlapping the one before; texts shorter than a word take two overlapping half
    // words. The word with a byte to escape, and what is left, are the caller's, byte by byte.
    static size_t copyPlainWords(char* out, const char* s, size_t n) {
        size_t i = 0;
        if (n >= 8) {
            for (; i + 8 <= n && isPlainWord(loadWord<uint64_t>(s + i)); i += 8)
                std::memcpy(out + i, s + i, 8);
            if (i < n && i + 8 > n && isPlainWord(loadWord<uint64_t>(s + n - 8))) {
                std::memcpy(out + n - 8, s + n - 8, 8);
                i = n;
            }
        } else if (n >= 4 && isPlainWord(loadWord<uint32_t>(s)) &&
                   isPlainWord(loadWord<uint32_t>(s + n - 4))) {
            std::memcpy(out, s, 4);
            std::memcpy(out + n - 4, s + n - 4, 4);
            i = n;
        }
        return i;
    }
    // The longest escape of one byte ("\\u001f").
    static constexpr size_t MAX_ESCAPE = 6;
    // Writes the escape of a byte that is not plain at out and returns its end.
    static char* writeEscape(char* out, unsigned char c);

private:
    static const std::array<bool, 256> kPlain;
};

}  // namespace kestrel

#pragma once
// The content of a text field: code points with a format each. "\n" ends a paragraph and
// carries the format of the paragraph it ends. Formats are stored once per run of equal ones.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/TextFormat.h"

namespace kestrel::platform {

struct StyledText {
    std::u32string chars;
    std::vector<uint32_t> formatOf;  // per code point, an index into formats
    std::vector<TextFormat> formats;

    // Appends one code point in the format, reusing the last stored format when equal.
    void append(char32_t c, const TextFormat& format);
    void clear();
};

// UTF-8 to code points; a byte sequence that is not UTF-8 gives U+FFFD for each bad byte.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);

}  // namespace kestrel::platform

// The web build's case mapping: the host's String.prototype.toUpperCase, which applies the
// full Unicode mapping without regard to locale, as ICU's root locale does. The browser
// already carries these tables, so the web build does not link ICU.
#include <emscripten.h>

#include <cstdint>

#include "utils/CaseMapping.h"
#include "utils/Utf16.h"

// Writes the upper-case form of one code point (up to three code points, as "ß" gives "SS")
// to out and returns its length.
EM_JS(int, hostUpperCase, (uint32_t codePoint, uint32_t* out, int capacity), {
    let n = 0;
    for (const c of String.fromCodePoint(codePoint).toUpperCase()) {
        if (n < capacity)
            HEAPU32[(out >> 2) + n] = c.codePointAt(0);
        ++n;
    }
    return n;
});

namespace kestrel {

std::string CaseMapping::UpperFirst(std::string_view utf8) {
    if (utf8.empty())
        return std::string();
    size_t pos = 0;
    char32_t first = Utf16::DecodeNext(utf8, pos);
    uint32_t upper[4];
    int count = hostUpperCase(static_cast<uint32_t>(first), upper, 4);
    std::string out;
    out.reserve(utf8.size() + 4);
    // Without an upper-case form (malformed bytes included) the character keeps its bytes.
    if (count == 1 && upper[0] == first) {
        out.append(utf8.substr(0, pos));
    } else {
        for (int i = 0; i < count && i < 4; ++i)
            Utf16::AppendUtf8(out, static_cast<char32_t>(upper[i]));
    }
    out.append(utf8.substr(pos));
    return out;
}

}  // namespace kestrel

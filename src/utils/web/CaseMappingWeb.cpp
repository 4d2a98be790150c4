// The web build's case mapping: the host's String.prototype.toUpperCase, which applies the
// full Unicode mapping without regard to locale, as ICU's root locale does. The browser
// already carries these tables, so the web build does not link ICU.
#include <emscripten.h>

#include <cstdint>

#include "utils/CaseMapping.h"
#include "utils/Utf16.h"

// Upper-cases `length` UTF-16 units at `source` into `out` (room for `capacity` units) and
// returns the length of the result, which may exceed the capacity.
EM_JS(int, hostUpperCase, (const char16_t* source, int length, char16_t* out, int capacity), {
    const upper = UTF16ToString(source, length * 2).toUpperCase();
    for (let i = 0; i < upper.length && i < capacity; ++i)
        HEAPU16[(out >> 1) + i] = upper.charCodeAt(i);
    return upper.length;
});

namespace kestrel {

std::string CaseMapping::ToUpper(std::string_view utf8) {
    // The same UTF-16 form as the native build, so malformed bytes become U+FFFD alike.
    const std::u16string source = Utf16::FromUtf8(utf8);
    std::u16string upper(source.size() * 3 + 1, u'\0');
    int length = hostUpperCase(source.data(), static_cast<int>(source.size()), upper.data(),
                               static_cast<int>(upper.size()));
    if (static_cast<size_t>(length) > upper.size()) {
        upper.assign(static_cast<size_t>(length), u'\0');
        length = hostUpperCase(source.data(), static_cast<int>(source.size()), upper.data(),
                               static_cast<int>(upper.size()));
    }
    upper.resize(static_cast<size_t>(length));
    return Utf16::ToUtf8(upper);
}

}  // namespace kestrel

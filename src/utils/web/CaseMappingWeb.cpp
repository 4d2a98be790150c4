// The web build's case mapping: the host's String.prototype.toUpperCase, which applies the
// full Unicode mapping without regard to locale, as ICU's root locale does. The browser
// already carries these tables, so the web build does not link ICU.
#include <emscripten.h>

#include <cstdint>

#include "utils/CaseMapping.h"
#include "utils/Utf16.h"

// Upper-cases (lower-cases when `lower`) `length` UTF-16 units at `source` into `out` (room
// for `capacity` units) and returns the length of the result, which may exceed the capacity.
EM_JS(int, hostCaseMapping,
      (const char16_t* source, int length, char16_t* out, int capacity, int lower), {
          const text = UTF16ToString(source, length * 2);
          const mapped = lower ? text.toLowerCase() : text.toUpperCase();
          for (let i = 0; i < mapped.length && i < capacity; ++i)
              HEAPU16[(out >> 1) + i] = mapped.charCodeAt(i);
          return mapped.length;
      });

namespace kestrel {

namespace {

std::string Map(std::string_view utf8, int lower) {
    // The same UTF-16 form as the native build, so malformed bytes become U+FFFD alike.
    const std::u16string source = Utf16::FromUtf8(utf8);
    std::u16string mapped(source.size() * 3 + 1, u'\0');
    int length = hostCaseMapping(source.data(), static_cast<int>(source.size()), mapped.data(),
                                 static_cast<int>(mapped.size()), lower);
    if (static_cast<size_t>(length) > mapped.size()) {
        mapped.assign(static_cast<size_t>(length), u'\0');
        length = hostCaseMapping(source.data(), static_cast<int>(source.size()), mapped.data(),
                                 static_cast<int>(mapped.size()), lower);
    }
    mapped.resize(static_cast<size_t>(length));
    return Utf16::ToUtf8(mapped);
}

}  // namespace

std::string CaseMapping::ToUpper(std::string_view utf8) {
    return Map(utf8, 0);
}

std::string CaseMapping::ToLower(std::string_view utf8) {
    return Map(utf8, 1);
}

}  // namespace kestrel

#pragma once
// Unicode case mapping of UTF-8 text: the full mappings of the Unicode character database,
// independent of any locale, as ECMAScript's toUpperCase gives them. One character may map
// to several ("ß" to "SS", "ǰ" to "J" and a combining caron). This is the one place that
// asks the platform's Unicode library, so a build can replace this unit alone.

#include <string>
#include <string_view>

namespace kestrel {

class CaseMapping {
public:
    CaseMapping() = delete;

    // The text upper-cased. Malformed UTF-8 comes back as U+FFFD, one per offending byte.
    static std::string ToUpper(std::string_view utf8);
    // The text lower-cased, the same way ("İ" to "i" and a combining dot).
    static std::string ToLower(std::string_view utf8);
};

}  // namespace kestrel

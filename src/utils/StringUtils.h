#pragma once
// Small text helpers. Texts are UTF-8; lengths and positions that callers see are counted in
// UTF-16 code units (PadLeft), and "character" means one UTF-16 code unit (CapitalizeFirst).
// An absent text is std::nullopt.

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

class ByteArray;

struct StringUtils {
    static bool IsEmpty(std::optional<std::string_view> text);
    // True also for texts made only of blanks, line feeds, carriage returns and tabs.
    static bool IsWhitespaceOnly(std::optional<std::string_view> text);
    static bool StartsWith(std::string_view text, std::string_view start);
    static bool EndsWith(std::string_view text, std::string_view end);
    static std::string RemoveSuffix(std::string_view text, std::string_view suffix);
    // Strips leading and trailing white space: tab, line feed, vertical tab, form feed,
    // carriage return, the Unicode space separators (blank and no-break space among them),
    // and the line and paragraph separators.
    static std::string Trim(std::string_view text);
    // Joins with exactly one `middle` between left and right, dropping one copy of it from
    // the end of left and one from the start of right where present.
    static std::string JoinWith(std::string_view left, std::string_view middle,
                                std::string_view right);
    // Two lower-case hex digits per byte from the buffer's position to its end; the position
    // ends at the end.
    static std::string EncodeHex(ByteArray& bytes);
    // The first character (UTF-16 code unit) upper-cased with the full Unicode mapping, which
    // may give several characters ("ß" gives "SS") and is the upper case, not the title case
    // ("ǆ" gives "Ǆ"); the rest unchanged. A text starting with a supplementary character
    // (whose first code unit is a surrogate) or a malformed byte is returned as it is.
    static std::string CapitalizeFirst(std::string_view text);
    // Prepends padChar until the text is at least `count` code units long. An empty padChar
    // can never lengthen the text, so the text is returned as it is.
    static std::string PadLeft(int count, std::string_view padChar, std::string_view text);
};

}  // namespace kestrel

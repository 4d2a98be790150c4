#pragma once
// The final address of a request: the query parameters and the fragment added to the address,
// each key, value and fragment encoded the way the game server and the sheet service read
// them: per UTF-16 code unit, letters, digits and "@*_-./" stay as they are, other units
// below 256 become "%" and two upper-case hexadecimal digits, units from 256 up "%u" and
// four. A "+" goes out as %2B: left bare, a form decoder would read it as a space.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel {

struct UrlBuilding {
    using Params = std::vector<std::pair<std::string, std::string>>;

    // A key, value or fragment in the query form above.
    static std::string Escape(std::string_view text);
    // One path segment: every UTF-8 byte outside the unreserved set of RFC 3986 (letters,
    // digits, "-", ".", "_", "~") as "%" and two hexadecimal digits, "/" included, so a
    // segment never adds a level to the path.
    static std::string EscapeSegment(std::string_view text);
    // The address with the parameters (in the order given) and the fragment (when not empty):
    // a bare scheme and host gains "/" first; "&" joins an existing query, "?" starts one
    // unless the address already ends in "?".
    static std::string Build(std::string_view url, const Params& params,
                             const std::optional<std::string>& fragment = std::nullopt);
};

}  // namespace kestrel

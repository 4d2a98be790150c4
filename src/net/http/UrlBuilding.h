#pragma once
// The final address of a request: the query parameters and the fragment added to the address,
// each key, value and fragment percent-encoded as UTF-8 bytes. Only the unreserved characters
// of RFC 3986 (letters, digits, "-", ".", "_", "~") stay as they are, so "+" goes out as %2B
// and "/" as %2F: a standard server, and the project's URIParser, read every value back
// exactly as it was given.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel {

struct UrlBuilding {
    using Params = std::vector<std::pair<std::string, std::string>>;

    // Every byte outside the unreserved set as "%" and two upper-case hexadecimal digits.
    static std::string Escape(std::string_view text);
    // The address with the parameters (in the order given) and the fragment (when not empty):
    // a bare scheme and host gains "/" first; "&" joins an existing query, "?" starts one
    // unless the address already ends in "?".
    static std::string Build(std::string_view url, const Params& params,
                             const std::optional<std::string>& fragment = std::nullopt);
};

}  // namespace kestrel

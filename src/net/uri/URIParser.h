#pragma once
// Splits an address into scheme, authority, path, query and fragment after the generic syntax
// of RFC 3986 (Appendix B), checks the authority against its grammar (no bracketed hosts, user
// information of at least one character) and decodes the query into key/value pairs: "+" is a
// space, "%" and two hexadecimal digits a byte, and the bytes are read back as UTF-8 (a
// malformed sequence reads as U+FFFD per offending byte; "%00" stays a zero byte).
//
// Failures are plain errors: "invalid URI", "invalid authority", "query parameter unexpected
// end of string", "invalid percent escape", "invalid query parameter". A failed parse leaves a
// given URI with the parts set before the failing step.

#include <string>
#include <string_view>

#include "net/uri/URI.h"

namespace kestrel {

class URIParser {
public:
    // Parses with the process-wide instance.
    static URI Parse(std::string_view text);
    static void Parse(std::string_view text, URI& uri);

    // Fills uri; parsed parameters are appended to its vars.
    void parse(std::string_view text, URI& uri);

private:
    void parseAuthority(std::string_view authority, URI& uri);
    void parseQuery(std::string_view query, URI& uri);
    std::string decode(std::string_view text);

    std::string scratch_;
};

}  // namespace kestrel

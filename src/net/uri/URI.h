#pragma once
// The parts of an address as URIParser splits them. Only the query is decoded (into vars);
// the path, the authority and the fragment keep their text as written.

#include <optional>
#include <string>
#include <vector>

namespace kestrel {

struct URIParam {
    std::string key;
    // None when the parameter has no "=".
    std::optional<std::string> value;
};

struct URI {
    std::optional<std::string> scheme;
    std::optional<std::string> userinfo;
    // The empty text for an empty authority; none without an authority.
    std::optional<std::string> host;
    // The empty text for a colon without digits; none without a colon.
    std::optional<std::string> port;
    std::string path;
    std::optional<std::string> fragment;
    std::vector<URIParam> vars;
};

}  // namespace kestrel

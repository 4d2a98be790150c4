#include "net/http/SecureAddress.h"

#include <cctype>
#include <string_view>

namespace kestrel {
namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    // Only text is lowered, so prefix must be given in lower case.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// An http address whose host is a loopback address itself (no user part, no name that
// merely begins like one).
bool IsLoopbackHttp(const std::string& url) {
    constexpr std::string_view scheme = "http://";
    if (!StartsWithNoCase(url, scheme))
        return false;
    const size_t end = url.find_first_of("/?#", scheme.size());
    const std::string authority =
        url.substr(scheme.size(), end == std::string::npos ? end : end - scheme.size());
    for (const std::string_view host : {std::string_view("127.0.0.1"), std::string_view("[::1]")}) {
        if (authority.compare(0, host.size(), host) != 0)
            continue;
        // What follows the host must be nothing or a port: "127.0.0.1.example" leaves ".example"
        // and is refused.
        const std::string port = authority.substr(host.size());
        if (port.empty())
            return true;
        // A colon and one to five digits; the number's range is not checked, so ":99999" passes
        // and a bare ":" does not.
        if (port.size() > 1 && port.size() <= 6 && port[0] == ':' &&
            port.find_first_not_of("0123456789", 1) == std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

bool IsSecureOrLoopback(const std::string& url) {
    return StartsWithNoCase(url, "https://") || IsLoopbackHttp(url);
}

}  // namespace kestrel

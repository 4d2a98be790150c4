#include "net/http/UrlBuilding.h"

namespace kestrel {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string UrlBuilding::Escape(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string UrlBuilding::Build(std::string_view url, const Params& params,
                               const std::optional<std::string>& fragment) {
    std::string out(url);
    if (!params.empty()) {
        const size_t first = out.find('/');
        const size_t last = out.rfind('/');
        const size_t question = out.find('?');
        if (first != std::string::npos && last == first + 1 && question == std::string::npos)
            out += '/';
        if (question == std::string::npos)
            out += '?';
        else if (out.back() != '?')
            out += '&';
        for (size_t i = 0; i < params.size(); ++i) {
            if (i > 0)
                out += '&';
            out += Escape(params[i].first);
            out += '=';
            out += Escape(params[i].second);
        }
    }
    if (fragment && !fragment->empty()) {
        out += '#';
        out += Escape(*fragment);
    }
    return out;
}

}  // namespace kestrel

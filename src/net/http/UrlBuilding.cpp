/*
 * Encodes text for use in addresses and puts a request's address together. Build copies the given
 * address unencoded, then adds the parameters and last the fragment, passing each key, value and
 * fragment through Escape. Escape works on UTF-16 code units, EscapeSegment on single bytes, so
 * the two give different text for the same non-ASCII input.
 */
#include "net/http/UrlBuilding.h"

#include <cstdint>

#include "utils/Utf16.h"

namespace kestrel {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsAlnum(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsUnreserved(unsigned char c) {
    return IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool KeptInQuery(char16_t c) {
    return IsAlnum(c) || c == '@' || c == '*' || c == '_' || c == '-' || c == '.' || c == '/';
}

void AppendHex(std::string& out, uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 15];
}

}  // namespace

std::string UrlBuilding::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // A character above U+FFFF is two units here and so two escapes: U+1F600 becomes
    // "%uD83D%uDE00".
    for (char16_t unit : Utf16::FromUtf8(text)) {
        if (KeptInQuery(unit)) {
            out += static_cast<char>(unit);
        } else if (unit < 256) {
            out += '%';
            AppendHex(out, unit, 2);
        } else {
            out += "%u";
            AppendHex(out, unit, 4);
        }
    }
    return out;
}

std::string UrlBuilding::EscapeSegment(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that a byte from 0x80 up shifts as 128 to 255, not as a negative number:
        // "é" gives "%C3%A9" here, "%E9" in Escape.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            AppendHex(out, c, 2);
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

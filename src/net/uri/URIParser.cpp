/*
 * Cuts an address into views over the caller's text, checks them and copies them into a URI. parse
 * makes the split from left to right with one position, then hands the authority to parseAuthority
 * and the query to parseQuery, which sends each key and value through decode. Errors are thrown at
 * the point of failure, so the order of the steps decides what a given URI already holds. The
 * static forms go through one shared instance, whose only state is the buffer that decode clears
 * on entry.
 */
#include "net/uri/URIParser.h"

#include "error/Error.h"
#include "utils/Utf16.h"

namespace kestrel {

namespace {

bool IsAlnum(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsHex(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(unsigned char c) {
    // Takes only characters that IsHex accepts. Digits come before letters in ASCII, and setting
    // bit 0x20 turns upper case into lower: "B" (0x42) becomes "b" and gives 11.
    if (c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

bool IsUnreserved(unsigned char c) {
    return IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsSubDelim(unsigned char c) {
    return std::string_view("!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

// Characters of a query key or value stored as themselves.
bool IsQueryLiteral(unsigned char c) {
    return IsAlnum(c) || std::string_view("-._~!$&'()*,;=:@").find(static_cast<char>(c)) !=
                             std::string_view::npos;
}

// Unreserved, sub-delims and percent escapes, plus ":" when allowed; at least `min` of them.
bool MatchesAuthorityPart(std::string_view text, bool colon, size_t min) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both digits must lie inside the text, so a "%4" at the end is refused before
            // anything past it is read.
            if (i + 2 >= text.size())
                return false;
            if (!IsHex(static_cast<unsigned char>(text[i + 1])) ||
                !IsHex(static_cast<unsigned char>(text[i + 2])))
                return false;
            i += 3;
        } else if (IsUnreserved(c) || IsSubDelim(c) || (colon && c == ':')) {
            ++i;
        } else {
            return false;
        }
    }
    return count >= min;
}

// A line terminator of ECMAScript patterns: LF, CR, U+2028, U+2029.
bool HasLineBreak(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r')
            return true;
        if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
            (text[i + 2] == '\xA8' || text[i + 2] == '\xA9'))
            return true;
    }
    return false;
}

}  // namespace

URI URIParser::Parse(std::string_view text) {
    URI uri;
    Parse(text, uri);
    return uri;
}

void URIParser::Parse(std::string_view text, URI& uri) {
    static URIParser shared;
    shared.parse(text, uri);
}

void URIParser::parse(std::string_view text, URI& uri) {
    // The generic split: scheme ":", "//" authority, path, "?" query, "#" fragment.
    size_t pos = 0;
    std::optional<std::string_view> scheme, authority, query, fragment;
    // Only a ":" that comes before any "/", "?" or "#" and has text before it ends a scheme:
    // "a/b:c" is all path, while "localhost:80/x" has the scheme "localhost" and the path "80/x".
    const size_t stop = text.find_first_of(":/?#");
    if (stop != std::string_view::npos && stop > 0 && text[stop] == ':') {
        scheme = text.substr(0, stop);
        pos = stop + 1;
    }
    // pos is at most the text's size, where substr gives an empty view instead of throwing.
    if (text.substr(pos, 2) == "//") {
        const size_t end = text.find_first_of("/?#", pos + 2);
        const size_t stopAt = end == std::string_view::npos ? text.size() : end;
        authority = text.substr(pos + 2, stopAt - pos - 2);
        pos = stopAt;
    }
    size_t pathEnd = text.find_first_of("?#", pos);
    if (pathEnd == std::string_view::npos)
        pathEnd = text.size();
    const std::string_view path = text.substr(pos, pathEnd - pos);
    pos = pathEnd;
    if (pos < text.size() && text[pos] == '?') {
        size_t end = text.find('#', pos + 1);
        if (end == std::string_view::npos)
            end = text.size();
        query = text.substr(pos + 1, end - pos - 1);
        pos = end;
    }
    // What is left can only start with "#", since the path and the query both stop there or at the
    // end.
    if (pos < text.size()) {
        fragment = text.substr(pos + 1);
        if (HasLineBreak(*fragment))
            throw Error("invalid URI");
    }

    // Nothing is written before this point, so "invalid URI" leaves the given URI as it was.
    uri.scheme = scheme ? std::optional<std::string>(std::string(*scheme)) : std::nullopt;
    uri.path = std::string(path);
    uri.fragment = fragment ? std::optional<std::string>(std::string(*fragment)) : std::nullopt;
    if (authority)
        parseAuthority(*authority, uri);
    if (query)
        parseQuery(*query, uri);
}

void URIParser::parseAuthority(std::string_view authority, URI& uri) {
    // Neither the host nor the port may hold "@", nor the host ":", so the cuts are fixed.
    std::optional<std::string_view> userinfo;
    std::string_view rest = authority;
    // A second "@" stays in rest and fails the host or port check: "a@b@c" raises.
    const size_t at = authority.find('@');
    if (at != std::string_view::npos) {
        userinfo = authority.substr(0, at);
        rest = authority.substr(at + 1);
        if (!MatchesAuthorityPart(*userinfo, true, 1))
            throw Error("invalid authority");
    }
    std::string_view host = rest;
    std::optional<std::string_view> port;
    const size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (port->find_first_not_of("0123456789") != std::string_view::npos)
            throw Error("invalid authority");
    }
    if (!MatchesAuthorityPart(host, false, 0))
        throw Error("invalid authority");
    // Set together after the last check, so a bad authority changes none of the three.
    uri.userinfo = userinfo ? std::optional<std::string>(std::string(*userinfo)) : std::nullopt;
    uri.host = std::string(host);
    uri.port = port ? std::optional<std::string>(std::string(*port)) : std::nullopt;
}

void URIParser::parseQuery(std::string_view query, URI& uri) {
    size_t start = 0;
    // Runs at least once, so an empty query adds one parameter with an empty key, and "a&" adds
    // "a" and then an empty one.
    while (true) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        const std::string_view piece = query.substr(start, end - start);
        // Cut at the first "=" only: "a=b=c" is "a" with the value "b=c"; "a=" has an empty value,
        // "a" none.
        const size_t eq = piece.find('=');
        URIParam param;
        if (eq == std::string_view::npos) {
            param.key = decode(piece);
        } else {
            param.key = decode(piece.substr(0, eq));
            param.value = decode(piece.substr(eq + 1));
        }
        uri.vars.push_back(std::move(param));
        if (end == query.size())
            break;
        start = end + 1;
    }
}

std::string URIParser::decode(std::string_view text) {
    scratch_.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsQueryLiteral(c)) {
            scratch_ += static_cast<char>(c);
        } else if (c == '%') {
            int byte = 0;
            for (int k = 0; k < 2; ++k) {
                // Moves the outer index onto each digit, so the loop then goes on behind the
                // escape; "%41" gives 4 * 16 + 1 = 65, "A".
                if (++i >= text.size())
                    throw Error("query parameter unexpected end of string");
                const auto d = static_cast<unsigned char>(text[i]);
                if (!IsHex(d))
                    throw Error("invalid percent escape");
                byte = byte * 16 + HexValue(d);
            }
            scratch_ += static_cast<char>(byte);
        } else if (c == '+') {
            scratch_ += ' ';
        } else {
            throw Error("invalid query parameter");
        }
    }
    // Checked on the whole, once the escapes are bytes, because one character may be spread over
    // several: "%C3%A9" is "é".
    if (Utf16::IsValidUtf8(scratch_))
        return scratch_;
    std::string text8;
    // The loop ends only because DecodeNext moves pos forward.
    for (size_t pos = 0; pos < scratch_.size();)
        Utf16::AppendUtf8(text8, Utf16::DecodeNext(scratch_, pos));
    return text8;
}

}  // namespace kestrel

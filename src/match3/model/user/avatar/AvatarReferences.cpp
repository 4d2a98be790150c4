/*
 * Decides from the text alone whether a picture reference or a link has an accepted form; no name
 * is resolved here. The link check peels an address from the left: scheme, authority, port, then
 * host. A bracketed host goes to the IPv6 parser, while other hosts go through the name rules,
 * which pass number-like names to the dotted-quad parser. The parsers return nothing for malformed
 * text, and the host rules turn that into a refusal. There is no shared state, so calls can come
 * in any order.
 */
#include "match3/model/user/avatar/AvatarReferences.h"

#include <array>
#include <optional>

namespace match3 {

namespace {

// The ranges are written out so that the answer doesn't depend on the locale, and bytes outside
// ASCII fail whether char is signed or not.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Refusing empty text is what makes doubled, leading and trailing slashes fail in
// IsUsercontentReference.
bool IsWord(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (!IsWordChar(c))
            return false;
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The four bytes of a dotted quad of decimal numbers 0 to 255 without leading zeros.
std::optional<std::array<int, 4>> ParseDottedQuad(std::string_view host) {
    std::array<int, 4> bytes{};
    size_t at = 0;
    for (size_t part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= host.size() || host[at] != '.')
                return std::nullopt;
            ++at;
        }
        const size_t start = at;
        int value = 0;
        // Stops after three digits, so the value can't overflow. A fourth digit stays unread and
        // fails the next test: 1234.1.1.1 yields 123, then a 4 where a dot must be.
        while (at < host.size() && IsDigit(host[at]) && at - start < 3)
            value = value * 10 + (host[at++] - '0');
        const size_t length = at - start;
        // A lone 0 passes but 010 doesn't, since some resolvers read a leading zero as octal and
        // would reach another address.
        if (length == 0 || value > 255 || (length > 1 && host[start] == '0'))
            return std::nullopt;
        bytes[part] = value;
    }
    if (at != host.size())
        return std::nullopt;
    return bytes;
}

bool IsPublicIPv4(const std::array<int, 4>& b) {
    return !(b[0] == 0 || b[0] == 10 || b[0] == 127 || (b[0] == 169 && b[1] == 254) ||
             (b[0] == 172 && b[1] >= 16 && b[1] <= 31) || (b[0] == 192 && b[1] == 168) ||
             (b[0] == 100 && b[1] >= 64 && b[1] <= 127) || b[0] >= 224);
}

// The eight 16-bit groups of an IPv6 literal (without brackets; a zone index refused), an
// embedded dotted quad taking the last two.
std::optional<std::array<uint32_t, 8>> ParseIPv6(std::string_view text) {
    // Groups before a "::" collect in head and those after it in tail, because the length of the
    // gap is known only at the end. For fe80::1 each gets one group, which land at index 0 and
    // index 7 with zeros between.
    std::array<uint32_t, 8> groups{};
    std::array<uint32_t, 8> head{};
    std::array<uint32_t, 8> tail{};
    size_t heads = 0;
    size_t tails = 0;
    bool gap = false;
    size_t at = 0;
    if (text.substr(0, 2) == "::") {
        gap = true;
        at = 2;
    }
    while (at < text.size()) {
        size_t& count = gap ? tails : heads;
        std::array<uint32_t, 8>& into = gap ? tail : head;
        const size_t end = text.find(':', at);
        const std::string_view piece =
            text.substr(at, end == std::string_view::npos ? end : end - at);
        if (piece.find('.') != std::string_view::npos) {
            // The last piece only.
            if (end != std::string_view::npos || heads + tails > 6)
                return std::nullopt;
            const std::optional<std::array<int, 4>> quad = ParseDottedQuad(piece);
            if (!quad)
                return std::nullopt;
            into[count++] = static_cast<uint32_t>(((*quad)[0] << 8) | (*quad)[1]);
            into[count++] = static_cast<uint32_t>(((*quad)[2] << 8) | (*quad)[3]);
            at = text.size();
            break;
        }
        // Four hexadecimal digits keep a group within 16 bits, and the count is tested before the
        // write, so neither array is overrun.
        if (piece.empty() || piece.size() > 4 || heads + tails >= 8)
            return std::nullopt;
        uint32_t value = 0;
        for (char c : piece) {
            if (!IsHexDigit(c))
                return std::nullopt;
            value = value * 16 + static_cast<uint32_t>(IsDigit(c) ? c - '0' : Lower(c) - 'a' + 10);
        }
        into[count++] = value;
        if (end == std::string_view::npos) {
            at = text.size();
        } else if (text.substr(end, 2) == "::") {
            // A second gap would leave the position of the groups between the two undecided.
            if (gap)
                return std::nullopt;
            gap = true;
            at = end + 2;
        } else {
            at = end + 1;
            // A single colon at the end is malformed, whereas a closing "::" simply ends the loop.
            if (at == text.size())
                return std::nullopt;
        }
    }
    // With a gap at most seven groups may be written, so that "::" stands for at least one zero
    // group; without one all eight are needed.
    if (gap ? heads + tails > 7 : heads != 8)
        return std::nullopt;
    for (size_t i = 0; i < heads; ++i)
        groups[i] = head[i];
    for (size_t i = 0; i < tails; ++i)
        groups[8 - tails + i] = tail[i];
    return groups;
}

bool IsPublicIPv6(const std::array<uint32_t, 8>& g) {
    bool zeroHead = true;
    for (size_t i = 0; i < 5; ++i)
        zeroHead = zeroHead && g[i] == 0;
    // ::, ::1, and IPv4-compatible or -mapped addresses judged as IPv4.
    if (zeroHead && (g[5] == 0 || g[5] == 0xffff)) {
        if (g[5] == 0 && g[6] == 0 && g[7] <= 1)
            return false;
        return IsPublicIPv4({static_cast<int>(g[6] >> 8), static_cast<int>(g[6] & 0xff),
                             static_cast<int>(g[7] >> 8), static_cast<int>(g[7] & 0xff)});
    }
    // Link-local fe80::/10, unique-local fc00::/7, multicast ff00::/8.
    return !((g[0] & 0xffc0) == 0xfe80 || (g[0] & 0xfe00) == 0xfc00 || (g[0] & 0xff00) == 0xff00);
}

bool IsAllowedHost(std::string_view host) {
    if (host.empty())
        return false;
    if (host.front() == '[') {
        // Also refuses a lone "[", so the host has at least two characters and the size minus 2
        // below can't wrap around.
        if (host.back() != ']')
            return false;
        const std::optional<std::array<uint32_t, 8>> groups =
            ParseIPv6(host.substr(1, host.size() - 2));
        return groups && IsPublicIPv6(*groups);
    }
    // Percent signs, backslashes and bytes outside ASCII end here, so no escaped spelling of a
    // host gets to the tests below.
    for (char c : host)
        if (!IsWordChar(c) && c != '-' && c != '.')
            return false;
    // A closing dot only marks a name as fully qualified, so "localhost." and "127.0.0.1." are
    // judged like the forms without it.
    std::string_view name = host;
    if (name.back() == '.')
        name.remove_suffix(1);
    const size_t dot = name.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? name : name.substr(dot + 1);
    if (EqualsIgnoringCase(last, "localhost"))
        return false;
    // A name whose last label is a number, decimal or hexadecimal, is read as an address.
    bool numeric = !last.empty();
    for (char c : last)
        numeric = numeric && IsDigit(c);
    const bool hexadecimal = last.size() >= 2 && last[0] == '0' && Lower(last[1]) == 'x';
    if (!numeric && !hexadecimal)
        return true;
    // Parses the whole name, not just its last label. Short forms such as 127.1 and hexadecimal
    // ones don't parse and are refused with the rest.
    const std::optional<std::array<int, 4>> quad = ParseDottedQuad(name);
    return quad && IsPublicIPv4(*quad);
}

}  // namespace

kestrel::platform::ImageLimits AvatarReferences::PictureLimits() {
    kestrel::platform::ImageLimits limits;
    limits.maxSide = MaxPictureSide;
    // Widened before multiplying, so the product is computed in 64 bits: 4096 × 4096 gives
    // 16,777,216 pixels.
    limits.maxPixels = int64_t{MaxPictureSide} * MaxPictureSide;
    return limits;
}

bool AvatarReferences::IsBuiltinName(std::string_view reference) {
    return IsWord(reference);
}

bool AvatarReferences::IsFacebookUserId(std::string_view reference) {
    if (reference.empty() || reference.size() > 32)
        return false;
    for (char c : reference)
        if (!IsDigit(c))
            return false;
    return true;
}

bool AvatarReferences::IsUsercontentReference(std::string_view reference) {
    size_t at = 0;
    while (true) {
        const size_t slash = reference.find('/', at);
        if (slash == std::string_view::npos)
            break;
        if (!IsWord(reference.substr(at, slash - at)))
            return false;
        at = slash + 1;
    }
    // Only the last step may hold a dot, so ".." can't form a step. In ab/cd.png the name cd and
    // the suffix png are tested apart; cd.tar.gz fails because its suffix, tar.gz, still has a
    // dot.
    const std::string_view last = reference.substr(at);
    const size_t dot = last.find('.');
    if (dot == std::string_view::npos)
        return IsWord(last);
    return IsWord(last.substr(0, dot)) && IsWord(last.substr(dot + 1));
}

bool AvatarReferences::IsLinkAddressAllowed(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (address.size() < scheme.size() ||
        !EqualsIgnoringCase(address.substr(0, scheme.size()), scheme))
        return false;
    const std::string_view rest = address.substr(scheme.size());
    // Without a delimiter the search gives npos and the whole rest is the authority. Cutting here
    // first keeps an @ or a colon in the path or query out of the tests below.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos)
        return false;
    std::string_view host = authority;
    const size_t close = host.rfind(']');
    const size_t colon = host.rfind(':');
    // A colon counts as the port separator only after the closing bracket: [::1]:443 has a port,
    // while the last colon of [::1] belongs to the address.
    if (colon != std::string_view::npos && (close == std::string_view::npos || colon > close)) {
        const std::string_view port = host.substr(colon + 1);
        for (char c : port)
            if (!IsDigit(c))
                return false;
        host = host.substr(0, colon);
    }
    return IsAllowedHost(host);
}

}  // namespace match3

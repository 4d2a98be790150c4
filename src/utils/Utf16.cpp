/*
 * Converts between UTF-8 and UTF-16, and measures and orders UTF-8 texts by their UTF-16 units.
 * Each walk over UTF-8 goes through DecodeNext, which advances by at least one byte per call, so
 * the loops end. Malformed input does not throw: it decodes to U+FFFD, and only IsValidUtf8 tells
 * that from a U+FFFD the text really spells.
 */
#include "utils/Utf16.h"

namespace kestrel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The first and, for supplementary code points, second UTF-16 code unit.
char16_t leadUnit(char32_t cp) {
    return cp >= 0x10000 ? static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10))
                         : static_cast<char16_t>(cp);
}
// Only meaningful from U+10000 up. U+1F600 less 0x10000 is 0xF600: its upper bits give lead D83D,
// its low ten bits trail DE00.
char16_t trailUnit(char32_t cp) {
    return static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
}

}  // namespace

// Needs pos < s.size(), since the first byte is read untested. A failure skips one byte only, and
// the next call tries the following byte afresh: a text ending in E2 82 yields two U+FFFD there.
char32_t Utf16::DecodeNext(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    size_t extra;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0;  // no overlong forms
        if (c == 0xED)
            hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;  // nothing above U+10FFFF
    } else {
        ++pos;
        return kReplacement;
    }
    // pos + extra is the index of the last byte of the sequence, hence >= and not >.
    if (pos + extra >= s.size()) {  // truncated sequence
        ++pos;
        return kReplacement;
    }
    unsigned char first = byte(pos + 1);
    if (first < lo || first > hi) {
        ++pos;
        return kReplacement;
    }
    for (size_t i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if (!isContinuation(b)) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

void Utf16::AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates have no UTF-8 form, so an unpaired one passed on by ToUtf8 becomes U+FFFD here.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf16::FromUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result, as no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp = DecodeNext(utf8, pos);
        out += leadUnit(cp);
        if (cp >= 0x10000)
            out += trailUnit(cp);
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        // The bound is tested before the next unit is read. A surrogate without its partner falls
        // through unchanged.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, u);
    }
    return out;
}

size_t Utf16::Length(std::string_view utf8) {
    size_t n = 0;
    for (size_t pos = 0; pos < utf8.size();)
        n += UnitsOf(DecodeNext(utf8, pos));
    return n;
}

// A result of 0 does not prove equal bytes: the malformed texts 80 and 81 both decode to U+FFFD
// and compare equal.
int Utf16::Compare(std::string_view a, std::string_view b) {
    size_t pa = 0, pb = 0;
    while (pa < a.size() && pb < b.size()) {
        char32_t ca = DecodeNext(a, pa);
        char32_t cb = DecodeNext(b, pb);
        if (ca == cb)
            continue;
        // Code points differ: their lead units decide, or, sharing a lead surrogate, the trail.
        char16_t la = leadUnit(ca), lb = leadUnit(cb);
        if (la != lb)
            return la < lb ? -1 : 1;
        // Different code points share a lead unit only when both are supplementary, because
        // DecodeNext never returns a surrogate, so both trail units are meaningful.
        return trailUnit(ca) < trailUnit(cb) ? -1 : 1;
    }
    // One text is a prefix of the other, or they are equal; the one with text left sorts later.
    if (pa < a.size())
        return 1;
    if (pb < b.size())
        return -1;
    return 0;
}

bool Utf16::IsValidUtf8(std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        const size_t start = pos;
        // A replacement character is only valid where the text really spells U+FFFD.
        if (DecodeNext(utf8, pos) == kReplacement &&
            utf8.substr(start, pos - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

}  // namespace kestrel

/*
 * Stores text as code points with a format index each, overlays partly set formats, and converts
 * between UTF-8 and code points. The chars and formatOf arrays grow together in append and are
 * emptied together in clear, so they keep equal length. Decoding replaces malformed input instead
 * of failing.
 */
#include "platform/text/StyledText.h"

namespace kestrel::platform {

void StyledText::append(char32_t c, const TextFormat& format) {
    // Only the last stored format is compared, so runs in formats A, B, A store three entries,
    // with indices 0, 1 and 2.
    if (formats.empty() || !(formats.back() == format))
        formats.push_back(format);
    chars.push_back(c);
    formatOf.push_back(static_cast<uint32_t>(formats.size() - 1));
}

void StyledText::clear() {
    chars.clear();
    formatOf.clear();
    formats.clear();
}

void TextFormat::mergeFrom(const TextFormat& over) {
    // An unset property in over leaves this one's value, so merging can replace a setting but
    // never unset it.
    auto take = [](auto& mine, const auto& theirs) {
        if (theirs)
            mine = theirs;
    };
    take(align, over.align);
    take(blockIndent, over.blockIndent);
    take(bold, over.bold);
    take(bullet, over.bullet);
    take(color, over.color);
    take(font, over.font);
    take(indent, over.indent);
    take(italic, over.italic);
    take(kerning, over.kerning);
    take(leading, over.leading);
    take(leftMargin, over.leftMargin);
    take(letterSpacing, over.letterSpacing);
    take(rightMargin, over.rightMargin);
    take(size, over.size);
    take(tabStops, over.tabStops);
    take(target, over.target);
    take(underline, over.underline);
    take(url, over.url);
}

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        int len = 0;
        char32_t cp = 0;
        // Smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to
        // 0, below 0x80, and is refused.
        char32_t min = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, min = 0x10000;
        }
        // A len of 0 means b cannot start a sequence; the second test catches one cut off by the
        // end of the text.
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = cp << 6 | (s[i + k] & 0x3F);
        }
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping one byte rather than len keeps valid characters that follow: C3 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // The lead byte takes the high bits and each following byte six more: U+00E9 becomes
            // C3 A9.
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | c >> 18));
            out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace kestrel::platform

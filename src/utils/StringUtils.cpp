/*
 * Tests, trims, joins, pads and encodes short texts. Trimming and capitalizing cut only at
 * positions the UTF-16 decoder returned, while the prefix and suffix functions compare plain
 * bytes. Text arguments are views that are narrowed without touching the caller's data, and text
 * results are new strings. EncodeHex is the one function that changes its argument, by moving the
 * buffer's position.
 */
#include "utils/StringUtils.h"

#include "utils/ByteArray.h"
#include "utils/CaseMapping.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

// U+200B and U+FEFF are not in the set, so Trim keeps them. It also keeps malformed bytes, which
// decode to U+FFFD.
bool isTrimSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

}  // namespace

bool StringUtils::IsEmpty(std::optional<std::string_view> text) {
    return !text || text->empty();
}

// A narrower set than Trim's: a lone no-break space gives false here, yet Trim reduces it to an
// empty text.
bool StringUtils::IsWhitespaceOnly(std::optional<std::string_view> text) {
    if (!text)
        return true;
    for (char c : *text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return false;
    return true;
}

bool StringUtils::StartsWith(std::string_view text, std::string_view start) {
    return text.starts_with(start);
}

bool StringUtils::EndsWith(std::string_view text, std::string_view end) {
    return text.ends_with(end);
}

std::string StringUtils::RemoveSuffix(std::string_view text, std::string_view suffix) {
    if (text.ends_with(suffix))
        text.remove_suffix(suffix.size());
    return std::string(text);
}

std::string StringUtils::Trim(std::string_view text) {
    // start at text.size() means no visible character was found yet, and end then stays 0, which
    // gives the empty result. For " a b " start becomes 1 and end moves to 2, then 4, so the three
    // bytes "a b" are kept.
    size_t start = text.size(), end = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t at = pos;
        if (!isTrimSpace(Utf16::DecodeNext(text, pos))) {
            if (start == text.size())
                start = at;
            end = pos;
        }
    }
    return start < end ? std::string(text.substr(start, end - start)) : std::string();
}

std::string StringUtils::JoinWith(std::string_view left, std::string_view middle,
                                  std::string_view right) {
    // Only one copy goes from each side: "a//" and "/b" joined by "/" give "a//b". An empty left
    // still gets the separator, as in "/b".
    if (!middle.empty()) {
        if (left.ends_with(middle))
            left.remove_suffix(middle.size());
        if (right.starts_with(middle))
            right.remove_prefix(middle.size());
    }
    std::string out;
    out.reserve(left.size() + middle.size() + right.size());
    out.append(left).append(middle).append(right);
    return out;
}

std::string StringUtils::EncodeHex(ByteArray& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    size_t from = bytes.position();
    // A position at or past the end gives an empty text; without this test the unsigned
    // subtraction below could wrap.
    if (from < bytes.length()) {
        out.reserve((bytes.length() - from) * 2);
        for (size_t i = from; i < bytes.length(); ++i) {
            uint8_t b = bytes.data()[i];
            out += kDigits[b >> 4];
            out += kDigits[b & 0x0F];
        }
    }
    bytes.setPosition(bytes.length());
    return out;
}

std::string StringUtils::CapitalizeFirst(std::string_view text) {
    if (text.empty())
        return std::string();
    size_t pos = 0;
    const char32_t first = Utf16::DecodeNext(text, pos);
    // The first character is the first UTF-16 code unit. A supplementary character's is a
    // surrogate, which has no case, and a malformed byte has none either: both keep their
    // bytes.
    if (first >= 0x10000 || first == 0xFFFD)
        return std::string(text);
    std::string out = CaseMapping::ToUpper(text.substr(0, pos));
    out.append(text.substr(pos));
    return out;
}

std::string StringUtils::PadLeft(int count, std::string_view padChar, std::string_view text) {
    size_t length = Utf16::Length(text);
    size_t padUnits = Utf16::Length(padChar);
    // count is tested for sign before the cast, which would turn a negative number into a huge
    // one. The length test keeps the subtraction below from wrapping, and the last test prevents a
    // division by zero.
    if (count <= 0 || length >= static_cast<size_t>(count) || padUnits == 0)
        return std::string(text);
    // Rounds up to whole copies of padChar, so the result may exceed count: count 5, length 2 and
    // a two-unit pad give (5 - 2 + 1) / 2 = 2 copies, 6 units in all.
    size_t times = (static_cast<size_t>(count) - length + padUnits - 1) / padUnits;
    std::string out;
    out.reserve(times * padChar.size() + text.size());
    for (size_t i = 0; i < times; ++i)
        out.append(padChar);
    out.append(text);
    return out;
}

}  // namespace kestrel

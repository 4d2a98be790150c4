#include "utils/StringUtils.h"

#include "utils/ByteArray.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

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

// Ranges where lower- and upper-case letters alternate: the lower one is `lowerParity`
// (0 even, 1 odd) and its upper-case form is one below it.
struct PairRange {
    char32_t lo, hi;
    char32_t lowerParity;
};
constexpr PairRange kPairRanges[] = {
    {0x0100, 0x012F, 1}, {0x0132, 0x0137, 1}, {0x0139, 0x0148, 0}, {0x014A, 0x0177, 1},
    {0x0179, 0x017E, 0}, {0x0460, 0x0481, 1}, {0x048A, 0x04BF, 1}, {0x04C1, 0x04CE, 0},
    {0x04D0, 0x052F, 1}, {0x1E00, 0x1E95, 1}, {0x1EA0, 0x1EFF, 1},
};

// Ranges of lower-case letters whose upper-case form lies at a fixed distance below.
struct ShiftRange {
    char32_t lo, hi, shift;
};
constexpr ShiftRange kShiftRanges[] = {
    {'a', 'z', 32},       {0x00E0, 0x00F6, 32}, {0x00F8, 0x00FE, 32}, {0x03AD, 0x03AF, 37},
    {0x03B1, 0x03C1, 32}, {0x03C3, 0x03CB, 32}, {0x03CD, 0x03CE, 63}, {0x0430, 0x044F, 32},
    {0x0450, 0x045F, 80}, {0x0561, 0x0586, 48}, {0xFF41, 0xFF5A, 32},
};

// Appends the upper-case form of c; false when c has none here (nothing appended).
bool appendUpper(std::string& out, char32_t c) {
    switch (c) {
        case 0x00B5:
            Utf16::AppendUtf8(out, 0x039C);
            return true;
        case 0x00DF:
            out += "SS";
            return true;
        case 0x00FF:
            Utf16::AppendUtf8(out, 0x0178);
            return true;
        case 0x0131:
            out += 'I';
            return true;
        case 0x0149:
            Utf16::AppendUtf8(out, 0x02BC);
            out += 'N';
            return true;
        case 0x017F:
            out += 'S';
            return true;
        case 0x03AC:
            Utf16::AppendUtf8(out, 0x0386);
            return true;
        case 0x03C2:
            Utf16::AppendUtf8(out, 0x03A3);
            return true;
        case 0x03CC:
            Utf16::AppendUtf8(out, 0x038C);
            return true;
        case 0x04CF:
            Utf16::AppendUtf8(out, 0x04C0);
            return true;
        default:
            break;
    }
    for (const auto& r : kShiftRanges) {
        if (c >= r.lo && c <= r.hi) {
            Utf16::AppendUtf8(out, c - r.shift);
            return true;
        }
    }
    for (const auto& r : kPairRanges) {
        if (c >= r.lo && c <= r.hi && (c & 1) == r.lowerParity) {
            Utf16::AppendUtf8(out, c - 1);
            return true;
        }
    }
    return false;
}

}  // namespace

bool StringUtils::IsEmpty(std::optional<std::string_view> text) {
    return !text || text->empty();
}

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
    char32_t first = Utf16::DecodeNext(text, pos);
    std::string out;
    out.reserve(text.size() + 2);
    // A supplementary character's first code unit is a surrogate, which has no upper case;
    // it, and anything else without an upper-case form, keeps its bytes.
    if (first >= 0x10000 || !appendUpper(out, first))
        out.append(text.substr(0, pos));
    out.append(text.substr(pos));
    return out;
}

std::string StringUtils::PadLeft(int count, std::string_view padChar, std::string_view text) {
    size_t length = Utf16::Length(text);
    size_t padUnits = Utf16::Length(padChar);
    if (count <= 0 || length >= static_cast<size_t>(count) || padUnits == 0)
        return std::string(text);
    size_t times = (static_cast<size_t>(count) - length + padUnits - 1) / padUnits;
    std::string out;
    out.reserve(times * padChar.size() + text.size());
    for (size_t i = 0; i < times; ++i)
        out.append(padChar);
    out.append(text);
    return out;
}

}  // namespace kestrel

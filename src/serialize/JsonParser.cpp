#include "serialize/JsonParser.h"

#include <bit>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "error/Error.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length and the first byte tell most keys apart before the bytes are compared.
bool isKey(const std::string& member, std::string_view key) {
    return member.size() == key.size() && (key.empty() || (member[0] == key[0] && member == key));
}

// The high bits of the bytes of w (loaded little-endian: its first byte lowest) that may end
// a string's plain run: a quote, a backslash, a control character or a byte from 0x80 on.
// (v - 0x01..) & ~v & 0x80.. is non-zero exactly when a byte of v is zero, and with n instead
// of 0x01 when a byte is below n (for n <= 0x80); a borrow can mark a byte after a marked one,
// never one before it, so the lowest mark is the first byte that ends the run.
uint64_t plainRunEnds(uint64_t w) {
    constexpr uint64_t ones = 0x0101010101010101;
    constexpr uint64_t highs = 0x8080808080808080;
    const uint64_t quote = w ^ (ones * '"');
    const uint64_t backslash = w ^ (ones * '\\');
    return (((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) |
            ((w - ones * 0x20) & ~w) | w) &
           highs;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One pass over the text with an explicit stack of open containers, so that the nesting
// bound, not the machine stack, limits the depth.
class Parser {
public:
    explicit Parser(std::string_view text) : t_(text) {}

    Value run() {
        if (t_.substr(0, 3) == "\xEF\xBB\xBF")
            p_ = 3;  // a leading byte-order mark is not part of the document
        for (;;) {
            if (!value())
                continue;  // a container opened: its first member follows
            if (!afterValue()) {
                skipWhitespace();
                if (p_ != t_.size())
                    fail(p_, "unexpected text after the value");
                return std::move(root_);
            }
        }
    }

private:
    // A record of this many members or more finds a key through a table of its keys; a
    // smaller one walks its members, which costs less than building the table.
    static constexpr size_t MapFrom = 16;

    // The members of the open containers wait in the parser's two stacks, innermost last, and
    // move into their container once it closes: a container is allocated once, at its final
    // size, and the stacks keep their room from one container to the next.
    struct Open {
        Value container;
        bool array = false;
        size_t first = 0;  // of its members on members_ or items_
        // A wide record's key table: open addressing over its members' places (plus one, zero
        // marking a free slot), so that it parses in linear time; built once the record holds
        // MapFrom members. Each member's key is hashed once, for the table at any size.
        std::vector<size_t> slots;
        std::vector<size_t> hashes;
    };

    [[noreturn]] void fail(size_t at, const std::string& why) const {
        throw Error("invalid JSON at byte " + std::to_string(at) + ": " + why);
    }

    void skipWhitespace() {
        while (p_ < t_.size() &&
               (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r'))
            ++p_;
    }

    // Adds a value made from v where it belongs; it is built there, not moved there.
    template <class V>
    void add(V&& v) {
        if (open_.empty()) {
            root_ = Value(std::forward<V>(v));
            return;
        }
        Open& top = open_.back();
        if (top.array) {
            items_.emplace_back(std::forward<V>(v));
            return;
        }
        // A repeated key keeps its first place and takes the last value.
        const size_t count = members_.size() - top.first;
        const size_t place = placeOf(top, count);
        if (place < count) {
            member(top, place).second = Value(std::forward<V>(v));
            return;
        }
        members_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key_),
                              std::forward_as_tuple(std::forward<V>(v)));
        if (!top.slots.empty()) {
            top.hashes.push_back(keyHash_);
            insertSlot(top, count);
        }
    }

    std::pair<std::string, Value>& member(const Open& top, size_t place) {
        return members_[top.first + place];
    }

    // Moves the innermost container's members into it and closes it.
    void closeInnermost() {
        Open& top = open_.back();
        if (top.array) {
            ValueArray& array = *top.container.asArray();
            const auto first = items_.begin() + static_cast<std::ptrdiff_t>(top.first);
            array.assign(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
            items_.erase(first, items_.end());
        } else {
            const auto first = members_.begin() + static_cast<std::ptrdiff_t>(top.first);
            top.container.asRecord()->appendRange(std::make_move_iterator(first),
                                                  std::make_move_iterator(members_.end()));
            members_.erase(first, members_.end());
        }
        open_.pop_back();
    }

    // The place of the current key among the open record's count members, or count when the
    // key is new.
    size_t placeOf(Open& top, size_t count) {
        if (count < MapFrom) {
            for (size_t place = 0; place < count; ++place)
                if (isKey(member(top, place).first, key_))
                    return place;
            return count;
        }
        if (top.slots.empty()) {
            top.slots.assign(4 * MapFrom, 0);
            for (size_t place = 0; place < count; ++place) {
                top.hashes.push_back(std::hash<std::string_view>()(member(top, place).first));
                insertSlot(top, place);
            }
        }
        keyHash_ = std::hash<std::string_view>()(key_);
        const size_t mask = top.slots.size() - 1;
        for (size_t slot = keyHash_ & mask;; slot = (slot + 1) & mask) {
            const size_t entry = top.slots[slot];
            if (!entry)
                return count;
            if (isKey(member(top, entry - 1).first, key_))
                return entry - 1;
        }
    }

    // Enters the member at place into the key table, doubling the table first when it would
    // be more than half full.
    void insertSlot(Open& top, size_t place) {
        if (2 * (place + 1) > top.slots.size()) {
            top.slots.assign(2 * top.slots.size(), 0);
            for (size_t earlier = 0; earlier < place; ++earlier)
                insertSlot(top, earlier);
        }
        const size_t mask = top.slots.size() - 1;
        size_t slot = top.hashes[place] & mask;
        while (top.slots[slot])
            slot = (slot + 1) & mask;
        top.slots[slot] = place + 1;
    }

    // Reads a member's key and its colon; the position is at the key's quote.
    void key() {
        skipWhitespace();
        if (p_ >= t_.size() || t_[p_] != '"')
            fail(p_, "expected a string key");
        key_ = string(keyText_);
        skipWhitespace();
        if (p_ >= t_.size() || t_[p_] != ':')
            fail(p_, "expected ':'");
        ++p_;
    }

    // Reads one value. A scalar is added whole (true); a container is opened and added
    // (false), unless it is empty, in which case it is closed at once (true).
    bool value() {
        skipWhitespace();
        if (p_ >= t_.size())
            fail(p_, "unexpected end of data");
        const char c = t_[p_];
        if (c == '[' || c == '{') {
            if (open_.size() >= JsonParser::MAX_DEPTH)
                fail(p_, "nested deeper than " + std::to_string(JsonParser::MAX_DEPTH) + " levels");
            Value container = c == '[' ? Value(ValueArray()) : Value(Record());
            add(container);
            ++p_;
            skipWhitespace();
            if (p_ < t_.size() && t_[p_] == (c == '[' ? ']' : '}')) {
                ++p_;
                return true;
            }
            const bool array = c == '[';
            open_.push_back(
                {std::move(container), array, array ? items_.size() : members_.size(), {}, {}});
            if (c == '{')
                key();
            return false;
        }
        if (c == '"') {
            add(string(text_));
        } else if (c == '-' || isDigit(c)) {
            add(number());
        } else if (c == 't') {
            literal("true");
            add(true);
        } else if (c == 'f') {
            literal("false");
            add(false);
        } else if (c == 'n') {
            literal("null");
            add(nullptr);
        } else {
            fail(p_, "expected a value");
        }
        return true;
    }

    // After a complete value: closes the containers it ends and moves to the next member.
    // False when the root value is complete.
    bool afterValue() {
        while (!open_.empty()) {
            skipWhitespace();
            const bool array = open_.back().array;
            const char closing = array ? ']' : '}';
            if (p_ < t_.size() && t_[p_] == ',') {
                ++p_;
                if (!array)
                    key();
                return true;
            }
            if (p_ < t_.size() && t_[p_] == closing) {
                ++p_;
                closeInnermost();
                continue;
            }
            fail(p_, array ? "expected ',' or ']'" : "expected ',' or '}'");
        }
        return false;
    }

    void literal(std::string_view word) {
        for (size_t i = 0; i < word.size(); ++i)
            if (p_ + i >= t_.size() || t_[p_ + i] != word[i])
                fail(p_ + i, "invalid literal");
        p_ += word.size();
    }

    // The ECMAScript number grammar, read as the nearest double: "-0" stays negative and a
    // magnitude beyond the double range reads as an infinity.
    double number() {
        const size_t start = p_;
        const bool negative = t_[p_] == '-';
        if (negative)
            ++p_;
        if (p_ >= t_.size() || !isDigit(t_[p_]))
            fail(p_, "invalid number");
        const size_t integerStart = p_;
        if (t_[p_] == '0')
            ++p_;
        else
            digits();
        bool integer = true;
        if (p_ < t_.size() && t_[p_] == '.') {
            integer = false;
            ++p_;
            requireDigits();
        }
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            integer = false;
            ++p_;
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-'))
                ++p_;
            requireDigits();
        }
        // An integer of up to 15 digits is below 2^53, so the double holds it exactly: that is
        // the nearest double strtod would give, and the sign makes "-0" negative.
        if (integer && p_ - integerStart <= 15) {
            int64_t magnitude = 0;
            for (size_t i = integerStart; i < p_; ++i)
                magnitude = magnitude * 10 + (t_[i] - '0');
            const double value = static_cast<double>(magnitude);
            return negative ? -value : value;
        }
        // strtod reads the decimal point of the current locale.
        std::string token(t_.substr(start, p_ - start));
        const char point = *std::localeconv()->decimal_point;
        for (char& ch : token)
            if (ch == '.')
                ch = point;
        return std::strtod(token.c_str(), nullptr);
    }

    void digits() {
        while (p_ < t_.size() && isDigit(t_[p_]))
            ++p_;
    }

    void requireDigits() {
        if (p_ >= t_.size() || !isDigit(t_[p_]))
            fail(p_, "invalid number");
        digits();
    }

    // The code unit of the four hex digits at `at`, or fails there.
    char16_t hex4(size_t at) const {
        unsigned unit = 0;
        for (size_t i = 0; i < 4; ++i) {
            const int h = at + i < t_.size() ? hexValue(t_[at + i]) : -1;
            if (h < 0)
                fail(at + i, "invalid \\u escape");
            unit = unit * 16 + static_cast<unsigned>(h);
        }
        return static_cast<char16_t>(unit);
    }

    static bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
    static bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

    // Reads an escape after its backslash. A surrogate pair becomes its code point; a
    // surrogate without its partner becomes U+FFFD, what the text's UTF-8 form holds for it.
    void escape(std::string& out) {
        if (p_ >= t_.size())
            fail(p_, "unterminated string");
        const char c = t_[p_++];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return;
            case 'b':
                out += '\b';
                return;
            case 'f':
                out += '\f';
                return;
            case 'n':
                out += '\n';
                return;
            case 'r':
                out += '\r';
                return;
            case 't':
                out += '\t';
                return;
            case 'u':
                break;
            default:
                fail(p_ - 1, "invalid escape");
        }
        const char16_t unit = hex4(p_);
        p_ += 4;
        if (isHigh(unit) && t_.substr(p_, 2) == "\\u") {
            const char16_t next = hex4(p_ + 2);
            if (isLow(next)) {
                p_ += 6;
                Utf16::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                return;
            }
        }
        Utf16::AppendUtf8(out, isHigh(unit) || isLow(unit) ? char32_t{0xFFFD} : unit);
    }

    // Length of the well-formed UTF-8 sequence at p_, or fails at its first wrong byte.
    size_t utf8Sequence() const {
        const auto b = [&](size_t i) {
            return p_ + i < t_.size() ? static_cast<unsigned char>(t_[p_ + i]) : 0u;
        };
        const unsigned lead = b(0);
        size_t n;
        unsigned low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            n = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            n = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            n = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            fail(p_, "invalid UTF-8");
        }
        for (size_t i = 1; i < n; ++i) {
            const unsigned c = b(i);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
                fail(p_ + i, "invalid UTF-8");
        }
        return n;
    }

    // Reads a string and gives its text: the bytes between its quotes, or, once it holds an
    // escape, the text built in out.
    std::string_view string(std::string& out) {
        ++p_;  // the opening quote
        const size_t start = p_;
        bool escaped = false;
        for (;;) {
            size_t run = p_;
            // Eight bytes at a time up to the first byte that ends the run, then byte by byte
            // over the last few bytes of the text.
            bool found = false;
            for (uint64_t w; run + 8 <= t_.size(); run += 8) {
                std::memcpy(&w, t_.data() + run, 8);
                if constexpr (std::endian::native == std::endian::big)
                    w = __builtin_bswap64(w);
                if (const uint64_t ends = plainRunEnds(w)) {
                    run += static_cast<size_t>(std::countr_zero(ends)) / 8;
                    found = true;
                    break;
                }
            }
            while (!found && run < t_.size()) {
                const auto c = static_cast<unsigned char>(t_[run]);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                    break;
                ++run;
            }
            if (escaped)
                out.append(t_.substr(p_, run - p_));
            p_ = run;
            if (p_ >= t_.size())
                fail(p_, "unterminated string");
            const auto c = static_cast<unsigned char>(t_[p_]);
            if (c == '"') {
                ++p_;
                return escaped ? std::string_view(out) : t_.substr(start, p_ - 1 - start);
            }
            if (c == '\\') {
                if (!escaped)
                    out.assign(t_.substr(start, p_ - start));
                escaped = true;
                ++p_;
                escape(out);
            } else if (c < 0x20) {
                fail(p_, "control character in a string");
            } else {
                const size_t n = utf8Sequence();
                if (escaped)
                    out.append(t_.substr(p_, n));
                p_ += n;
            }
        }
    }

    std::string_view t_;
    size_t p_ = 0;
    Value root_;
    std::vector<Open> open_;
    // The key of the member being read, in the innermost record: in the text, or in keyText_
    // when it holds an escape.
    std::string_view key_;
    size_t keyHash_ = 0;  // of key_, when the innermost record has its key table
    std::string keyText_;
    std::string text_;  // a string value's text when it holds an escape
    std::vector<std::pair<std::string, Value>> members_;
    std::vector<Value> items_;
};

}  // namespace

Value JsonParser::parse(std::string_view text) {
    return Parser(text).run();
}

}  // namespace kestrel

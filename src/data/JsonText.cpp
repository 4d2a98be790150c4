/*
 * Renders a Value as compact JSON by walking it recursively, with one Writer holding the growing
 * text for the whole walk. Strings are checked a word at a time and fall back to single bytes
 * where something needs escaping. The appendQuoted function gives the same quoting on a caller's
 * string without a Writer. What counts as plain is decided by the byte table and by isPlainWord,
 * so those two and writeEscape must stay in agreement.
 */
#include "data/JsonText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "data/NumberText.h"
#include "error/Error.h"
#include "utils/ByteArray.h"

namespace kestrel {
namespace {

// A stored exception can be examined only by throwing it again. The last handler keeps a thrown
// object of any other type from escaping into the walk.
std::string errorText(const Value& v) {
    try {
        std::rethrow_exception(v.asError());
    } catch (const Error& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return std::string("Error: ") + e.what();
    } catch (...) {
        return "Error: unknown";
    }
}

// The text so far is the first end_ bytes of buffer_, whose size is the room allocated: each
// piece asks for its room once and is written in place, rather than appended piece by piece.
class Writer {
public:
    // Cuts off the unused room. end_ is not reset, so the writer is finished after this call.
    std::string take() {
        buffer_.resize(end_);
        return std::move(buffer_);
    }

    void put(char c) {
        *room(1) = c;
        ++end_;
    }
    void put(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        end_ += text.size();
    }
    void quoted(std::string_view text);
    void number(double value) {
        end_ = static_cast<size_t>(NumberText::write(room(NumberText::MAX_CHARS), value) -
                                   buffer_.data());
    }
    // depth: the number of containers around v.
    void write(const Value& v, size_t depth);

private:
    // Gives the place for the next n bytes without advancing end_; the caller does that after
    // writing. The pointer holds only until the next growth, which may move the buffer.
    [[gnu::always_inline]] char* room(size_t n) {
        if (buffer_.size() - end_ < n) [[unlikely]]
            grow(n);
        return buffer_.data() + end_;
    }
    [[gnu::noinline]] void grow(size_t n) {
        // Doubling keeps the total copying proportional to the text; the other two bounds cover a
        // single large piece and the empty start.
        buffer_.resize(std::max({buffer_.size() * 2, end_ + n, size_t{256}}));
    }

    std::string buffer_;
    size_t end_ = 0;
};

void Writer::quoted(std::string_view text) {
    const char* s = text.data();
    const size_t n = text.size();
    // Eight to sixteen bytes, as ids and many keys are: two overlapping words, checked and
    // written at once.
    if (n - 8 <= 8) {
        // Lengths below 8 never get here, because n - 8 wraps round to a huge value. With n = 10
        // the tail starts at byte 2 and shares bytes 2 to 7 with the head.
        const auto head = JsonText::loadWord<uint64_t>(s);
        const auto tail = JsonText::loadWord<uint64_t>(s + n - 8);
        if (JsonText::isPlainWord(head) && JsonText::isPlainWord(tail)) [[likely]] {
            char* p = room(n + 2);
            p[0] = '"';
            std::memcpy(p + 1, &head, 8);
            std::memcpy(p + 1 + n - 8, &tail, 8);
            p[n + 1] = '"';
            end_ += n + 2;
            return;
        }
    }
    // Room for the quotes and every byte as it is; an escape asks for more.
    char* p = room(n + 2);
    *p++ = '"';
    size_t i = JsonText::copyPlainWords(p, s, n);
    p += i;
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (JsonText::isPlain(c)) [[likely]] {
            *p++ = static_cast<char>(c);
            continue;
        }
        // end_ must be brought up to date first, since room answers relative to it, and p must be
        // taken afresh because the buffer may have moved.
        end_ = static_cast<size_t>(p - buffer_.data());
        // Covers the longest escape, the remaining bytes as they are and the closing quote. Each
        // later escape asks again, so the room suffices however many there are.
        p = room(JsonText::MAX_ESCAPE + (n - i) + 1);
        p = JsonText::writeEscape(p, c);
    }
    *p++ = '"';
    end_ = static_cast<size_t>(p - buffer_.data());
}

void Writer::write(const Value& v, size_t depth) {
    // The outermost container has depth 0, so 512 nested ones are written and the 513th is
    // replaced. This is also what ends the recursion on a cycle.
    if ((v.isArray() || v.isRecord()) && depth >= JsonText::MAX_DEPTH) {
        put("\"[...]\"");
        return;
    }
    switch (v.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            put("null");
            break;
        case Value::Type::Boolean:
            put(v.asBool() ? "true" : "false");
            break;
        case Value::Type::Number:
            if (std::isfinite(v.asNumber()))
                number(v.asNumber());
            else
                put("null");
            break;
        case Value::Type::String:
            quoted(v.asString());
            break;
        case Value::Type::Array: {
            put('[');
            bool first = true;
            // Undefined elements are written as null rather than skipped, so later elements keep
            // their index.
            for (const Value& e : *v.asArray()) {
                if (!first)
                    put(',');
                first = false;
                write(e, depth + 1);
            }
            put(']');
            break;
        }
        case Value::Type::Record: {
            put('{');
            bool first = true;
            for (const auto& [k, e] : *v.asRecord()) {
                // Skipped before the comma is decided: a record with a undefined and b = 1 gives
                // {"b":1}.
                if (e.isUndefined())
                    continue;
                if (!first)
                    put(',');
                first = false;
                quoted(k);
                put(':');
                write(e, depth + 1);
            }
            put('}');
            break;
        }
        case Value::Type::Bytes:
            quoted("[ByteArray " + std::to_string(v.asBytes()->length()) + "]");
            break;
        case Value::Type::Error:
            // Goes through quoted because a message may itself hold quotes or line breaks.
            quoted(errorText(v));
            break;
        case Value::Type::Object:
            quoted("[object " + v.typeName() + "]");
            break;
    }
}

}  // namespace

namespace {

constexpr std::array<bool, 256> plainBytes() {
    std::array<bool, 256> plain{};
    // Bytes from 0x80 up count as plain, so multi-byte UTF-8 sequences pass through unchanged.
    for (int c = 0x20; c < 256; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}

}  // namespace

constinit const std::array<bool, 256> JsonText::kPlain = plainBytes();

char* JsonText::writeEscape(char* out, unsigned char c) {
    static const char* hex = "0123456789abcdef";
    *out++ = '\\';
    switch (c) {
        case '"':
        case '\\':
            *out++ = static_cast<char>(c);
            break;
        case '\b':
            *out++ = 'b';
            break;
        case '\f':
            *out++ = 'f';
            break;
        case '\n':
            *out++ = 'n';
            break;
        case '\r':
            *out++ = 'r';
            break;
        case '\t':
            *out++ = 't';
            break;
        // Only controls below 0x20 may arrive here, which is why the first two digits are fixed:
        // 0x1f gives 1 and f.
        default:
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = hex[c >> 4];
            *out++ = hex[c & 15];
    }
    return out;
}

// Alternates between a run of plain bytes and one escape: for a"b it appends a, then the escaped
// quote, then b.
void JsonText::appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        // Runs of plain bytes go over in one append.
        const char* run = p;
        while (p < end && isPlain(static_cast<unsigned char>(*p)))
            ++p;
        out.append(run, static_cast<size_t>(p - run));
        // A run that reaches the end leaves no byte to escape, so p must not be read.
        if (p == end)
            break;
        char escape[MAX_ESCAPE];
        // The escape has no terminating zero; its length comes from the returned end.
        out.append(escape, static_cast<size_t>(
                               writeEscape(escape, static_cast<unsigned char>(*p++)) - escape));
    }
    out += '"';
}

std::string JsonText::compact(const Value& value) {
    Writer out;
    out.write(value, 0);
    return out.take();
}

}  // namespace kestrel

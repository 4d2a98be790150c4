#pragma once
// JSON text that depends only on the data: record keys sorted ascending by UTF-16 code
// units, arrays in index order, ECMAScript number and string text. Used where identical
// data must give identical bytes (the compact save).
//
// prettyPrint: absent or null gives compact text (no whitespace outside strings); a number
// n gives an indent of as many blanks as there are integers k with 0 <= k < n (at most
// MAX_INDENT_BLANKS); a text is the indent itself. Anything else, or a larger number, fails
// with "invalid prettyPrint parameter".
//
// Non-finite numbers are written as null, so the text always parses back. Undefined is
// written as null; byte buffers, errors and native objects, which JSON cannot hold, as
// records without keys. More than MAX_DEPTH arrays and records around a value (a cycle, for
// one) fail with a kestrel::Error; that is the parser's bound, so whatever parses also writes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/JsonText.h"
#include "data/NumberText.h"
#include "data/Value.h"
#include "utils/ByteArray.h"

namespace kestrel {

template <class T>
class FreeList;

class DeterministicJSON {
public:
    static constexpr size_t MAX_DEPTH = JsonText::MAX_DEPTH;
    static constexpr double MAX_INDENT_BLANKS = 1000;

    static std::string Stringify(const Value& value, const Value& prettyPrint = Value());
    // The same text as UTF-8 bytes in a new buffer positioned at 0.
    static ByteArray GetBytes(const Value& value, const Value& prettyPrint = Value());

    // The compact text (Stringify without prettyPrint) held in a pooled writer's buffer for
    // as long as this object lives, for callers that only pass the text on (to a compressor,
    // say) and need no copy of their own. Fails as Stringify does.
    class CompactText {
    public:
        explicit CompactText(const Value& value);
        ~CompactText();
        CompactText(const CompactText&) = delete;
        CompactText& operator=(const CompactText&) = delete;
        std::string_view view() const { return text_; }

    private:
        DeterministicJSON* writer_;
        std::string_view text_;
    };

private:
    friend class FreeList<DeterministicJSON>;
    DeterministicJSON() = default;

    static FreeList<DeterministicJSON>& pool();
    // Takes a writer and writes the value; gives the writer back when writing fails.
    static DeterministicJSON* writeWithPooled(const Value& value, const Value& prettyPrint);
    static void giveBack(DeterministicJSON* writer);
    void start(const Value& prettyPrint);
    // Scalars inline, containers through writeContainer: most values of a large text are
    // scalars, written without a call.
    inline void write(const Value& value, size_t level);
    void writeContainer(const Value& value, size_t level);
    // Numbers other than whole ones of up to 2^53 (non-finite ones as null).
    void writeNumber(double value);
    // Short plain texts inline, the rest through writeText.
    inline void writeString(std::string_view text);
    void writeText(std::string_view text);
    // A line break and the indent of `level` (pretty text only).
    void lineBreak(size_t level);
    // Writes the opening bracket of a container with `level` containers around it.
    void open(char bracket, size_t level) {
        if (level >= MAX_DEPTH) [[unlikely]]
            tooDeep();
        *room(1) = bracket;
        ++end_;
    }
    [[noreturn]] static void tooDeep();
    void writeArray(const ValueArray& array, size_t level);
    void writeRecord(const Record& record, size_t level);
    // The entries of a record sorted on the spot (records too large for a shape).
    void writeEntries(const Record& record, size_t level);
    std::string_view text() const {
        return {buffer_.get(), static_cast<size_t>(end_ - buffer_.get())};
    }

    // Room for n more bytes at the end of the text: the end, moved when the buffer grows.
    char* room(size_t n) { return static_cast<size_t>(limit_ - end_) >= n ? end_ : grow(n); }
    char* grow(size_t n);

    // The text so far is [buffer_, end_); the buffer ends at limit_. Kept between uses, so a
    // writer that wrote a large value once needs no more growing for the next one.
    std::unique_ptr<char[]> buffer_;
    char* end_ = nullptr;
    char* limit_ = nullptr;
    // Records written one after another at the same depth often have the same keys in the
    // same order (the elements of a list): the last such record's keys are kept per depth,
    // with the order to write them in and their quoted text, for the next record that has
    // exactly those keys. Only records of up to MAX_SHAPE_KEYS keys are kept.
    static constexpr size_t MAX_SHAPE_KEYS = 32;
    struct Shape {
        // One key in written order: its index in the record and its text, the quoted key and
        // a colon, after a comma for all keys but the first.
        struct Key {
            uint32_t index;
            uint32_t length;
            const char* text;  // into `quoted`
        };
        // A key of the record as it is compared: its length and, when short, its bytes as
        // two words.
        struct Probe {
            size_t size;
            uint64_t head;
            uint64_t tail;
        };
        std::vector<std::string> keys;  // in the record's order
        std::vector<Probe> probes;      // the same
        std::vector<Key> written;
        std::string quoted;
        bool matches(const Record& record) const;
        void take(const Record& record);
    };
    // By depth, each on its own, so that a record's shape stays in place while the values
    // inside it add shapes for deeper levels.
    std::vector<std::unique_ptr<Shape>> shapes_;
    // The entries of the records being written, innermost last, each record's in key order.
    std::vector<const std::pair<std::string, Value>*> entries_;
    std::string indent_;
    bool pretty_ = false;
    std::vector<std::string> indents_;  // entry k holds k + 1 copies of the indent
};

inline void DeterministicJSON::writeString(std::string_view text) {
    // Four to eight bytes, as most keys and many values are: two overlapping half words.
    const size_t n = text.size();
    if (n - 4 <= 4) {
        uint32_t head, tail;
        std::memcpy(&head, text.data(), 4);
        std::memcpy(&tail, text.data() + n - 4, 4);
        if (JsonText::isPlainWord(head) && JsonText::isPlainWord(tail)) [[likely]] {
            char* p = room(n + 2);
            p[0] = '"';
            std::memcpy(p + 1, &head, 4);
            std::memcpy(p + 1 + n - 4, &tail, 4);
            p[n + 1] = '"';
            end_ = p + n + 2;
            return;
        }
    }
    writeText(text);
}

[[gnu::always_inline]] inline void DeterministicJSON::write(const Value& value, size_t level) {
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            std::memcpy(room(4), "null", 4);
            end_ += 4;
            return;
        case Value::Type::Boolean:
            if (value.asBool()) {
                std::memcpy(room(4), "true", 4);
                end_ += 4;
            } else {
                std::memcpy(room(5), "false", 5);
                end_ += 5;
            }
            return;
        case Value::Type::Number: {
            char* p = room(NumberText::MAX_CHARS);
            if (char* whole = NumberText::writeWhole(p, value.asNumber())) [[likely]]
                end_ = whole;
            else
                writeNumber(value.asNumber());
            return;
        }
        case Value::Type::String:
            writeString(value.asString());
            return;
        default:
            writeContainer(value, level);
            return;
    }
}

}  // namespace kestrel

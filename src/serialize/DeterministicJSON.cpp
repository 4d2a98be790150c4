#include "serialize/DeterministicJSON.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/JsonText.h"
#include "data/NumberText.h"
#include "error/Error.h"
#include "utils/FreeList.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

using Entry = std::pair<std::string, Value>;

// A writer going back to the pool keeps a buffer up to this size for the next text; a larger
// one (a rare huge value) is freed rather than held for the rest of the run.
constexpr size_t KEPT_BUFFER = 4u << 20;
// Quoted keys of records of a kept shape up to this length are copied in one fixed-size move.
constexpr size_t KEY_COPY = 16;

// Whether key a sorts before key b: by UTF-16 code units, and texts that read the same (only
// malformed UTF-8 can) by their bytes. Where the texts first differ in ASCII after an ASCII
// byte, or at their start, both are still decoded in step, so the bytes decide at once;
// anything else takes the full comparison.
[[gnu::noinline]] bool keyBeforeFully(const std::string& a, const std::string& b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a.data());
    const auto* y = reinterpret_cast<const unsigned char*>(b.data());
    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < common && x[i] == y[i])
        ++i;
    const unsigned xi = i < a.size() ? x[i] : 0;
    const unsigned yi = i < b.size() ? y[i] : 0;
    if ((xi | yi) < 0x80 && (i == 0 || x[i - 1] < 0x80))
        return i < common ? xi < yi : a.size() < b.size();
    const int c = Utf16::Compare(a, b);
    return c != 0 ? c < 0 : a < b;
}

// Most keys differ in their first byte, an ASCII one: that case is decided here.
inline bool keyBefore(const std::string& a, const std::string& b) {
    if (!a.empty() && !b.empty()) {
        const auto x = static_cast<unsigned char>(a[0]);
        const auto y = static_cast<unsigned char>(b[0]);
        if (x != y && (x | y) < 0x80)
            return x < y;
    }
    return keyBeforeFully(a, b);
}

}  // namespace

FreeList<DeterministicJSON>& DeterministicJSON::pool() {
    static FreeList<DeterministicJSON> pool;
    return pool;
}

DeterministicJSON* DeterministicJSON::writeWithPooled(const Value& value,
                                                      const Value& prettyPrint) {
    DeterministicJSON* writer = pool().Take();
    try {
        writer->start(prettyPrint);
        writer->write(value, 0);
    } catch (...) {
        giveBack(writer);
        throw;
    }
    return writer;
}

void DeterministicJSON::giveBack(DeterministicJSON* writer) {
    writer->entries_.clear();
    if (static_cast<size_t>(writer->limit_ - writer->buffer_.get()) > KEPT_BUFFER) {
        writer->buffer_.reset();
        writer->end_ = writer->limit_ = nullptr;
    }
    pool().Give(writer);
}

std::string DeterministicJSON::Stringify(const Value& value, const Value& prettyPrint) {
    DeterministicJSON* writer = writeWithPooled(value, prettyPrint);
    std::string text(writer->text());
    giveBack(writer);
    return text;
}

ByteArray DeterministicJSON::GetBytes(const Value& value, const Value& prettyPrint) {
    DeterministicJSON* writer = writeWithPooled(value, prettyPrint);
    const std::string_view text = writer->text();
    ByteArray bytes(
        std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(text.data()),
                             reinterpret_cast<const uint8_t*>(text.data()) + text.size()));
    giveBack(writer);
    return bytes;
}

DeterministicJSON::CompactText::CompactText(const Value& value)
    : writer_(writeWithPooled(value, Value())), text_(writer_->text()) {}

DeterministicJSON::CompactText::~CompactText() {
    giveBack(writer_);
}

char* DeterministicJSON::grow(size_t n) {
    const size_t used = static_cast<size_t>(end_ - buffer_.get());
    const size_t capacity = static_cast<size_t>(limit_ - buffer_.get());
    const size_t wanted = std::max({capacity * 2, used + n, size_t{256}});
    std::unique_ptr<char[]> bigger(new char[wanted]);
    if (used > 0)
        std::memcpy(bigger.get(), buffer_.get(), used);
    buffer_ = std::move(bigger);
    end_ = buffer_.get() + used;
    limit_ = buffer_.get() + wanted;
    return end_;
}

void DeterministicJSON::start(const Value& prettyPrint) {
    end_ = buffer_.get();
    entries_.clear();
    std::string indent;
    if (prettyPrint.isNumber()) {
        double n = prettyPrint.asNumber();
        if (n > MAX_INDENT_BLANKS)
            throw Error("invalid prettyPrint parameter");
        if (n > 0)
            indent.assign(static_cast<size_t>(std::ceil(n)), ' ');
    } else if (prettyPrint.isString()) {
        indent = prettyPrint.asString();
    } else if (!prettyPrint.isNullish()) {
        throw Error("invalid prettyPrint parameter");
    }
    if (indent != indent_) {
        indent_ = std::move(indent);
        indents_.clear();
    }
    pretty_ = !indent_.empty();
}

void DeterministicJSON::lineBreak(size_t level) {
    if (level > 0)
        while (indents_.size() < level)
            indents_.push_back(indents_.empty() ? indent_ : indents_.back() + indent_);
    const std::string_view indent = level > 0 ? indents_[level - 1] : std::string_view();
    char* p = room(1 + indent.size());
    *p++ = '\n';
    std::memcpy(p, indent.data(), indent.size());
    end_ = p + indent.size();
}

void DeterministicJSON::writeContainer(const Value& value, size_t level) {
    switch (value.type()) {
        case Value::Type::Array:
            writeArray(*value.asArray(), level);
            break;
        case Value::Type::Record:
            writeRecord(*value.asRecord(), level);
            break;
        default:  // byte buffers, errors and native objects
            writeRecord(Record(), level);
            break;
    }
}

void DeterministicJSON::writeNumber(double value) {
    char* p = room(NumberText::MAX_CHARS);
    if (std::isfinite(value)) {
        end_ = NumberText::write(p, value);
    } else {
        std::memcpy(p, "null", 4);
        end_ = p + 4;
    }
}

void DeterministicJSON::writeString(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const last = s + text.size();
    // Room for the quotes and every byte as it is; an escape asks for more.
    char* p = room(text.size() + 2);
    *p++ = '"';
    while (s < last) {
        const unsigned char c = *s++;
        if (JsonText::isPlain(c)) [[likely]] {
            *p++ = static_cast<char>(c);
            continue;
        }
        end_ = p;
        p = room(JsonText::MAX_ESCAPE + static_cast<size_t>(last - s) + 1);
        p = JsonText::writeEscape(p, c);
    }
    *p++ = '"';
    end_ = p;
}

void DeterministicJSON::open(char bracket, size_t level) {
    if (level >= MAX_DEPTH)
        throw Error("DeterministicJSON: value nested deeper than " + std::to_string(MAX_DEPTH) +
                    " levels");
    *room(1) = bracket;
    ++end_;
}

void DeterministicJSON::writeArray(const ValueArray& array, size_t level) {
    open('[', level);
    bool first = true;
    for (const Value& element : array) {
        if (!first) {
            *room(1) = ',';
            ++end_;
        }
        first = false;
        if (pretty_)
            lineBreak(level + 1);
        write(element, level + 1);
    }
    if (pretty_)
        lineBreak(level);
    *room(1) = ']';
    ++end_;
}

namespace {

// Whether two texts of the same length n are equal. Keys are short: two loads of a word that
// overlap in the middle compare the whole text, so short keys take no loop and no call.
inline bool sameBytes(const char* a, const char* b, size_t n) {
    auto load = [](const char* p, auto word) {
        std::memcpy(&word, p, sizeof word);
        return word;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (load(a + i, uint64_t{}) != load(b + i, uint64_t{}))
                return false;
        return load(a + n - 8, uint64_t{}) == load(b + n - 8, uint64_t{});
    }
    if (n >= 4)
        return load(a, uint32_t{}) == load(b, uint32_t{}) &&
               load(a + n - 4, uint32_t{}) == load(b + n - 4, uint32_t{});
    if (n >= 2)
        return load(a, uint16_t{}) == load(b, uint16_t{}) && a[n - 1] == b[n - 1];
    return n == 0 || a[0] == b[0];
}

}  // namespace

bool DeterministicJSON::Shape::matches(const Record& record) const {
    if (keys.size() != record.size())
        return false;
    auto entry = record.begin();
    for (const std::string& key : keys) {
        const std::string& other = (entry++)->first;
        if (key.size() != other.size() || !sameBytes(key.data(), other.data(), key.size()))
            return false;
    }
    return true;
}

void DeterministicJSON::Shape::take(const Record& record) {
    const size_t n = record.size();
    keys.resize(n);
    std::vector<uint32_t> order(n);
    auto entry = record.begin();
    for (size_t i = 0; i < n; ++i) {
        keys[i].assign(entry[static_cast<std::ptrdiff_t>(i)].first);
        order[i] = static_cast<uint32_t>(i);
    }
    std::sort(order.begin(), order.end(),
              [this](uint32_t a, uint32_t b) { return keyBefore(keys[a], keys[b]); });
    quoted.clear();
    written.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t start = quoted.size();
        quoted += ',';
        JsonText::appendQuoted(quoted, keys[order[i]]);
        quoted += ':';
        written[i] = {order[i], static_cast<uint32_t>(start),
                      static_cast<uint32_t>(quoted.size() - start)};
    }
    // Padding, so that every key of up to KEY_COPY bytes is copied in one fixed-size move.
    quoted.append(KEY_COPY, ' ');
}

void DeterministicJSON::writeRecord(const Record& record, size_t level) {
    open('{', level);
    const size_t n = record.size();
    if (n > 0 && n <= MAX_SHAPE_KEYS) {
        if (shapes_.size() <= level)
            shapes_.resize(level + 1);
        if (!shapes_[level].matches(record))
            shapes_[level].take(record);
        // Written values may use the shapes of deeper levels, which can move this one: it is
        // reached through the list again after each value.
        auto entries = record.begin();
        for (size_t i = 0; i < n; ++i) {
            const Shape& shape = shapes_[level];
            const Shape::Key key = shape.written[i];
            if (pretty_) [[unlikely]] {
                if (i != 0) {
                    *room(1) = ',';
                    ++end_;
                }
                lineBreak(level + 1);
                const size_t length = key.length - 1;  // without its comma
                std::memcpy(room(length), shape.quoted.data() + key.start + 1, length);
                end_ += length;
            } else {
                // Each key's text begins with the comma that comes before it; the first key's
                // text is taken from after it.
                const size_t skip = i == 0 ? 1 : 0;
                const char* text = shape.quoted.data() + key.start + skip;
                const size_t length = key.length - skip;
                char* p = room(std::max(length, KEY_COPY));
                if (length <= KEY_COPY)
                    std::memcpy(p, text, KEY_COPY);
                else
                    std::memcpy(p, text, length);
                end_ = p + length;
            }
            write(entries[key.index].second, level + 1);
        }
    } else {
        writeEntries(record, level);
    }
    if (pretty_)
        lineBreak(level);
    *room(1) = '}';
    ++end_;
}

void DeterministicJSON::writeEntries(const Record& record, size_t level) {
    // This record's entries go on the shared list after those of the records around it, and
    // come off when it is written; the values written meanwhile may grow the list, so the
    // entries are reached by index.
    const size_t first = entries_.size();
    for (const Entry& entry : record)
        entries_.push_back(&entry);
    std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(first), entries_.end(),
              [](const Entry* a, const Entry* b) { return keyBefore(a->first, b->first); });
    const size_t last = entries_.size();
    for (size_t i = first; i < last; ++i) {
        if (i != first) {
            *room(1) = ',';
            ++end_;
        }
        if (pretty_)
            lineBreak(level + 1);
        const Entry& entry = *entries_[i];
        writeString(entry.first);
        *room(1) = ':';
        ++end_;
        write(entry.second, level + 1);
    }
    entries_.resize(first);
}

}  // namespace kestrel

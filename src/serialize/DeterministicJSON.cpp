#include "serialize/DeterministicJSON.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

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
// Keys of a kept shape up to this length are compared as two words.
constexpr size_t SHORT_KEY = 16;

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
    if (!indent.empty())  // level 0 has no indent, and an empty view may hold no pointer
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

void DeterministicJSON::writeText(std::string_view text) {
    const char* s = text.data();
    const size_t n = text.size();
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
        end_ = p;
        p = room(JsonText::MAX_ESCAPE + (n - i) + 1);
        p = JsonText::writeEscape(p, c);
    }
    *p++ = '"';
    end_ = p;
}

void DeterministicJSON::tooDeep() {
    throw Error("DeterministicJSON: value nested deeper than " + std::to_string(MAX_DEPTH) +
                " levels");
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

// The bytes of a key of up to 16 bytes as two words, the second overlapping the first where
// the key is shorter than two words: equal keys of one length have equal words.
inline std::pair<uint64_t, uint64_t> shortKeyWords(const char* p, size_t n) {
    if (n >= 8)
        return {JsonText::loadWord<uint64_t>(p), JsonText::loadWord<uint64_t>(p + n - 8)};
    if (n >= 4)
        return {JsonText::loadWord<uint32_t>(p), JsonText::loadWord<uint32_t>(p + n - 4)};
    if (n >= 2)
        return {JsonText::loadWord<uint16_t>(p), static_cast<unsigned char>(p[n - 1])};
    return {n == 1 ? static_cast<unsigned char>(p[0]) : 0u, 0};
}

}  // namespace

[[gnu::always_inline]] inline bool DeterministicJSON::Shape::matches(const Record& record) const {
    const size_t n = probes.size();
    if (n != record.size())
        return false;
    const auto entries = record.begin();
    const Probe* probe = probes.data();
    for (size_t i = 0; i < n; ++i, ++probe) {
        const std::string& key = entries[static_cast<std::ptrdiff_t>(i)].first;
        if (key.size() != probe->size)
            return false;
        if (probe->size <= SHORT_KEY) {
            const auto [head, tail] = shortKeyWords(key.data(), key.size());
            if (head != probe->head || tail != probe->tail)
                return false;
        } else if (key != keys[i]) {
            return false;
        }
    }
    return true;
}

void DeterministicJSON::Shape::take(const Record& record) {
    const size_t n = record.size();
    keys.resize(n);
    probes.resize(n);
    std::vector<uint32_t> order(n);
    auto entry = record.begin();
    for (size_t i = 0; i < n; ++i) {
        const std::string& key = entry[static_cast<std::ptrdiff_t>(i)].first;
        keys[i].assign(key);
        probes[i] = {key.size(), 0, 0};
        if (key.size() <= SHORT_KEY)
            std::tie(probes[i].head, probes[i].tail) = shortKeyWords(key.data(), key.size());
        order[i] = static_cast<uint32_t>(i);
    }
    std::sort(order.begin(), order.end(),
              [this](uint32_t a, uint32_t b) { return keyBefore(keys[a], keys[b]); });
    quoted.clear();
    std::vector<size_t> starts(n);
    for (size_t i = 0; i < n; ++i) {
        starts[i] = quoted.size();
        if (i != 0)
            quoted += ',';
        JsonText::appendQuoted(quoted, keys[order[i]]);
        quoted += ':';
    }
    // Padding, so that every key of up to KEY_COPY bytes is copied in one fixed-size move.
    const size_t end = quoted.size();
    quoted.append(KEY_COPY, ' ');
    written.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t next = i + 1 < n ? starts[i + 1] : end;
        written[i] = {order[i], static_cast<uint32_t>(next - starts[i]), quoted.data() + starts[i]};
    }
}

void DeterministicJSON::writeRecord(const Record& record, size_t level) {
    open('{', level);
    const size_t n = record.size();
    if (n > 0 && n <= MAX_SHAPE_KEYS) {
        while (shapes_.size() <= level)
            shapes_.push_back(std::make_unique<Shape>());
        Shape& shape = *shapes_[level];
        if (!shape.matches(record))
            shape.take(record);
        // The values inside use the shapes of deeper levels only: this one stays as it is.
        const Entry* const entries = &*record.begin();
        const Shape::Key* key = shape.written.data();
        if (!pretty_) [[likely]] {
            for (size_t i = 0; i < n; ++i, ++key) {
                char* p = room(std::max<size_t>(key->length, KEY_COPY));
                if (key->length <= KEY_COPY)
                    std::memcpy(p, key->text, KEY_COPY);
                else
                    std::memcpy(p, key->text, key->length);
                end_ = p + key->length;
                write(entries[key->index].second, level + 1);
            }
        } else {
            for (size_t i = 0; i < n; ++i, ++key) {
                // The comma before the line break, the key after it.
                const size_t comma = i == 0 ? 0 : 1;
                if (comma) {
                    *room(1) = ',';
                    ++end_;
                }
                lineBreak(level + 1);
                const size_t length = key->length - comma;
                std::memcpy(room(length), key->text + comma, length);
                end_ += length;
                write(entries[key->index].second, level + 1);
            }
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

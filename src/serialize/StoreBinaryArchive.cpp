#include "serialize/StoreBinaryArchive.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "error/Error.h"
#include "serialize/BinaryArchiveFormat.h"
#include "utils/BitCast.h"
#include "utils/ByteArray.h"
#include "utils/FreeList.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

using F = BinaryArchiveFormat;

// Records up to this many members are sorted by insertion.
constexpr size_t SmallRecord = 32;

enum RecordKind { kRoot, kObject, kElement };

struct HeaderEntry {
    int16_t id;
    uint8_t kind;
    int32_t offset;
};

}  // namespace

struct StoreBinaryArchive::OpenRecord {
    size_t start = 0;
    int kind = kRoot;
    std::vector<HeaderEntry> entries;
};

FreeList<StoreBinaryArchive::OpenRecord>& StoreBinaryArchive::recordPool() {
    static FreeList<OpenRecord> pool;
    return pool;
}

// Touching the pool first makes it outlive every writer, static ones included.
StoreBinaryArchive::StoreBinaryArchive() {
    recordPool();
}

StoreBinaryArchive::~StoreBinaryArchive() {
    clear();
}

void StoreBinaryArchive::setData(ByteArray& buffer) {
    clear();
    static std::atomic<uint64_t> archives{0};
    buffer.setLength(buffer.position());
    buffer_ = &buffer;
    archive_ = ++archives;
    start_ = buffer.position();
    size_ = 0;
    put32(0);
    openRecord(size_, kRoot);
}

void StoreBinaryArchive::clear() {
    for (OpenRecord* r : records_) {
        r->entries.clear();
        recordPool().Give(r);
    }
    records_.clear();
    depth_ = 0;
    lists_.clear();
    ids_.clear();
    texts_.clear();
    recent_.fill(RecentText{});
    buffer_ = nullptr;
    archive_ = 0;
    size_ = 0;
    // The bytes of a large archive are not kept for the next.
    if (bytes_.size() > KeptBytes)
        std::vector<uint8_t>().swap(bytes_);
}

void StoreBinaryArchive::finalize() {
    ByteArray& out = buffer("finalize");
    if (depth_ != 1 || !lists_.empty())
        throw Error("StoreBinaryArchive: finalize with open records or lists (" +
                    std::to_string(depth_ - 1) + " records, " + std::to_string(lists_.size()) +
                    " lists)");
    closeRecord(nullptr);
    Put32(bytes_.data(), static_cast<uint32_t>(offset(0, size_)));
    // In UTF-16 order; texts all ASCII, as tags mostly are, compare as their bytes do.
    struct Entry {
        const std::string* text;
        int16_t id;
        bool ascii;
    };
    std::vector<Entry> sorted;
    sorted.reserve(texts_.size());
    for (size_t i = 0; i < texts_.size(); ++i) {
        const std::string& text = *texts_[i];
        const bool ascii = std::all_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        sorted.push_back({&text, static_cast<int16_t>(i + 1), ascii});
    }
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        if (a.ascii && b.ascii)
            return *a.text < *b.text;
        int c = Utf16::Compare(*a.text, *b.text);
        return c != 0 ? c < 0 : *a.text < *b.text;
    });
    for (const Entry& entry : sorted) {
        put16(static_cast<uint16_t>(entry.id));
        put16(static_cast<uint16_t>(entry.text->size()));
        putBytes(entry.text->data(), entry.text->size());
    }
    put16(0);
    out.setPosition(start_);
    out.writeBytes(bytes_.data(), size_);
    clear();
}

namespace {

// The refusals apart, so that the checks every value passes stay small enough to inline.
[[noreturn, gnu::noinline]] void RefuseWithoutArchive(const char* operation) {
    throw Error(std::string("StoreBinaryArchive: ") + operation +
                " without an archive (call setData first)");
}

[[noreturn, gnu::noinline]] void RefuseOffset(size_t offset) {
    throw Error("StoreBinaryArchive: archive too large, offset " + std::to_string(offset) +
                " does not fit in 32 bits");
}

}  // namespace

ByteArray& StoreBinaryArchive::buffer(const char* operation) {
    if (!buffer_)
        RefuseWithoutArchive(operation);
    return *buffer_;
}

int32_t StoreBinaryArchive::offset(size_t from, size_t to) const {
    if (to - from > F::MAX_OFFSET)
        RefuseOffset(to - from);
    return static_cast<int32_t>(to - from);
}

int16_t StoreBinaryArchive::idOf(std::string_view text) {
    RecentText& recent =
        recent_[((reinterpret_cast<uintptr_t>(text.data()) >> 3) ^ text.size()) % RecentTexts];
    if (recent.id != 0 && recent.data == text.data() && recent.size == text.size() &&
        (text.empty() || std::memcmp(recent.chars, text.data(), text.size()) == 0))
        return recent.id;
    if (auto it = ids_.find(text); it != ids_.end()) {
        recent = {text.data(), text.size(), it->first.data(), it->second};
        return it->second;
    }
    if (text.size() > F::MAX_TEXT_BYTES)
        throw Error("StoreBinaryArchive: dictionary text of " + std::to_string(text.size()) +
                    " bytes exceeds the limit of 65535 bytes");
    if (!Utf16::IsValidUtf8(text))
        throw Error("StoreBinaryArchive: dictionary text of " + std::to_string(text.size()) +
                    " bytes is not valid UTF-8");
    if (texts_.size() >= F::MAX_TEXTS)
        throw Error("StoreBinaryArchive: more than 32767 distinct texts in one archive");
    auto id = static_cast<int16_t>(texts_.size() + 1);
    auto [it, inserted] = ids_.emplace(std::string(text), id);
    texts_.push_back(&it->first);
    recent = {text.data(), text.size(), it->first.data(), id};
    return id;
}

StoreBinaryArchive::OpenRecord& StoreBinaryArchive::memberRecord(std::string_view tag,
                                                                 const char* operation) {
    buffer(operation);
    OpenRecord& r = top();
    if (!lists_.empty() && lists_.back().recordDepth == depth_)
        throw Error(std::string("StoreBinaryArchive: ") + operation + " of \"" + std::string(tag) +
                    "\" inside an open list; store members inside a list element");
    if (r.entries.size() >= F::MAX_MEMBERS)
        throw Error("StoreBinaryArchive: more than 32767 members in one record (tag \"" +
                    std::string(tag) + "\")");
    return r;
}

void StoreBinaryArchive::addEntry(OpenRecord& r, int16_t id, uint8_t kind) {
    r.entries.push_back({id, kind, offset(r.start, size_)});
}

void StoreBinaryArchive::addMember(std::string_view tag, uint8_t kind, const char* operation) {
    OpenRecord& r = memberRecord(tag, operation);
    addEntry(r, idOf(tag), kind);
}

void StoreBinaryArchive::addMember(Tag& tag, uint8_t kind, const char* operation) {
    OpenRecord& r = memberRecord(tag.text_, operation);
    if (tag.archive_ != archive_) {
        tag.id_ = idOf(tag.text_);
        tag.archive_ = archive_;
    }
    addEntry(r, tag.id_, kind);
}

void StoreBinaryArchive::openRecord(size_t start, int kind) {
    if (depth_ == records_.size())
        records_.push_back(recordPool().Take());
    OpenRecord* r = records_[depth_++];
    r->start = start;
    r->kind = kind;
    r->entries.clear();
    put32(0);
}

void StoreBinaryArchive::grow(size_t n) {
    if (n > std::numeric_limits<size_t>::max() - size_)
        throw Error("StoreBinaryArchive: archive too large for this machine's memory");
    bytes_.resize(std::max({size_ + n, 2 * bytes_.size(), size_t{4096}}));
}

void StoreBinaryArchive::putBytes(const void* p, size_t n) {
    if (n)
        std::memcpy(room(n), p, n);
}

void StoreBinaryArchive::closeRecord(OpenList* link) {
    OpenRecord& r = top();
    const size_t end = size_;
    const auto length = static_cast<uint32_t>(offset(r.start, end));
    // Equal ids keep their storage order: offsets grow with every stored value. Records of
    // one shape store their tags in the order of their ids, so the sort is mostly skipped.
    const auto before = [](const HeaderEntry& a, const HeaderEntry& b) {
        return a.id != b.id ? a.id < b.id : a.offset < b.offset;
    };
    std::vector<HeaderEntry>& entries = r.entries;
    if (entries.size() <= SmallRecord) {
        // Entries are added in the order of their offsets: a stable insertion sort by id alone
        // gives the same order, in one pass for a record already in order.
        for (size_t i = 1; i < entries.size(); ++i) {
            const HeaderEntry e = entries[i];
            size_t j = i;
            for (; j > 0 && entries[j - 1].id > e.id; --j)
                entries[j] = entries[j - 1];
            entries[j] = e;
        }
    } else if (!std::is_sorted(entries.begin(), entries.end(), before)) {
        std::sort(entries.begin(), entries.end(), before);
    }
    const size_t headerBytes = 2 + F::ENTRY_BYTES * r.entries.size();
    int32_t next = 0;
    if (link)
        next = offset(link->link, end + headerBytes);
    // The header (and the next link) in one piece; the placeholders behind are filled in once
    // the room is made, since making it may move the bytes.
    uint8_t* bytes = room(headerBytes + (link ? 4 : 0));
    const auto count = static_cast<uint16_t>(r.entries.size());
    *bytes++ = static_cast<uint8_t>(count >> 8);
    *bytes++ = static_cast<uint8_t>(count);
    for (const HeaderEntry& e : r.entries) {
        const auto id = static_cast<uint16_t>(e.id);
        *bytes++ = static_cast<uint8_t>(id >> 8);
        *bytes++ = static_cast<uint8_t>(id);
        *bytes++ = e.kind;
        bytes = Put32(bytes, static_cast<uint32_t>(e.offset));
    }
    uint8_t* base = bytes_.data();
    Put32(base + r.start, length);
    if (link) {
        Put32(bytes, 0);
        Put32(base + link->link, static_cast<uint32_t>(next));
        link->link = end + headerBytes;
    }
    r.entries.clear();
    --depth_;
}

void StoreBinaryArchive::storeBoolean(std::string_view tag, bool value) {
    addMember(tag, F::DATA_BOOLEAN, "storeBoolean");
    put8(value ? 1 : 0);
}

void StoreBinaryArchive::storeInt(std::string_view tag, int32_t value) {
    addMember(tag, F::DATA_INT, "storeInt");
    put32(static_cast<uint32_t>(value));
}

void StoreBinaryArchive::storeNumber(std::string_view tag, double value) {
    addMember(tag, F::DATA_NUMBER, "storeNumber");
    uint64_t bits = bitCast<uint64_t>(value);
    uint8_t* p = room(8);
    Put32(Put32(p, static_cast<uint32_t>(bits >> 32)), static_cast<uint32_t>(bits));
}

void StoreBinaryArchive::storeText(std::string_view tag, std::optional<std::string_view> text) {
    if (!text)
        return;
    if (text->size() > F::MAX_TEXT_BYTES)
        throw Error("StoreBinaryArchive: text of " + std::to_string(text->size()) +
                    " bytes under \"" + std::string(tag) + "\" exceeds the limit of 65535 bytes");
    if (!Utf16::IsValidUtf8(*text))
        throw Error("StoreBinaryArchive: text under \"" + std::string(tag) +
                    "\" is not valid UTF-8");
    addMember(tag, F::DATA_STRING, "storeText");
    put16(static_cast<uint16_t>(text->size()));
    putBytes(text->data(), text->size());
}

void StoreBinaryArchive::storeStringID(std::string_view tag, std::optional<std::string_view> text) {
    if (!text)
        return;
    addMember(tag, F::DATA_STRING_REF, "storeStringID");
    put16(static_cast<uint16_t>(idOf(*text)));
}

void StoreBinaryArchive::storeObjectBegin(std::string_view tag) {
    addMember(tag, F::DATA_OBJECT, "storeObjectBegin");
    openRecord(size_, kObject);
}

void StoreBinaryArchive::storeObjectEnd() {
    buffer("storeObjectEnd");
    if (top().kind != kObject || (!lists_.empty() && lists_.back().recordDepth == depth_))
        throw Error("StoreBinaryArchive: storeObjectEnd without an open object");
    closeRecord(nullptr);
}

void StoreBinaryArchive::storeListBegin(std::string_view tag) {
    addMember(tag, F::DATA_LIST, "storeListBegin");
    lists_.push_back({size_, depth_});
    put32(0);
}

void StoreBinaryArchive::storeListElementBegin() {
    buffer("storeListElementBegin");
    if (lists_.empty() || lists_.back().recordDepth != depth_)
        throw Error("StoreBinaryArchive: storeListElementBegin without an open list");
    openRecord(size_, kElement);
}

void StoreBinaryArchive::storeListElementEnd() {
    buffer("storeListElementEnd");
    if (top().kind != kElement || lists_.empty() || lists_.back().recordDepth + 1 != depth_)
        throw Error("StoreBinaryArchive: storeListElementEnd without an open list element");
    closeRecord(&lists_.back());
}

void StoreBinaryArchive::storeListEnd() {
    buffer("storeListEnd");
    if (lists_.empty() || lists_.back().recordDepth != depth_)
        throw Error("StoreBinaryArchive: storeListEnd without an open list");
    lists_.pop_back();
}

void StoreBinaryArchive::storeBoolean(Tag& tag, bool value) {
    addMember(tag, F::DATA_BOOLEAN, "storeBoolean");
    put8(value ? 1 : 0);
}

void StoreBinaryArchive::storeInt(Tag& tag, int32_t value) {
    addMember(tag, F::DATA_INT, "storeInt");
    put32(static_cast<uint32_t>(value));
}

void StoreBinaryArchive::storeStringID(Tag& tag, std::optional<std::string_view> text) {
    if (!text)
        return;
    addMember(tag, F::DATA_STRING_REF, "storeStringID");
    put16(static_cast<uint16_t>(idOf(*text)));
}

void StoreBinaryArchive::storeObjectBegin(Tag& tag) {
    addMember(tag, F::DATA_OBJECT, "storeObjectBegin");
    openRecord(size_, kObject);
}

void StoreBinaryArchive::storeListBegin(Tag& tag) {
    addMember(tag, F::DATA_LIST, "storeListBegin");
    lists_.push_back({size_, depth_});
    put32(0);
}

void StoreBinaryArchive::storeData(std::string_view tag, const ByteArray& data) {
    if (data.length() > F::MAX_DATA_BYTES)
        throw Error("StoreBinaryArchive: data of " + std::to_string(data.length()) +
                    " bytes under \"" + std::string(tag) +
                    "\" exceeds the limit of 4294967295 bytes");
    addMember(tag, F::DATA_DATA, "storeData");
    put32(static_cast<uint32_t>(data.length()));
    putBytes(data.data(), data.length());
}

}  // namespace kestrel

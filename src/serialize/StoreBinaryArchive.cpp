#include "serialize/StoreBinaryArchive.h"

#include <algorithm>
#include <cstring>

#include "error/Error.h"
#include "serialize/BinaryArchiveFormat.h"
#include "utils/ByteArray.h"
#include "utils/FreeList.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

using F = BinaryArchiveFormat;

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
    buffer.setLength(buffer.position());
    buffer_ = &buffer;
    start_ = buffer.position();
    buffer.writeInt(0, F::ORDER);
    openRecord(buffer.position(), kRoot);
}

void StoreBinaryArchive::clear() {
    for (OpenRecord* r : records_) {
        r->entries.clear();
        recordPool().Give(r);
    }
    records_.clear();
    lists_.clear();
    ids_.clear();
    texts_.clear();
    recent_.fill(RecentText{});
    buffer_ = nullptr;
}

void StoreBinaryArchive::finalize() {
    ByteArray& out = buffer("finalize");
    if (records_.size() != 1 || !lists_.empty())
        throw Error("StoreBinaryArchive: finalize with open records or lists (" +
                    std::to_string(records_.size() - 1) + " records, " +
                    std::to_string(lists_.size()) + " lists)");
    closeRecord();
    out.putInt(start_, offset(start_, out.position()), F::ORDER);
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
        out.writeShort(entry.id, F::ORDER);
        out.writeUnsignedShort(static_cast<uint16_t>(entry.text->size()), F::ORDER);
        out.writeUTFBytes(*entry.text);
    }
    out.writeShort(0, F::ORDER);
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
        (text.empty() || std::memcmp(texts_[static_cast<size_t>(recent.id - 1)]->data(),
                                     text.data(), text.size()) == 0))
        return recent.id;
    if (auto it = ids_.find(text); it != ids_.end()) {
        recent = {text.data(), text.size(), it->second};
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
    recent = {text.data(), text.size(), id};
    return id;
}

void StoreBinaryArchive::addMember(std::string_view tag, uint8_t kind, const char* operation) {
    ByteArray& out = buffer(operation);
    OpenRecord& r = *records_.back();
    if (!lists_.empty() && lists_.back().recordDepth == records_.size())
        throw Error(std::string("StoreBinaryArchive: ") + operation + " of \"" + std::string(tag) +
                    "\" inside an open list; store members inside a list element");
    if (r.entries.size() >= F::MAX_MEMBERS)
        throw Error("StoreBinaryArchive: more than 32767 members in one record (tag \"" +
                    std::string(tag) + "\")");
    r.entries.push_back({idOf(tag), kind, offset(r.start, out.position())});
}

void StoreBinaryArchive::openRecord(size_t start, int kind) {
    OpenRecord* r = recordPool().Take();
    r->start = start;
    r->kind = kind;
    r->entries.clear();
    records_.push_back(r);
    buffer_->writeInt(0, F::ORDER);
}

void StoreBinaryArchive::closeRecord() {
    ByteArray& out = *buffer_;
    OpenRecord* r = records_.back();
    out.putInt(r->start, offset(r->start, out.position()), F::ORDER);
    // Equal ids keep their storage order: offsets grow with every stored value. Records of
    // one shape store their tags in the order of their ids, so the sort is mostly skipped.
    const auto before = [](const HeaderEntry& a, const HeaderEntry& b) {
        return a.id != b.id ? a.id < b.id : a.offset < b.offset;
    };
    if (!std::is_sorted(r->entries.begin(), r->entries.end(), before))
        std::sort(r->entries.begin(), r->entries.end(), before);
    const auto count = static_cast<uint16_t>(r->entries.size());
    header_.resize(2 + F::ENTRY_BYTES * r->entries.size());
    uint8_t* bytes = header_.data();
    *bytes++ = static_cast<uint8_t>(count >> 8);
    *bytes++ = static_cast<uint8_t>(count);
    for (const HeaderEntry& e : r->entries) {
        const auto id = static_cast<uint16_t>(e.id);
        const auto at = static_cast<uint32_t>(e.offset);
        *bytes++ = static_cast<uint8_t>(id >> 8);
        *bytes++ = static_cast<uint8_t>(id);
        *bytes++ = e.kind;
        *bytes++ = static_cast<uint8_t>(at >> 24);
        *bytes++ = static_cast<uint8_t>(at >> 16);
        *bytes++ = static_cast<uint8_t>(at >> 8);
        *bytes++ = static_cast<uint8_t>(at);
    }
    out.writeBytes(header_.data(), header_.size());
    records_.pop_back();
    r->entries.clear();
    recordPool().Give(r);
}

void StoreBinaryArchive::storeBoolean(std::string_view tag, bool value) {
    addMember(tag, F::DATA_BOOLEAN, "storeBoolean");
    buffer_->writeBoolean(value);
}

void StoreBinaryArchive::storeInt(std::string_view tag, int32_t value) {
    addMember(tag, F::DATA_INT, "storeInt");
    buffer_->writeInt(value, F::ORDER);
}

void StoreBinaryArchive::storeNumber(std::string_view tag, double value) {
    addMember(tag, F::DATA_NUMBER, "storeNumber");
    buffer_->writeDouble(value, F::ORDER);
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
    buffer_->writeUnsignedShort(static_cast<uint16_t>(text->size()), F::ORDER);
    buffer_->writeUTFBytes(*text);
}

void StoreBinaryArchive::storeStringID(std::string_view tag, std::optional<std::string_view> text) {
    if (!text)
        return;
    addMember(tag, F::DATA_STRING_REF, "storeStringID");
    buffer_->writeShort(idOf(*text), F::ORDER);
}

void StoreBinaryArchive::storeObjectBegin(std::string_view tag) {
    addMember(tag, F::DATA_OBJECT, "storeObjectBegin");
    openRecord(buffer_->position(), kObject);
}

void StoreBinaryArchive::storeObjectEnd() {
    buffer("storeObjectEnd");
    if (records_.back()->kind != kObject ||
        (!lists_.empty() && lists_.back().recordDepth == records_.size()))
        throw Error("StoreBinaryArchive: storeObjectEnd without an open object");
    closeRecord();
}

void StoreBinaryArchive::storeListBegin(std::string_view tag) {
    addMember(tag, F::DATA_LIST, "storeListBegin");
    lists_.push_back({buffer_->position(), records_.size()});
    buffer_->writeInt(0, F::ORDER);
}

void StoreBinaryArchive::storeListElementBegin() {
    buffer("storeListElementBegin");
    if (lists_.empty() || lists_.back().recordDepth != records_.size())
        throw Error("StoreBinaryArchive: storeListElementBegin without an open list");
    openRecord(buffer_->position(), kElement);
}

void StoreBinaryArchive::storeListElementEnd() {
    ByteArray& out = buffer("storeListElementEnd");
    if (records_.back()->kind != kElement || lists_.empty() ||
        lists_.back().recordDepth + 1 != records_.size())
        throw Error("StoreBinaryArchive: storeListElementEnd without an open list element");
    closeRecord();
    OpenList& list = lists_.back();
    size_t next = out.position();
    out.putInt(list.link, offset(list.link, next), F::ORDER);
    out.writeInt(0, F::ORDER);
    list.link = next;
}

void StoreBinaryArchive::storeListEnd() {
    buffer("storeListEnd");
    if (lists_.empty() || lists_.back().recordDepth != records_.size())
        throw Error("StoreBinaryArchive: storeListEnd without an open list");
    lists_.pop_back();
}

void StoreBinaryArchive::storeData(std::string_view tag, const ByteArray& data) {
    if (data.length() > F::MAX_DATA_BYTES)
        throw Error("StoreBinaryArchive: data of " + std::to_string(data.length()) +
                    " bytes under \"" + std::string(tag) +
                    "\" exceeds the limit of 4294967295 bytes");
    addMember(tag, F::DATA_DATA, "storeData");
    buffer_->writeUnsignedInt(static_cast<uint32_t>(data.length()), F::ORDER);
    buffer_->writeBytes(data);
}

}  // namespace kestrel

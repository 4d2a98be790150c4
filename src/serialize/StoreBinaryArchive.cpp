/*
 * Builds a big-endian archive in bytes_: a 4-byte dictionary offset, the root record, then the
 * dictionary. Storing a value first adds a header entry with the tag's id and the value's offset
 * from its record's start, then appends the value. A record starts with a length placeholder;
 * closing it appends its header, sorted by id, and fills the placeholder in. Lists are chains of
 * element records joined by forward links, the last of them 0. setData comes first, and finalize
 * copies the bytes into the target buffer and ends the archive.
 */
#include "serialize/StoreBinaryArchive.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "error/Error.h"
#include "serialize/BinaryArchiveFormat.h"
#include "utils/BitCast.h"
#include "utils/ByteArray.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

using F = BinaryArchiveFormat;

// The recent texts' table has 2^8 slots.
constexpr unsigned RecentBits = 8;

// Records up to this many members are sorted by insertion.
constexpr size_t SmallRecord = 32;

// Tells which call may close an open record and is not written to the archive: finalize closes the
// root, storeObjectEnd an object, storeListElementEnd an element.
enum RecordKind { kRoot, kObject, kElement };

}  // namespace

StoreBinaryArchive::StoreBinaryArchive() = default;

StoreBinaryArchive::~StoreBinaryArchive() {
    clear();
}

void StoreBinaryArchive::setData(ByteArray& buffer) {
    clear();
    static std::atomic<uint64_t> archives{0};
    buffer.setLength(buffer.position());
    buffer_ = &buffer;
    // The first number is 1, so 0 keeps meaning no archive. A Tag filled under an earlier number,
    // even by another writer, no longer matches and looks its id up again.
    archive_ = ++archives;
    start_ = buffer.position();
    size_ = 0;
    // Room for the dictionary's offset, filled in by finalize. The root record therefore starts at
    // 4, and its first value lies at 8, behind the record's length.
    put32(0);
    openRecord(kRoot);
}

// ids_, texts_ and recent_ must be emptied together, since the last two point at key strings that
// ids_ owns.
void StoreBinaryArchive::clear() {
    records_.clear();
    entries_.clear();
    memberLimit_ = 0;
    topStart_ = 0;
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
    if (records_.size() != 1 || !lists_.empty())
        throw Error("StoreBinaryArchive: finalize with open records or lists (" +
                    std::to_string(records_.size() - 1) + " records, " +
                    std::to_string(lists_.size()) + " lists)");
    // Closing the root appends its header, so only now is size_ the place where the dictionary
    // begins. The offset counts from the archive's first byte, whatever start_ is.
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
        // The orders differ above U+FFFF: U+1F600 begins with the surrogate D83D and sorts before
        // U+FF01, though its first UTF-8 byte, F0, is greater than EF.
        int c = Utf16::Compare(*a.text, *b.text);
        return c != 0 ? c < 0 : *a.text < *b.text;
    });
    for (const Entry& entry : sorted) {
        put16(static_cast<uint16_t>(entry.id));
        put16(static_cast<uint16_t>(entry.text->size()));
        putBytes(entry.text->data(), entry.text->size());
    }
    // Ids start at 1, so an id of 0 can end the dictionary.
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

// The n bytes at a and b are equal; short texts, the most met, by two loads each.
bool SameBytes(const char* a, const char* b, size_t n) {
    const auto load64 = [](const char* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    const auto load32 = [](const char* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    // Two loads that may overlap cover every byte without reading past the text: for n = 11, bytes
    // 0 to 7 and 3 to 10; with the 4-byte loads for n = 6, bytes 0 to 3 and 2 to 5.
    if (n >= 8 && n <= 16)
        return load64(a) == load64(b) && load64(a + n - 8) == load64(b + n - 8);
    if (n >= 4 && n < 8)
        return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
    if (n < 4) {
        for (size_t i = 0; i < n; ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
    return std::memcmp(a, b, n) == 0;
}

[[noreturn, gnu::noinline]] void RefuseElementBegin() {
    throw Error("StoreBinaryArchive: storeListElementBegin without an open list");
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

[[gnu::always_inline]] inline int32_t StoreBinaryArchive::offset(size_t from, size_t to) const {
    if (to - from > F::MAX_OFFSET)
        RefuseOffset(to - from);
    return static_cast<int32_t>(to - from);
}

// Finds the text in its recent slot, then in the map, or else gives it the next id. Limits and
// UTF-8 are checked for new texts only, as nothing enters the dictionary unchecked.
int16_t StoreBinaryArchive::idOf(std::string_view text) {
    // Fibonacci hashing of address and length: texts a few bytes apart, or at strides of a
    // power of two, still fall in different slots.
    const uint64_t key = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(text.data())) ^
                          (static_cast<uint64_t>(text.size()) << 48)) *
                         0x9E3779B97F4A7C15ull;
    static_assert(RecentTexts == size_t{1} << RecentBits);
    RecentText& recent = recent_[static_cast<size_t>(key >> (64 - RecentBits))];
    if (recent.id != 0 && recent.data == text.data() && recent.size == text.size() &&
        SameBytes(recent.chars, text.data(), text.size()))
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
    // The map leaves its keys in place when it rehashes, so this pointer holds until clear. The
    // first text gets id 1 and sits at texts_[0].
    texts_.push_back(&it->first);
    recent = {text.data(), text.size(), it->first.data(), id};
    return id;
}

// Sorts out why the one comparison failed. memberLimit_ is 0 both without an archive and inside an
// open list, so these are tested first; what remains is a full record.
void StoreBinaryArchive::refuseMember(std::string_view tag, const char* operation) const {
    if (!buffer_)
        RefuseWithoutArchive(operation);
    if (inList())
        throw Error(std::string("StoreBinaryArchive: ") + operation + " of \"" + std::string(tag) +
                    "\" inside an open list; store members inside a list element");
    throw Error("StoreBinaryArchive: more than 32767 members in one record (tag \"" +
                std::string(tag) + "\")");
}

// Must run before the value is appended and before openRecord, since the offset comes from size_
// and topStart_ as they stand. If a record's first member is an int, it gets offset 4, behind the
// length, and the next member offset 8.
[[gnu::always_inline]] inline void StoreBinaryArchive::addEntry(int16_t id, uint8_t kind) {
    entries_.push_back({id, kind, offset(topStart_, size_)});
}

void StoreBinaryArchive::addMember(std::string_view tag, uint8_t kind, const char* operation) {
    if (entries_.size() >= memberLimit_)
        refuseMember(tag, operation);
    addEntry(idOf(tag), kind);
}

[[gnu::always_inline]] inline void StoreBinaryArchive::addMember(Tag& tag, uint8_t kind,
                                                                 const char* operation) {
    // This test must precede the one on the tag: with no archive open, archive_ is 0 like the
    // number of an unused tag, and the two would match.
    if (entries_.size() >= memberLimit_)
        refuseMember(tag.text_, operation);
    if (tag.archive_ != archive_) {
        tag.id_ = idOf(tag.text_);
        tag.archive_ = archive_;
    }
    addEntry(tag.id_, kind);
}

// The new record's entries follow those of its holders in the same vector. With 3 entries there
// already, firstEntry is 3 and the limit 3 + 32767 = 32770.
[[gnu::always_inline]] inline void StoreBinaryArchive::openRecord(int kind) {
    records_.push_back({size_, entries_.size(), kind});
    topStart_ = size_;
    memberLimit_ = entries_.size() + F::MAX_MEMBERS;
    put32(0);
}

// The size at least doubles, so many small writes cause few moves: 4 bytes into an empty vector
// make it 4096, one byte into a full 4096 makes it 8192. Pointers taken from bytes_ before are
// stale afterwards.
void StoreBinaryArchive::grow(size_t n) {
    if (n > std::numeric_limits<size_t>::max() - size_)
        throw Error("StoreBinaryArchive: archive too large for this machine's memory");
    bytes_.resize(std::max({size_ + n, 2 * bytes_.size(), size_t{4096}}));
}

void StoreBinaryArchive::putBytes(const void* p, size_t n) {
    // An empty text may have a null pointer, which memcpy does not allow even for 0 bytes.
    if (n)
        std::memcpy(room(n), p, n);
}

void StoreBinaryArchive::closeRecord(OpenList* link) {
    const OpenRecord r = records_.back();
    const size_t end = size_;
    const auto length = static_cast<uint32_t>(offset(r.start, end));
    HeaderEntry* const first = entries_.data() + r.firstEntry;
    HeaderEntry* const last = entries_.data() + entries_.size();
    const size_t count = entries_.size() - r.firstEntry;
    // Equal ids keep their storage order: offsets grow with every stored value. Records of
    // one shape store their tags in the order of their ids, so the sort is mostly skipped.
    if (count <= SmallRecord) {
        // Entries are added in the order of their offsets: a stable insertion sort by id alone
        // gives the same order, in one pass for a record already in order.
        for (HeaderEntry* i = first + 1; i < last; ++i) {
            if (i[-1].id <= i->id)
                continue;
            const HeaderEntry e = *i;
            HeaderEntry* j = i;
            for (; j > first && j[-1].id > e.id; --j)
                *j = j[-1];
            *j = e;
        }
    } else {
        const auto before = [](const HeaderEntry& a, const HeaderEntry& b) {
            return a.id != b.id ? a.id < b.id : a.offset < b.offset;
        };
        if (!std::is_sorted(first, last, before))
            std::sort(first, last, before);
    }
    const size_t headerBytes = 2 + F::ENTRY_BYTES * count;
    // A link holds the distance from itself to the next link, which follows this element's header.
    // The root and objects are in no chain and need none.
    int32_t next = 0;
    if (link)
        next = offset(link->link, end + headerBytes);
    // The header (and the next link) in one piece; the placeholders behind are filled in once
    // the room is made, since making it may move the bytes.
    uint8_t* bytes = room(headerBytes + (link ? 4 : 0));
    *bytes++ = static_cast<uint8_t>(count >> 8);
    *bytes++ = static_cast<uint8_t>(count);
    for (const HeaderEntry* e = first; e != last; ++e) {
        const auto id = static_cast<uint16_t>(e->id);
        bytes[0] = static_cast<uint8_t>(id >> 8);
        bytes[1] = static_cast<uint8_t>(id);
        bytes[2] = e->kind;
        bytes = Put32(bytes + 3, static_cast<uint32_t>(e->offset));
    }
    uint8_t* base = bytes_.data();
    Put32(base + r.start, length);
    entries_.resize(r.firstEntry);
    records_.pop_back();
    if (records_.empty()) {
        // The root: finalize drops the archive next.
        memberLimit_ = 0;
        return;
    }
    const OpenRecord& holder = records_.back();
    // The holder's next offsets count from its own start again, not from the closed record's.
    topStart_ = holder.start;
    if (link) {
        // The new link stays 0, ending the list, until another element closes; the former link now
        // leads to it.
        Put32(bytes, 0);
        Put32(base + link->link, static_cast<uint32_t>(next));
        link->link = end + headerBytes;
        // Back in the list's holder, which takes no members while the list is open.
        memberLimit_ = 0;
    } else {
        memberLimit_ = holder.firstEntry + F::MAX_MEMBERS;
    }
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
    // High word first: the inner Put32 returns the place for the low word. 1.0 becomes 3F F0 and
    // six zero bytes.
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
    // The entry belongs to the holder, so it is added while the holder is still the innermost
    // record.
    addMember(tag, F::DATA_OBJECT, "storeObjectBegin");
    openRecord(kObject);
}

void StoreBinaryArchive::storeObjectEnd() {
    buffer("storeObjectEnd");
    // back() needs a record, which is why the archive check comes first: with an archive open, the
    // root is there. An object with a list still open is refused too.
    if (records_.back().kind != kObject || inList())
        throw Error("StoreBinaryArchive: storeObjectEnd without an open object");
    closeRecord(nullptr);
}

void StoreBinaryArchive::storeListBegin(std::string_view tag) {
    addMember(tag, F::DATA_LIST, "storeListBegin");
    // The entry just added points at this link. Left at 0, it makes an empty list.
    lists_.push_back({size_, records_.size()});
    memberLimit_ = 0;
    put32(0);
}

void StoreBinaryArchive::storeListElementBegin() {
    buffer("storeListElementBegin");
    if (!inList())
        RefuseElementBegin();
    openRecord(kElement);
}

void StoreBinaryArchive::storeListElementEnd() {
    buffer("storeListElementEnd");
    // An element directly in its list makes one record more than recordDepth: 1 + 1 = 2 for a list
    // in the root. If a list inside the element is still open, its depth is 2, and 2 + 1 does not
    // match.
    if (records_.back().kind != kElement || lists_.empty() ||
        lists_.back().recordDepth + 1 != records_.size())
        throw Error("StoreBinaryArchive: storeListElementEnd without an open list element");
    closeRecord(&lists_.back());
}

void StoreBinaryArchive::storeListEnd() {
    buffer("storeListEnd");
    if (!inList())
        throw Error("StoreBinaryArchive: storeListEnd without an open list");
    // Nothing is written, since the last link is 0 already; the holder just takes members again.
    lists_.pop_back();
    memberLimit_ = records_.back().firstEntry + F::MAX_MEMBERS;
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
    openRecord(kObject);
}

void StoreBinaryArchive::storeListBegin(Tag& tag) {
    addMember(tag, F::DATA_LIST, "storeListBegin");
    lists_.push_back({size_, records_.size()});
    memberLimit_ = 0;
    put32(0);
}

void StoreBinaryArchive::storeIntElement(Tag& tag, int32_t value) {
    // Refusals carry the name of the call this one stands in for. The element never enters
    // records_ or entries_, so topStart_ and memberLimit_ stay as they are for the next element.
    buffer("storeListElementBegin");
    if (!inList())
        RefuseElementBegin();
    if (tag.archive_ != archive_) {
        tag.id_ = idOf(tag.text_);
        tag.archive_ = archive_;
    }
    // The element's length, its value, a header of one entry for the value 4 bytes in, and
    // the next element's link: 4 + 4 + 2 + 7 + 4 bytes, the list's link 21 bytes before.
    OpenList& list = lists_.back();
    const size_t start = size_;
    const int32_t next = offset(list.link, start + 17);
    uint8_t* bytes = room(21);
    Put32(bytes, 8);
    Put32(bytes + 4, static_cast<uint32_t>(value));
    const auto id = static_cast<uint16_t>(tag.id_);
    bytes[8] = 0;
    bytes[9] = 1;
    bytes[10] = static_cast<uint8_t>(id >> 8);
    bytes[11] = static_cast<uint8_t>(id);
    bytes[12] = F::DATA_INT;
    Put32(bytes + 13, 4);
    Put32(bytes + 17, 0);
    // bytes_.data() is read anew, because room may have moved the bytes.
    Put32(bytes_.data() + list.link, static_cast<uint32_t>(next));
    list.link = start + 17;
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

/*
 * Answers tagged reads from a binary archive by decoding the caller's buffer in place. Opening an
 * archive loads the dictionary, which maps tag texts to ids and back, and pushes the root record;
 * reads then look a tag up in the record on top of records_. Entering an object or a list element
 * pushes a record bounded by the value area around it, and leaving pops it. A second stack,
 * lists_, keeps the position in each open list and the record depth at which it began, which is
 * how end calls out of order are noticed.
 */
#include "serialize/ReadBinaryArchive.h"

#include "error/Error.h"
#include "serialize/BinaryArchiveFormat.h"
#include "utils/BitCast.h"
#include "utils/ByteArray.h"
#include "utils/Utf16.h"

namespace kestrel {
namespace {

using F = BinaryArchiveFormat;

// The smallest record: its header offset, then an empty header table.
constexpr size_t kEmptyRecordBytes = 4 + 2;

}  // namespace

void ReadBinaryArchive::fail(const std::string& what, size_t at) const {
    throw Error("invalid archive: " + what + " at byte " + std::to_string(at - base_));
}

// Checks that n bytes starting at at fit before end. Comparing n with end - at, once at <= end is
// known, avoids the sum at + n, which could wrap round for a huge n.
void ReadBinaryArchive::need(size_t at, size_t n, size_t end, const char* what) const {
    if (at <= end && n <= end - at)
        return;
    std::string limit =
        end == data_->length() ? "the end of the data" : "the end of its enclosing record";
    fail(std::string(what) + " of " + std::to_string(n) + " bytes runs past " + limit + " (byte " +
             std::to_string(end - base_) + ")",
         at);
}

void ReadBinaryArchive::setData(const ByteArray& buffer) {
    finalize();
    // data_ and base_ are set ahead of the first check because need and fail read them.
    data_ = &buffer;
    base_ = buffer.position();
    try {
        need(base_, 4, buffer.length(), "dictionary offset");
        int32_t offset = buffer.intAt(base_, F::ORDER);
        if (offset < static_cast<int32_t>(4 + kEmptyRecordBytes))
            fail("dictionary offset " + std::to_string(offset) + " is out of range", base_);
        size_t dictionary = base_ + static_cast<size_t>(offset);
        if (dictionary > buffer.length())
            fail("dictionary offset " + std::to_string(offset) + " points past the end of the data",
                 base_);
        readDictionary(dictionary);
        enter(base_ + 4, dictionary, false);
    } catch (...) {
        // Without this a partly read dictionary would stay behind; after it, reads report that no
        // archive is open.
        finalize();
        throw;
    }
}

void ReadBinaryArchive::readDictionary(size_t at) {
    const size_t end = data_->length();
    for (;;) {
        // at cannot exceed end here, since setData checks the first position and need the later
        // ones, so the subtraction does not wrap.
        if (end - at < 2)
            fail("dictionary has no end", at);
        int16_t id = data_->shortAt(at, F::ORDER);
        if (id == 0)
            return;
        if (id < 0)
            fail("negative dictionary id " + std::to_string(id), at);
        need(at + 2, 2, end, "dictionary entry");
        size_t length = data_->unsignedShortAt(at + 2, F::ORDER);
        need(at + 4, length, end, "dictionary text");
        if (!Utf16::IsValidUtf8(data_->view().substr(at + 4, length)))
            fail("dictionary text is not valid UTF-8", at);
        auto index = static_cast<size_t>(id);
        if (index < texts_.size() && texts_[index])
            fail("dictionary id " + std::to_string(id) + " listed twice", at);
        auto [it, inserted] = ids_.emplace(
            std::string(reinterpret_cast<const char*>(data_->data() + at + 4), length), id);
        if (!inserted)
            fail("dictionary text listed twice", at);
        if (index >= texts_.size())
            texts_.resize(index + 1, nullptr);
        // Points at the map's own key, which stays in place when the map rehashes, so the text is
        // stored once.
        texts_[index] = &it->first;
        at += 4 + length;
    }
}

void ReadBinaryArchive::finalize() {
    data_ = nullptr;
    base_ = 0;
    ids_.clear();
    texts_.clear();
    records_.clear();
    lists_.clear();
}

// Makes the record at start current once its header table is known to fit before end. A failure
// pushes nothing and leaves the current record as it was. The push may move the stack, so a Frame
// reference taken earlier must not be used afterwards.
void ReadBinaryArchive::enter(size_t start, size_t end, bool element) {
    if (records_.size() >= MAX_DEPTH)
        fail("records nested deeper than " + std::to_string(MAX_DEPTH) + " levels", start);
    need(start, 4, end, "record header offset");
    int32_t header = data_->intAt(start, F::ORDER);
    // The offset counts from the record's start, where this field takes 4 bytes; exactly 4 means a
    // record without values.
    if (header < 4)
        fail("record header offset " + std::to_string(header) + " is out of range", start);
    size_t table = start + static_cast<size_t>(header);
    need(table, 2, end, "header table");
    int16_t count = data_->shortAt(table, F::ORDER);
    if (count < 0)
        fail("negative member count " + std::to_string(count), table);
    need(table + 2, F::ENTRY_BYTES * static_cast<size_t>(count), end, "header table");
    records_.push_back({start, table, element});
}

const ReadBinaryArchive::Frame& ReadBinaryArchive::current(const char* operation) const {
    if (records_.empty())
        throw Error(std::string("ReadBinaryArchive: ") + operation +
                    " without an archive (call setData first)");
    return records_.back();
}

// Turns the tag into its id, then bisects the header table, which relies on entries in ascending
// id order. A tag missing from the dictionary cannot be a member, so the table is not read. With
// ids 2, 5, 9 and a search for 9, mid is first 1 (5 is too small), low becomes 2 and the next
// probe finds it.
std::optional<ReadBinaryArchive::Member> ReadBinaryArchive::lookup(std::string_view tag,
                                                                   const char* operation) const {
    const Frame& f = current(operation);
    auto it = ids_.find(tag);
    if (it == ids_.end())
        return std::nullopt;
    const int16_t id = it->second;
    size_t low = 0;
    size_t high = static_cast<size_t>(data_->shortAt(f.table, F::ORDER));
    while (high > low) {
        size_t mid = (low + high) / 2;
        size_t entry = f.table + 2 + F::ENTRY_BYTES * mid;
        int16_t entryId = data_->shortAt(entry, F::ORDER);
        if (entryId < id)
            low = mid + 1;
        else if (entryId > id)
            high = mid;
        else
            return Member{data_->byteAt(entry + 2), entry};
    }
    return std::nullopt;
}

size_t ReadBinaryArchive::valueOf(const Member& member, std::string_view tag) const {
    const Frame& f = records_.back();
    int32_t offset = data_->intAt(member.entry + 3, F::ORDER);
    // An offset below 4 would land in the header offset field. At least one byte is left before
    // the table, enough for a boolean; readers of wider values check the rest themselves.
    if (offset < 4 || f.start + static_cast<size_t>(offset) >= f.table)
        fail("value offset " + std::to_string(offset) + " of \"" + std::string(tag) +
                 "\" lies outside its record",
             member.entry);
    return f.start + static_cast<size_t>(offset);
}

std::optional<size_t> ReadBinaryArchive::find(std::string_view tag, uint8_t kind,
                                              const char* operation) const {
    auto member = lookup(tag, operation);
    // The kind is compared before the offset is looked at, so a member of another kind gives the
    // default whatever its offset holds.
    if (!member || member->kind != kind)
        return std::nullopt;
    return valueOf(*member, tag);
}

bool ReadBinaryArchive::readBoolean(std::string_view tag, bool def) {
    auto at = find(tag, F::DATA_BOOLEAN, "readBoolean");
    if (!at)
        return def;
    return data_->byteAt(*at) != 0;
}

int32_t ReadBinaryArchive::readInt(std::string_view tag, int32_t def) {
    auto at = find(tag, F::DATA_INT, "readInt");
    if (!at)
        return def;
    need(*at, 4, records_.back().table, "integer value");
    return data_->intAt(*at, F::ORDER);
}

double ReadBinaryArchive::readNumber(std::string_view tag, double def) {
    auto at = find(tag, F::DATA_NUMBER, "readNumber");
    if (!at)
        return def;
    need(*at, 8, records_.back().table, "number value");
    // The high word comes first. The low word passes through uint32_t to prevent sign extension:
    // 0x80000000 would otherwise set the upper 32 bits as well.
    uint64_t bits = (uint64_t{static_cast<uint32_t>(data_->intAt(*at, F::ORDER))} << 32) |
                    static_cast<uint32_t>(data_->intAt(*at + 4, F::ORDER));
    return bitCast<double>(bits);
}

std::optional<std::string> ReadBinaryArchive::readString(std::string_view tag,
                                                         std::optional<std::string> def) {
    auto member = lookup(tag, "readString");
    if (!member)
        return def;
    const size_t end = records_.back().table;
    if (member->kind == F::DATA_STRING) {
        size_t at = valueOf(*member, tag);
        need(at, 2, end, "text length");
        size_t length = data_->unsignedShortAt(at, F::ORDER);
        need(at + 2, length, end, "text");
        std::string_view text = data_->view().substr(at + 2, length);
        if (!Utf16::IsValidUtf8(text))
            fail("text of \"" + std::string(tag) + "\" is not valid UTF-8", at);
        return std::string(text);
    }
    if (member->kind == F::DATA_STRING_REF) {
        size_t at = valueOf(*member, tag);
        need(at, 2, end, "string id");
        int16_t id = data_->shortAt(at, F::ORDER);
        // An id without a dictionary text gives no string rather than def, which is kept for an
        // absent tag or another kind.
        if (id <= 0 || static_cast<size_t>(id) >= texts_.size() || !texts_[static_cast<size_t>(id)])
            return std::nullopt;
        return *texts_[static_cast<size_t>(id)];
    }
    return def;
}

bool ReadBinaryArchive::readData(std::string_view tag, ByteArray& out) {
    auto at = find(tag, F::DATA_DATA, "readData");
    if (!at)
        return false;
    const size_t end = records_.back().table;
    need(*at, 4, end, "data length");
    size_t length = static_cast<uint32_t>(data_->intAt(*at, F::ORDER));
    need(*at + 4, length, end, "data");
    size_t position = out.position();
    out.setPosition(0);
    out.writeBytes(data_->data() + *at + 4, length);
    out.setPosition(position);
    return true;
}

bool ReadBinaryArchive::beginReadObject(std::string_view tag) {
    auto at = find(tag, F::DATA_OBJECT, "beginReadObject");
    if (!at)
        return false;
    enter(*at, records_.back().table, false);
    return true;
}

void ReadBinaryArchive::endReadObject() {
    // The root cannot be left, an element has its own end call, and a list begun in this record
    // must be ended first.
    if (records_.size() < 2 || records_.back().element ||
        (!lists_.empty() && lists_.back().recordDepth == records_.size()))
        throw Error("ReadBinaryArchive: endReadObject without an entered object");
    records_.pop_back();
}

bool ReadBinaryArchive::beginReadList(std::string_view tag) {
    auto at = find(tag, F::DATA_LIST, "beginReadList");
    if (!at)
        return false;
    const size_t end = records_.back().table;
    need(*at, 4, end, "list link");
    // Lists need a limit of their own: beginning lists repeatedly within one record enters no
    // record, so the check in enter would not stop them.
    if (lists_.size() >= MAX_DEPTH)
        fail("lists nested deeper than " + std::to_string(MAX_DEPTH) + " levels", *at);
    lists_.push_back({*at, end, records_.size()});
    return true;
}

void ReadBinaryArchive::endReadList() {
    if (lists_.empty() || lists_.back().recordDepth != records_.size())
        throw Error("ReadBinaryArchive: endReadList without an entered list");
    lists_.pop_back();
}

// A link holds the distance from itself to the next link, with the element's record in between,
// and 0 ends the list. A link of 10 at position 100 puts the record at 104 to 109 and the next
// link at 110. On 0 the position stays, so a further call returns false again.
bool ReadBinaryArchive::beginReadListElement() {
    if (lists_.empty() || lists_.back().recordDepth != records_.size())
        throw Error("ReadBinaryArchive: beginReadListElement without an entered list");
    ListFrame& list = lists_.back();
    need(list.link, 4, list.end, "list link");
    int32_t link = data_->intAt(list.link, F::ORDER);
    if (link == 0)
        return false;
    if (link < 0)
        fail("negative list link " + std::to_string(link), list.link);
    auto distance = static_cast<size_t>(link);
    if (distance < 4 + kEmptyRecordBytes)
        fail("list link " + std::to_string(link) + " does not move past its element", list.link);
    size_t next = list.link + distance;
    need(next, 4, list.end, "next list link");
    enter(list.link + 4, next, true);
    // The list moves on when an element is begun, but after enter has succeeded, so a failed
    // element leaves the position unchanged.
    lists_.back().link = next;
    return true;
}

// The element's record must be on top, so objects and lists begun inside it have to be ended
// first.
void ReadBinaryArchive::endReadListElement() {
    if (lists_.empty() || records_.size() != lists_.back().recordDepth + 1 ||
        !records_.back().element)
        throw Error("ReadBinaryArchive: endReadListElement without an entered element");
    records_.pop_back();
}

}  // namespace kestrel

/*
 * Reads numbers and strings at given offsets of a collection file and orders and hashes level ids.
 * The reads go through Checked, which validates the offset before any byte is touched.
 */
#include "match3/level/collection/CollectionFormat.h"

#include "error/Error.h"

namespace match3 {

namespace {

size_t Checked(const kestrel::ByteArray& bytes, int64_t offset, size_t n) {
    // The sign is tested before the cast, which would make a negative offset huge. An offset equal
    // to the length passes here, and require then decides whether n bytes are left.
    if (offset < 0 || static_cast<uint64_t>(offset) > bytes.length())
        throw kestrel::RangeError("offset " + std::to_string(offset) + " is outside the file of " +
                                  std::to_string(bytes.length()) + " bytes");
    bytes.require(static_cast<size_t>(offset), n);
    return static_cast<size_t>(offset);
}

}  // namespace

int32_t CollectionFormat::IntAt(const kestrel::ByteArray& bytes, int64_t offset) {
    return bytes.intAt(Checked(bytes, offset, 4), Order);
}

uint32_t CollectionFormat::UintAt(const kestrel::ByteArray& bytes, int64_t offset) {
    // Keeps the bit pattern: four FF bytes read as -1 become 4294967295.
    return static_cast<uint32_t>(IntAt(bytes, offset));
}

std::string CollectionFormat::StringAt(const kestrel::ByteArray& bytes, int64_t offset,
                                       int64_t* end) {
    const size_t at = Checked(bytes, offset, 2);
    const size_t n = bytes.unsignedShortAt(at, Order);
    // The two count bytes were checked above; the count they hold needs its own check. With a
    // count of 2 at offset 10, the text is bytes 12 and 13 and end becomes 14.
    bytes.require(at + 2, n);
    if (end)
        *end = static_cast<int64_t>(at + 2 + n);
    return std::string(bytes.view().substr(at + 2, n));
}

int CollectionFormat::CompareStringLexLengthFirst(std::string_view id,
                                                  const kestrel::ByteArray& bytes, int64_t offset) {
    const size_t at = Checked(bytes, offset, 2);
    const size_t n = bytes.unsignedShortAt(at, Order);
    bytes.require(at + 2, n);
    // Length decides first, so "b" sorts before "aa". Searches over stored ids rely on the file
    // being sorted in this same order.
    if (id.size() < n)
        return -1;
    if (id.size() > n)
        return 1;
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so byte 0xC3 counts as 195 and not as a negative number where char
        // is signed.
        const int a = static_cast<unsigned char>(id[i]);
        const int b = bytes.data()[at + 2 + i];
        if (a != b)
            return a - b;
    }
    return 0;
}

uint32_t CollectionFormat::ComputeHash(std::string_view id, uint32_t multiplier) {
    uint32_t h = 0;
    for (char c : id)
        h = h * multiplier + static_cast<unsigned char>(c);
    return h;
}

}  // namespace match3

/*
 * Reads little-endian values from a byte array through a single position that moves forward with
 * each successful read. Reads pass through need before touching a byte, and a read that fails
 * throws, so callers have no result to check. Composite reads note where their field begins, so an
 * error points at the field and not at its middle.
 */
#include "bundle/resource/BundleCursor.h"

#include "bundle/resource/BundleErrors.h"
#include "utils/BitCast.h"

namespace kestrel {

// The position is compared first because seek accepts any value, and the unsigned subtraction
// would otherwise wrap to a huge remainder. With 10 bytes and position 8, asking for 4 finds 2
// left and throws.
void BundleCursor::need(std::string_view element, size_t bytes) const {
    if (pos_ > data_.length() || data_.length() - pos_ < bytes)
        bundle_error::truncated(element, pos_);
}

int32_t BundleCursor::readInt(std::string_view element) {
    return static_cast<int32_t>(readUnsigned(element));
}

uint32_t BundleCursor::readUnsigned(std::string_view element) {
    need(element, 4);
    const uint8_t* p = data_.data() + pos_;
    pos_ += 4;
    // Bytes 00 00 01 00 give 65536. Widening before the shift keeps the top byte out of a signed
    // int's sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

double BundleCursor::readFloat(std::string_view element) {
    return static_cast<double>(bitCast<float>(readUnsigned(element)));
}

double BundleCursor::readDouble(std::string_view element) {
    // Checking all 8 bytes first makes a cut-off double report its own start, not that of its
    // second half.
    need(element, 8);
    const size_t at = pos_;
    const uint64_t low = readUnsigned(element);
    const uint64_t high = readUnsigned(element);
    pos_ = at + 8;
    return bitCast<double>(low | high << 32);
}

bool BundleCursor::readBool(std::string_view element) {
    need(element, 1);
    return data_.data()[pos_++] != 0;
}

std::string BundleCursor::readString(std::string_view element) {
    need(element, 2);
    const uint8_t* p = data_.data() + pos_;
    const size_t count = static_cast<size_t>(p[0]) | static_cast<size_t>(p[1]) << 8;
    // The position still stands at the count here, so the check covers prefix and text together.
    need(element, 2 + count);
    std::string text(reinterpret_cast<const char*>(p) + 2, count);
    pos_ += 2 + count;
    return text;
}

std::string BundleCursor::readFileReference(std::string_view element) {
    const size_t start = pos_;
    std::string reference = readString(element);
    size_t partStart = 0;
    // Running to i equal to the size also checks the last part: "a/" fails on its empty end, "/a"
    // on its empty start.
    for (size_t i = 0; i <= reference.size(); ++i) {
        if (i < reference.size() && reference[i] != '/')
            continue;
        const std::string_view part = std::string_view(reference).substr(partStart, i - partStart);
        // An empty reference names no file and fails when loaded, as it always has.
        if (!reference.empty() && (part.empty() || part == "." || part == ".."))
            bundle_error::referenceOutsideFolder(element, start, reference);
        partStart = i + 1;
    }
    return reference;
}

std::string BundleCursor::readTag(std::string_view element) {
    need(element, 4);
    std::string tag(reinterpret_cast<const char*>(data_.data()) + pos_, 4);
    pos_ += 4;
    return tag;
}

int32_t BundleCursor::readRef(std::string_view element) {
    const size_t at = pos_;
    const int32_t ref = readInt(element);
    // A tag needs 4 bytes, so in a 100-byte bundle 96 is the last valid ref. The length test must
    // precede the subtraction, which would wrap.
    if (ref < 0 || data_.length() < 4 || static_cast<size_t>(ref) > data_.length() - 4)
        bundle_error::invalidRef(element, at, ref, data_.length());
    return ref;
}

int32_t BundleCursor::readCount(std::string_view element, size_t minBytes) {
    const size_t at = pos_;
    const int32_t count = readInt(element);
    // Dividing avoids the overflow that multiplying count by minBytes could cause; minBytes must
    // not be 0. With 30 bytes left and 4 per entry, 7 passes and 8 fails.
    if (count < 0 || static_cast<size_t>(count) > bytesLeft() / minBytes)
        bundle_error::invalidCount(element, at, count, bytesLeft());
    return count;
}

}  // namespace kestrel

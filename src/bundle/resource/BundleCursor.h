#pragma once
// Checked little-endian reads from an inflated resource bundle. Every read names the element
// it reads, so that data ending early, a count the bytes left cannot hold or a ref outside the
// bundle fails with that element and its offset.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "utils/ByteArray.h"

namespace kestrel {

class BundleCursor {
public:
    explicit BundleCursor(const ByteArray& data) : data_(data) {}

    size_t position() const { return pos_; }
    void seek(size_t pos) { pos_ = pos; }
    size_t bytesLeft() const { return data_.length() - pos_; }
    size_t length() const { return data_.length(); }

    int32_t readInt(std::string_view element);
    uint32_t readUnsigned(std::string_view element);
    double readFloat(std::string_view element);
    double readDouble(std::string_view element);
    // One byte; any value but 0 is true.
    bool readBool(std::string_view element);
    // A 16-bit byte count and that many bytes.
    std::string readString(std::string_view element);
    // A text naming a file of the bundle folder: relative, with no empty, "." or ".." part, so
    // that a bundle cannot point its textures, atlases or sounds at files outside the folder.
    std::string readFileReference(std::string_view element);
    // The 4 bytes of an item's tag.
    std::string readTag(std::string_view element);
    // A ref: the offset of an item's tag, which must lie wholly inside the bundle.
    int32_t readRef(std::string_view element);
    // A count of entries at least `minBytes` each, refused when below 0 or beyond what the
    // bytes left can hold, so that nothing is allocated for a count the data cannot back.
    int32_t readCount(std::string_view element, size_t minBytes);

private:
    void need(std::string_view element, size_t bytes) const;

    const ByteArray& data_;
    size_t pos_ = 0;
};

}  // namespace kestrel

#include "utils/ByteArray.h"

#include <algorithm>
#include <functional>

#include "error/Error.h"
#include "utils/BitCast.h"

namespace kestrel {

ByteArray ByteArray::fromString(std::string_view text) {
    ByteArray b;
    b.writeUTFBytes(text);
    b.setPosition(0);
    return b;
}

void ByteArray::setLength(size_t n) {
    data_.resize(n);
    if (position_ > n)
        position_ = n;
}

namespace {

// Capacity for n more bytes past the end, growing geometrically.
void reserveTail(std::vector<uint8_t>& data, size_t n) {
    const size_t need = data.size() + n;
    if (need > data.capacity())
        data.reserve(std::max(need, 2 * data.capacity()));
}

}  // namespace

void ByteArray::writeRaw(const uint8_t* p, size_t n) {
    if (n == 0)
        return;
    if (position_ == data_.size() &&
        !(std::less_equal<const uint8_t*>()(data_.data(), p) &&
          std::less<const uint8_t*>()(p, data_.data() + data_.size()))) {
        // Appending from elsewhere, the common case of a writer filling a buffer.
        data_.insert(data_.end(), p, p + n);
        position_ += n;
        return;
    }
    // The source may lie in this buffer (a buffer written into itself): keep it as an offset,
    // since growing moves the bytes, and copy with memmove, since the ranges may overlap.
    const uint8_t* begin = data_.data();
    const bool inside = std::less_equal<const uint8_t*>()(begin, p) &&
                        std::less<const uint8_t*>()(p, begin + data_.size());
    const size_t from = inside ? static_cast<size_t>(p - begin) : 0;
    if (position_ + n > data_.size())
        data_.resize(position_ + n);
    std::memmove(data_.data() + position_, inside ? data_.data() + from : p, n);
    position_ += n;
}

namespace {

// The n low bytes of v in the given order.
void encode(uint8_t* out, uint64_t v, int n, Endian order) {
    if (n == 4 && order == Endian::BigEndian) {
        // The archives' offsets and links.
        out[0] = static_cast<uint8_t>(v >> 24);
        out[1] = static_cast<uint8_t>(v >> 16);
        out[2] = static_cast<uint8_t>(v >> 8);
        out[3] = static_cast<uint8_t>(v);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int shift = order == Endian::BigEndian ? 8 * (n - 1 - i) : 8 * i;
        out[i] = static_cast<uint8_t>(v >> shift);
    }
}

uint64_t decode(const uint8_t* in, int n, Endian order) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
        const int shift = order == Endian::BigEndian ? 8 * (n - 1 - i) : 8 * i;
        v |= uint64_t{in[i]} << shift;
    }
    return v;
}

}  // namespace

void ByteArray::writeWord(uint64_t v, int n, Endian order) {
    uint8_t buf[8];
    encode(buf, v, n, order);
    if (position_ != data_.size()) {
        writeRaw(buf, static_cast<size_t>(n));
        return;
    }
    // Appending, into room made first (a failed growth leaves the buffer as it was).
    reserveTail(data_, static_cast<size_t>(n));
    data_.insert(data_.end(), buf, buf + n);
    position_ += static_cast<size_t>(n);
}

void ByteArray::writeDouble(double v, Endian order) {
    writeWord(bitCast<uint64_t>(v), 8, order);
}

void ByteArray::require(size_t offset, size_t n) const {
    if (offset > data_.size() || n > data_.size() - offset)
        throw RangeError("read of " + std::to_string(n) + " bytes at offset " +
                         std::to_string(offset) + " passes the end of the data (" +
                         std::to_string(data_.size()) + " bytes)");
}

uint64_t ByteArray::wordAt(size_t offset, int n, Endian order) const {
    require(offset, static_cast<size_t>(n));
    return decode(data_.data() + offset, n, order);
}

uint64_t ByteArray::readWord(int n, Endian order) {
    uint64_t v = wordAt(position_, n, order);
    position_ += static_cast<size_t>(n);
    return v;
}

double ByteArray::readDouble(Endian order) {
    return bitCast<double>(readWord(8, order));
}

std::string ByteArray::readUTFBytes(size_t n) {
    require(position_, n);
    std::string s(reinterpret_cast<const char*>(data_.data() + position_), n);
    position_ += n;
    return s;
}

void ByteArray::readBytes(uint8_t* out, size_t n) {
    require(position_, n);
    if (n)
        std::memcpy(out, data_.data() + position_, n);
    position_ += n;
}

void ByteArray::putInt(size_t offset, int32_t v, Endian order) {
    require(offset, 4);
    encode(data_.data() + offset, static_cast<uint32_t>(v), 4, order);
}

}  // namespace kestrel

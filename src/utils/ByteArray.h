#pragma once
// A growable byte buffer with a read/write position and typed loads and stores.
// Multi-byte numbers are read and written in the buffer's byte order, big-endian unless set
// otherwise; formats whose byte order is fixed pass it to each call instead. Every read is
// bounds-checked: reading past the end raises a RangeError naming the offset.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

enum class Endian : uint8_t { BigEndian, LittleEndian };

class ByteArray {
public:
    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
    static ByteArray fromString(std::string_view text);

    size_t length() const { return data_.size(); }
    void setLength(size_t n);
    size_t position() const { return position_; }
    void setPosition(size_t p) { position_ = p; }
    size_t bytesAvailable() const {
        return position_ < data_.size() ? data_.size() - position_ : 0;
    }
    void clear() {
        data_.clear();
        position_ = 0;
    }
    // The byte order of every multi-byte read and write that does not name its own.
    Endian endian() const { return endian_; }
    void setEndian(Endian order) { endian_ = order; }

    const uint8_t* data() const { return data_.data(); }
    uint8_t* data() { return data_.data(); }
    const std::vector<uint8_t>& bytes() const { return data_; }
    std::vector<uint8_t>& bytes() { return data_; }
    std::string_view view() const {
        return {reinterpret_cast<const char*>(data_.data()), data_.size()};
    }
    std::string toString() const { return std::string(view()); }

    // Writes at the position, growing the buffer as needed; the position moves past them.
    // The source of writeBytes may lie in this buffer (a buffer written into itself).
    void writeByte(uint8_t v) { writeRaw(&v, 1); }
    void writeBoolean(bool v) { writeByte(v ? 1 : 0); }
    void writeShort(int16_t v, Endian order) { writeWord(static_cast<uint16_t>(v), 2, order); }
    void writeUnsignedShort(uint16_t v, Endian order) { writeWord(v, 2, order); }
    void writeInt(int32_t v, Endian order) { writeWord(static_cast<uint32_t>(v), 4, order); }
    void writeUnsignedInt(uint32_t v, Endian order) { writeWord(v, 4, order); }
    void writeDouble(double v, Endian order);
    void writeShort(int16_t v) { writeShort(v, endian_); }
    void writeUnsignedShort(uint16_t v) { writeUnsignedShort(v, endian_); }
    void writeInt(int32_t v) { writeInt(v, endian_); }
    void writeUnsignedInt(uint32_t v) { writeUnsignedInt(v, endian_); }
    void writeDouble(double v) { writeDouble(v, endian_); }
    void writeBytes(const uint8_t* p, size_t n) { writeRaw(p, n); }
    void writeBytes(const ByteArray& other) { writeRaw(other.data(), other.length()); }
    void writeUTFBytes(std::string_view s) {
        writeRaw(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }

    // Reads at the position; the position moves past them.
    uint8_t readUnsignedByte() { return static_cast<uint8_t>(readWord(1, endian_)); }
    int8_t readByte() { return static_cast<int8_t>(readUnsignedByte()); }
    bool readBoolean() { return readUnsignedByte() != 0; }
    int16_t readShort(Endian order) { return static_cast<int16_t>(readWord(2, order)); }
    uint16_t readUnsignedShort(Endian order) { return static_cast<uint16_t>(readWord(2, order)); }
    int32_t readInt(Endian order) { return static_cast<int32_t>(readWord(4, order)); }
    uint32_t readUnsignedInt(Endian order) { return static_cast<uint32_t>(readWord(4, order)); }
    double readDouble(Endian order);
    int16_t readShort() { return readShort(endian_); }
    uint16_t readUnsignedShort() { return readUnsignedShort(endian_); }
    int32_t readInt() { return readInt(endian_); }
    uint32_t readUnsignedInt() { return readUnsignedInt(endian_); }
    double readDouble() { return readDouble(endian_); }
    std::string readUTFBytes(size_t n);
    void readBytes(uint8_t* out, size_t n);

    // Stores at an absolute offset without moving the position (the offset must be inside).
    void putInt(size_t offset, int32_t v, Endian order);
    void putInt(size_t offset, int32_t v) { putInt(offset, v, endian_); }

    // Checked access at absolute offsets, for random-access readers.
    void require(size_t offset, size_t n) const;
    int32_t intAt(size_t offset, Endian order) const {
        return static_cast<int32_t>(wordAt(offset, 4, order));
    }
    int16_t shortAt(size_t offset, Endian order) const {
        return static_cast<int16_t>(wordAt(offset, 2, order));
    }
    uint16_t unsignedShortAt(size_t offset, Endian order) const {
        return static_cast<uint16_t>(wordAt(offset, 2, order));
    }
    int32_t intAt(size_t offset) const { return intAt(offset, endian_); }
    int16_t shortAt(size_t offset) const { return shortAt(offset, endian_); }
    uint16_t unsignedShortAt(size_t offset) const { return unsignedShortAt(offset, endian_); }
    uint8_t byteAt(size_t offset) const {
        require(offset, 1);
        return data_[offset];
    }

    bool operator==(const ByteArray& o) const { return data_ == o.data_; }

private:
    void writeRaw(const uint8_t* p, size_t n);
    void writeWord(uint64_t v, int n, Endian order);
    uint64_t readWord(int n, Endian order);
    uint64_t wordAt(size_t offset, int n, Endian order) const;

    std::vector<uint8_t> data_;
    size_t position_ = 0;
    Endian endian_ = Endian::BigEndian;
};

}  // namespace kestrel

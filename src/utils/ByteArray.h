#pragma once
// A growable byte buffer with a read/write position and typed loads and stores.
// Multi-byte numbers are big-endian unless the little-endian variants are used.
// Every read is bounds-checked: reading past the end raises a RangeError naming the offset.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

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
    void writeShort(int16_t v) { writeBE(static_cast<uint16_t>(v), 2); }
    void writeUnsignedShort(uint16_t v) { writeBE(v, 2); }
    void writeInt(int32_t v) { writeBE(static_cast<uint32_t>(v), 4); }
    void writeUnsignedInt(uint32_t v) { writeBE(v, 4); }
    void writeDouble(double v);
    void writeBytes(const uint8_t* p, size_t n) { writeRaw(p, n); }
    void writeBytes(const ByteArray& other) { writeRaw(other.data(), other.length()); }
    void writeUTFBytes(std::string_view s) {
        writeRaw(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }

    // Reads at the position; the position moves past them.
    uint8_t readUnsignedByte() { return readAt<uint8_t>(1); }
    int8_t readByte() { return static_cast<int8_t>(readUnsignedByte()); }
    bool readBoolean() { return readUnsignedByte() != 0; }
    int16_t readShort() { return static_cast<int16_t>(readBE(2)); }
    uint16_t readUnsignedShort() { return static_cast<uint16_t>(readBE(2)); }
    int32_t readInt() { return static_cast<int32_t>(readBE(4)); }
    uint32_t readUnsignedInt() { return static_cast<uint32_t>(readBE(4)); }
    double readDouble();
    std::string readUTFBytes(size_t n);
    void readBytes(uint8_t* out, size_t n);

    // Stores at an absolute offset without moving the position (the offset must be inside).
    void putInt(size_t offset, int32_t v);
    void putShort(size_t offset, int16_t v);

    // Checked access at absolute offsets, for random-access readers.
    void require(size_t offset, size_t n) const;
    int32_t intAt(size_t offset) const { return static_cast<int32_t>(beAt(offset, 4)); }
    int16_t shortAt(size_t offset) const { return static_cast<int16_t>(beAt(offset, 2)); }
    uint16_t unsignedShortAt(size_t offset) const { return static_cast<uint16_t>(beAt(offset, 2)); }
    uint8_t byteAt(size_t offset) const {
        require(offset, 1);
        return data_[offset];
    }

    bool operator==(const ByteArray& o) const { return data_ == o.data_; }

private:
    void writeRaw(const uint8_t* p, size_t n);
    void writeBE(uint64_t v, int n);
    uint64_t readBE(int n);
    uint64_t beAt(size_t offset, int n) const;
    template <class T>
    T readAt(int n) {
        return static_cast<T>(readBE(n));
    }

    std::vector<uint8_t> data_;
    size_t position_ = 0;
};

}  // namespace kestrel

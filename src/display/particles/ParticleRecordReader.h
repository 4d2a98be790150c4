#pragma once
// Checked little-endian reads of a stored particle system record. Every failure names the
// field and its offset from the start of the record, so a bad bundle item says where it went
// wrong. Strings are an unsigned 16-bit byte count and that many bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "utils/ByteArray.h"

namespace kestrel {

class ParticleRecordReader {
public:
    // Reads from the buffer's current position, which counts as offset 0 of the record.
    explicit ParticleRecordReader(ByteArray& data) : data_(data), start_(data.position()) {}

    // The offset from the record's start of the next byte to read.
    size_t offset() const { return data_.position() - start_; }
    size_t bytesLeft() const { return data_.bytesAvailable(); }

    int32_t readInt(std::string_view field);
    // A 32-bit float, widened.
    double readFloat(std::string_view field);
    double readDouble(std::string_view field);
    bool readBool(std::string_view field);
    std::string readString(std::string_view field);
    // `count` 64-bit floats, refused before anything is allocated when fewer bytes are left.
    std::vector<double> readDoubles(std::string_view field, int64_t count);

    // Raises the record's error for a field read at `at`.
    [[noreturn]] void fail(std::string_view field, size_t at, const std::string& why) const;

private:
    void need(std::string_view field, size_t bytes) const;

    ByteArray& data_;
    size_t start_;
};

// The matching writes: little-endian, floats narrowed to 32 bits, Booleans as 0 or 1.
namespace particle_record {
void writeInt(ByteArray& out, int32_t v);
void writeFloat(ByteArray& out, double v);
void writeBool(ByteArray& out, bool v);
// Refuses a text longer than the 16-bit count can say.
void writeString(ByteArray& out, std::string_view text, std::string_view field);
}  // namespace particle_record

}  // namespace kestrel

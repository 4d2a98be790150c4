/*
 * Checks the bytes left before each read, so a short record raises a RangeError naming the field
 * instead of running past the buffer. The buffer's own position is the only cursor, and the reader
 * just remembers where the record began. The write functions produce the same layout and must
 * change together with the reads.
 */
#include "display/particles/ParticleRecordReader.h"

#include <limits>

#include "error/Error.h"
#include "utils/BitCast.h"

namespace kestrel {

void ParticleRecordReader::fail(std::string_view field, size_t at, const std::string& why) const {
    throw RangeError("particle record: " + std::string(field) + " at offset " + std::to_string(at) +
                     " " + why);
}

void ParticleRecordReader::need(std::string_view field, size_t bytes) const {
    // Runs before the field is consumed, so the reported offset is that of the field's first byte.
    if (bytesLeft() < bytes)
        fail(field, offset(),
             "needs " + std::to_string(bytes) + " bytes, " + std::to_string(bytesLeft()) + " left");
}

int32_t ParticleRecordReader::readInt(std::string_view field) {
    need(field, 4);
    return data_.readInt(Endian::LittleEndian);
}

double ParticleRecordReader::readFloat(std::string_view field) {
    need(field, 4);
    // The 32 bits are reinterpreted, not converted: 0x3F800000 reads as 1.0.
    return static_cast<double>(bitCast<float>(data_.readUnsignedInt(Endian::LittleEndian)));
}

double ParticleRecordReader::readDouble(std::string_view field) {
    need(field, 8);
    return data_.readDouble(Endian::LittleEndian);
}

bool ParticleRecordReader::readBool(std::string_view field) {
    need(field, 1);
    return data_.readBoolean();
}

std::string ParticleRecordReader::readString(std::string_view field) {
    need(field, 2);
    // Kept from before the count is read, so an overlong string is reported at its count and not
    // two bytes later.
    const size_t at = offset();
    const uint16_t length = data_.readUnsignedShort(Endian::LittleEndian);
    if (bytesLeft() < length)
        fail(field, at,
             "is " + std::to_string(length) + " bytes long, " + std::to_string(bytesLeft()) +
                 " left");
    return data_.readUTFBytes(length);
}

std::vector<double> ParticleRecordReader::readDoubles(std::string_view field, int64_t count) {
    // Dividing the bytes left avoids overflow from multiplying a huge count by 8. With 20 bytes
    // left, 20 / 8 gives 2, so a count of 3 is refused; 0 gives an empty vector.
    if (count < 0 || static_cast<uint64_t>(count) > bytesLeft() / 8)
        fail(field, offset(),
             "holds " + std::to_string(count) + " numbers, " + std::to_string(bytesLeft()) +
                 " bytes left");
    std::vector<double> values(static_cast<size_t>(count));
    for (double& v : values)
        v = data_.readDouble(Endian::LittleEndian);
    return values;
}

namespace particle_record {

void writeInt(ByteArray& out, int32_t v) {
    out.writeInt(v, Endian::LittleEndian);
}

void writeFloat(ByteArray& out, double v) {
    out.writeUnsignedInt(bitCast<uint32_t>(static_cast<float>(v)), Endian::LittleEndian);
}

void writeBool(ByteArray& out, bool v) {
    out.writeBoolean(v);
}

void writeString(ByteArray& out, std::string_view text, std::string_view field) {
    // Checked before anything is written, so a refused text leaves no partial field. 65535 bytes
    // still fit.
    if (text.size() > std::numeric_limits<uint16_t>::max())
        throw RangeError("particle record: " + std::string(field) + " of " +
                         std::to_string(text.size()) + " bytes is longer than 65535");
    out.writeUnsignedShort(static_cast<uint16_t>(text.size()), Endian::LittleEndian);
    out.writeUTFBytes(text);
}

}  // namespace particle_record
}  // namespace kestrel

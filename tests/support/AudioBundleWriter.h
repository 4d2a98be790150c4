#pragma once
// Writes audio bundle files ("AUDI", version, item table, MP3 data) for tests and fuzz seeds.
// Items hold their own bytes, laid out after the table in order with `gap` filler bytes
// before each; the table can also be written as given (ids, positions and sizes unchecked)
// to make broken files.

#include <cstdint>
#include <string>
#include <vector>

#include "utils/ByteArray.h"

namespace kestrel::testing {

struct AudioBundleTableRow {
    std::string id;
    int32_t pos;
    int32_t size;
};

inline ByteArray AudioBundleTableBytes(const std::vector<AudioBundleTableRow>& rows,
                                       int32_t version = 65536, const std::string& tag = "AUDI") {
    const Endian le = Endian::LittleEndian;
    ByteArray out;
    out.writeUTFBytes(tag);
    out.writeInt(version, le);
    out.writeInt(static_cast<int32_t>(rows.size()), le);
    for (const AudioBundleTableRow& r : rows) {
        out.writeUnsignedShort(static_cast<uint16_t>(r.id.size()), le);
        out.writeUTFBytes(r.id);
        out.writeInt(r.pos, le);
        out.writeInt(r.size, le);
    }
    return out;
}

struct AudioBundleSound {
    std::string id;
    ByteArray bytes;
};

// A bundle whose items cover their own bytes, each after `gap` bytes of 0xA5 filler.
inline ByteArray AudioBundleBytes(const std::vector<AudioBundleSound>& sounds, size_t gap = 0) {
    size_t at = 12;
    for (const AudioBundleSound& s : sounds)
        at += 10 + s.id.size();
    std::vector<AudioBundleTableRow> rows;
    ByteArray data;
    for (const AudioBundleSound& s : sounds) {
        for (size_t i = 0; i < gap; ++i)
            data.writeByte(0xA5);
        rows.push_back({s.id, static_cast<int32_t>(at + data.length()),
                        static_cast<int32_t>(s.bytes.length())});
        data.writeBytes(s.bytes);
    }
    for (size_t i = 0; i < gap; ++i)
        data.writeByte(0xA5);
    ByteArray out = AudioBundleTableBytes(rows);
    out.writeBytes(data);
    out.setPosition(0);
    return out;
}

}  // namespace kestrel::testing

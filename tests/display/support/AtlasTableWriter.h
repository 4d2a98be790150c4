#pragma once
// Writes atlas table files for tests: optional filler bytes (which the reader skips), the
// table, then the trailer "ATLS", version 65536 and the table's offset, little-endian.

#include <cstdint>
#include <string>
#include <vector>

#include "utils/ByteArray.h"

namespace kestrel::testsupport {

struct AtlasEntry {
    std::string name;
    int32_t x0, y0, x1, y1;
    double sliceLeft = 0, sliceTop = 0, sliceRight = 1, sliceBottom = 1;
};

inline ByteArray WriteAtlasTable(int32_t width, int32_t height,
                                 const std::vector<AtlasEntry>& entries, size_t filler = 0) {
    ByteArray out;
    out.setEndian(Endian::LittleEndian);
    for (size_t i = 0; i < filler; ++i)
        out.writeByte(0xAB);
    out.writeInt(width);
    out.writeInt(height);
    out.writeInt(static_cast<int32_t>(entries.size()));
    for (const AtlasEntry& e : entries) {
        out.writeUnsignedShort(static_cast<uint16_t>(e.name.size()));
        out.writeUTFBytes(e.name);
        for (int32_t v : {e.x0, e.y0, e.x1, e.y1})
            out.writeInt(v);
        for (double v : {e.sliceLeft, e.sliceTop, e.sliceRight, e.sliceBottom})
            out.writeDouble(v);
    }
    out.writeUTFBytes("ATLS");
    out.writeInt(65536);
    out.writeInt(static_cast<int32_t>(filler));
    return out;
}

}  // namespace kestrel::testsupport

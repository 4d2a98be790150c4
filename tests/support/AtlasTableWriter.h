#pragma once
// Writes atlas table files (the pieces, then the trailer "ATLS", version and the table's
// offset in the last 12 bytes) for tests and fuzz seeds. `lead` filler bytes come before the
// table, which no reader reads; the trailer's fields can be given as they should not be.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "utils/ByteArray.h"

namespace kestrel::testing {

struct AtlasTablePiece {
    std::string name;
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    double sliceLeft = 0;
    double sliceTop = 0;
    double sliceRight = 1;
    double sliceBottom = 1;
};

struct AtlasTable {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<AtlasTablePiece> pieces;
    size_t lead = 0;
    std::string tag = "ATLS";
    int32_t version = 65536;
    // Set: written in place of the table's offset, and of the number of pieces.
    std::optional<int32_t> offset;
    std::optional<int32_t> pieceCount;

    ByteArray bytes() const {
        const Endian le = Endian::LittleEndian;
        ByteArray out;
        for (size_t i = 0; i < lead; ++i)
            out.writeByte(0x5A);
        const auto table = static_cast<int32_t>(out.length());
        out.writeInt(width, le);
        out.writeInt(height, le);
        out.writeInt(pieceCount ? *pieceCount : static_cast<int32_t>(pieces.size()), le);
        for (const AtlasTablePiece& p : pieces) {
            out.writeUnsignedShort(static_cast<uint16_t>(p.name.size()), le);
            out.writeUTFBytes(p.name);
            out.writeInt(p.x0, le);
            out.writeInt(p.y0, le);
            out.writeInt(p.x1, le);
            out.writeInt(p.y1, le);
            out.writeDouble(p.sliceLeft, le);
            out.writeDouble(p.sliceTop, le);
            out.writeDouble(p.sliceRight, le);
            out.writeDouble(p.sliceBottom, le);
        }
        out.writeUTFBytes(tag);
        out.writeInt(version, le);
        out.writeInt(offset ? *offset : table, le);
        out.setPosition(0);
        return out;
    }
};

// A well-formed table of the given pieces after `lead` filler bytes.
inline ByteArray WriteAtlasTable(int32_t width, int32_t height, std::vector<AtlasTablePiece> pieces,
                                 size_t lead = 0) {
    AtlasTable table;
    table.width = width;
    table.height = height;
    table.pieces = std::move(pieces);
    table.lead = lead;
    return table.bytes();
}

}  // namespace kestrel::testing

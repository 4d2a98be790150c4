// The atlas table reader. A table that reads has at least one pixel on each side and no more
// pieces than its bytes can hold; written again by the tests' atlas table writer (corners
// recovered from the texture coordinates, which is exact for 32-bit corners), it must read back
// to the same size, names, texture coordinates and slice fractions.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "display/atlas/AtlasTable.h"
#include "support/AtlasTableWriter.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

namespace {

// The smallest piece: an empty name's count, four corners and four fractions.
constexpr size_t kSmallestPiece = 2 + 4 * 4 + 4 * 8;

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

int32_t corner(double coordinate, int32_t side) {
    return static_cast<int32_t>(std::llround(coordinate * side));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteArray file = fuzz::bytesOf(data, size);
    AtlasTable table;
    if (!fuzz::readsCleanly([&] { table = AtlasTable::Read(file); }))
        return 0;
    if (table.width < 1 || table.height < 1)
        fuzz::fault("an atlas table read with a side below one pixel");
    if (table.pieces.size() * kSmallestPiece > size)
        fuzz::fault("an atlas table read more pieces than its bytes hold");

    testing::AtlasTable again;
    again.width = table.width;
    again.height = table.height;
    for (const auto& [name, piece] : table.pieces) {
        again.pieces.push_back({name, corner(piece.u0, table.width), corner(piece.v0, table.height),
                                corner(piece.u1, table.width), corner(piece.v1, table.height),
                                piece.sliceLeft, piece.sliceTop, piece.sliceRight,
                                piece.sliceBottom});
    }
    AtlasTable reread;
    fuzz::mustSucceed("the written atlas table reads", [&] { reread = AtlasTable::Read(again.bytes()); });
    if (reread.width != table.width || reread.height != table.height ||
        reread.pieces.size() != table.pieces.size())
        fuzz::fault("the written atlas table reads back another size or piece count");
    for (size_t i = 0; i < table.pieces.size(); ++i) {
        const auto& [name, piece] = table.pieces[i];
        const auto& [name2, piece2] = reread.pieces[i];
        if (name != name2 || !sameBits(piece.u0, piece2.u0) || !sameBits(piece.v0, piece2.v0) ||
            !sameBits(piece.u1, piece2.u1) || !sameBits(piece.v1, piece2.v1) ||
            !sameBits(piece.sliceLeft, piece2.sliceLeft) ||
            !sameBits(piece.sliceTop, piece2.sliceTop) ||
            !sameBits(piece.sliceRight, piece2.sliceRight) ||
            !sameBits(piece.sliceBottom, piece2.sliceBottom))
            fuzz::fault("the written atlas table reads back another piece");
    }
    return 0;
}

#pragma once
// The table of an atlas file: the image's size and its pieces by pixel corners. The file ends
// in a 12-byte trailer (tag "ATLS", version 65536, offset of the table); the table holds the
// width, height and piece count, then per piece its name, four int32 corners and four float64
// slice fractions, all little-endian. Every offset, count and size is checked before use
// against the bytes before the trailer, where the table must lie; a piece's texture
// coordinates divide its corners by the image's size.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "display/atlas/AtlasPiece.h"
#include "error/Error.h"
#include "utils/ByteArray.h"

namespace kestrel {

// A table that cannot be read; the message names what was wrong and where.
class AtlasTableError : public Error {
public:
    explicit AtlasTableError(const std::string& message) : Error(message, "AtlasTableError") {}
};

class AtlasTable {
public:
    static constexpr int32_t kVersion = 65536;
    static constexpr size_t kTrailerSize = 12;

    int32_t width = 0;
    int32_t height = 0;
    // In table order; a name may repeat, and the later piece wins when they are stored.
    std::vector<std::pair<std::string, AtlasPiece>> pieces;

    // Raises AtlasTableError.
    static AtlasTable Read(const ByteArray& file);
};

}  // namespace kestrel

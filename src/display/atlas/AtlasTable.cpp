/*
 * Decodes an atlas table, working from the end of the file. Read() checks the trailer, follows its
 * offset back to the table and walks forward with a Cursor that tests the remaining bytes before
 * each field. A failed check throws AtlasTableError, and no partly filled table reaches the
 * caller.
 */
#include "display/atlas/AtlasTable.h"

#include <cstring>

namespace kestrel {
namespace {

// A piece's fixed part: a name's byte count, four corners and four slice fractions.
constexpr size_t kPieceMinimum = 2 + 4 * 4 + 4 * 8;

std::string At(size_t offset) {
    return " at offset " + std::to_string(offset);
}

std::string BeforeTrailer(size_t end) {
    return "the " + std::to_string(end) + " bytes before the trailer";
}

// Reads forward from an offset, refusing to pass the table's end: the trailer is no table.
// Fields are named by a text and, inside a piece, the piece's number; the name is only
// spelled out for an error.
class Cursor {
public:
    Cursor(const ByteArray& file, size_t at, size_t end) : file_(file), at_(at), end_(end) {}

    size_t at() const { return at_; }
    size_t left() const { return end_ - at_; }
    void setPiece(int32_t piece) { piece_ = piece; }
    // Every advance of at_ follows this check and the start is at most end_, so left() cannot wrap
    // below zero. Comparing n with left() also avoids a sum that could overflow.
    void need(size_t n, const char* what) const {
        if (n > left())
            throw AtlasTableError("Atlas " + name(what) + At(at_) + " passes the end of " +
                                  BeforeTrailer(end_));
    }
    int32_t int32(const char* what) {
        need(4, what);
        const int32_t v = file_.intAt(at_, Endian::LittleEndian);
        at_ += 4;
        return v;
    }
    double float64(const char* what) {
        need(8, what);
        uint64_t bits = 0;
        // Building the value from its lowest byte up makes the result independent of the host's
        // byte order. The cast must come before the shift, which reaches 56 bits. Bytes 00 00 00
        // 00 00 00 F0 3F give 0x3FF0000000000000, which is 1.0.
        for (size_t i = 0; i < 8; ++i)
            bits |= static_cast<uint64_t>(file_.data()[at_ + i]) << (8 * i);
        at_ += 8;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::string string(const char* what) {
        need(2, what);
        const size_t n = file_.unsignedShortAt(at_, Endian::LittleEndian);
        at_ += 2;
        // The length itself needs checking against the bytes left. at_ is already past the two
        // length bytes, so an error here gives the offset of the text. A length of zero gives an
        // empty name.
        need(n, what);
        std::string s(reinterpret_cast<const char*>(file_.data() + at_), n);
        at_ += n;
        return s;
    }

private:
    // The initial -1 marks the fields before the pieces, which are named by their text alone. With
    // piece_ at 3, "sliceTop" becomes "piece 3 sliceTop".
    std::string name(const char* what) const {
        return piece_ < 0 ? std::string(what) : "piece " + std::to_string(piece_) + " " + what;
    }

    const ByteArray& file_;
    size_t at_;
    size_t end_;
    int32_t piece_ = -1;
};

}  // namespace

AtlasTable AtlasTable::Read(const ByteArray& file) {
    const size_t length = file.length();
    // Must come before the subtraction below, which is unsigned and would wrap for a shorter file.
    if (length < kTrailerSize)
        throw AtlasTableError("Atlas table of " + std::to_string(length) +
                              " bytes is shorter than its 12-byte trailer");
    const size_t trailer = length - kTrailerSize;
    if (std::memcmp(file.data() + trailer, "ATLS", 4) != 0)
        throw AtlasTableError("Atlas image has invalid signature.");
    if (file.intAt(trailer + 4, Endian::LittleEndian) != kVersion)
        throw AtlasTableError("Atlas image has invalid version. Regenerate it.");
    const int32_t offset = file.intAt(trailer + 8, Endian::LittleEndian);
    // The sign is tested before the cast, which would turn a negative offset into a huge one. An
    // offset equal to the trailer passes here and fails at the width, with no bytes left.
    if (offset < 0 || static_cast<size_t>(offset) > trailer)
        throw AtlasTableError("Atlas table offset " + std::to_string(offset) + At(trailer + 8) +
                              " lies outside " + BeforeTrailer(trailer));
    Cursor in(file, static_cast<size_t>(offset), trailer);
    AtlasTable table;
    const size_t widthAt = in.at();
    table.width = in.int32("image width");
    table.height = in.int32("image height");
    // Both sizes divide the corners below, so zero must not get through.
    if (table.width < 1 || table.height < 1)
        throw AtlasTableError("Atlas image size " + std::to_string(table.width) + " x " +
                              std::to_string(table.height) + At(widthAt) + " is below 1 x 1");
    const size_t countAt = in.at();
    const int32_t count = in.int32("piece count");
    // Bounds the count before reserve() allocates for it. A piece takes at least 2 + 16 + 32 = 50
    // bytes, so with 120 bytes left a count of 2 passes and 3 is refused.
    if (count < 0 || static_cast<size_t>(count) > in.left() / kPieceMinimum)
        throw AtlasTableError("Atlas piece count " + std::to_string(count) + At(countAt) +
                              " does not fit the " + std::to_string(in.left()) + " bytes after it");
    table.pieces.reserve(static_cast<size_t>(count));
    // Held as double so that the corner divisions are not integer ones: x0 = 64 in an image 256
    // wide gives 0.25.
    const double w = table.width;
    const double h = table.height;
    for (int32_t i = 0; i < count; ++i) {
        in.setPiece(i);
        // The reads from here on must keep the file's field order, as each one moves the cursor.
        std::string name = in.string("name");
        AtlasPiece p;
        p.u0 = in.int32("x0") / w;
        p.v0 = in.int32("y0") / h;
        p.u1 = in.int32("x1") / w;
        p.v1 = in.int32("y1") / h;
        p.sliceLeft = in.float64("sliceLeft");
        p.sliceTop = in.float64("sliceTop");
        p.sliceRight = in.float64("sliceRight");
        p.sliceBottom = in.float64("sliceBottom");
        table.pieces.emplace_back(std::move(name), std::move(p));
    }
    return table;
}

}  // namespace kestrel

#pragma once
// The generator clipboard shared by the generator tools for the program's life: one byte
// buffer holding a generator's settings (sequence, edge-only, liquid-only, new-sequence flag,
// valve, valve-finite flag and its own weights) as a keyed binary archive in the level's
// generator format, without its cell and side. It lives only in memory.

#include <cstdint>

#include "utils/ByteArray.h"

namespace match3 {

class CanvasField;
class Side;

class ToolGeneratorCopyMixin {
public:
    static ToolGeneratorCopyMixin& Instance();

    // Copies the generator at the cell side; without one the buffer keeps what it had.
    void tryCopyGenerator(CanvasField& canvas, int32_t row, int32_t column, const Side& side);
    // Makes sure a generator stands at the cell side (a default one, reported as added, where
    // there is none); with a copy in the buffer, gives it the copied settings and reports it
    // edited.
    void tryPasteGenerator(CanvasField& canvas, int32_t row, int32_t column, const Side& side);
    // A default generator at the cell side where it has none; false where none can stand.
    static bool PutGenerator(CanvasField& canvas, int32_t row, int32_t column, const Side& side);

    const kestrel::ByteArray& copy() const { return copy_; }
    void clear() { copy_.clear(); }

private:
    kestrel::ByteArray copy_;
};

}  // namespace match3

#pragma once
// The level reader's check: the file reads or fails cleanly; a level that reads can be
// written in both encodings, and each written file reads back to a level that writes both
// encodings to the same bytes again (write, read, write is a fixed point). A copy of the level
// (Level::copyFrom, also onto itself) writes what a read of the compressed form writes.

#include "utils/ByteArray.h"

namespace kestrel::fuzz {

void checkLevelFile(const ByteArray& file);

}  // namespace kestrel::fuzz

#pragma once
// Reads an inflated resource bundle into its items: the header, the symbol table and every
// item reached through refs, breadth first, each offset read once however many refs lead to
// it. Everything is bounded by the data: strings, counts and refs are checked before use, no
// count allocates more than the bytes left can back, and items that together read more bytes
// than the bundle holds (only overlapping items can) are refused, so reading stays linear in
// the bundle's size. The refs' kinds, cycles and nesting are checked once every item is read.

#include <cstdint>

#include "bundle/resource/BundleItems.h"
#include "utils/ByteArray.h"

namespace kestrel {

class BundleReader {
public:
    static constexpr int32_t kVersion = 65536;

    // Raises the KestrelErrors of bundle_error; particle system bodies are read from `data`
    // itself, which is why it is not const (its read position is left unspecified).
    static BundleContent Read(ByteArray& data);
};

}  // namespace kestrel

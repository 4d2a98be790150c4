/*
 * Keeps one process-wide byte array that SetKey clears whatever its argument and Key exposes by
 * reference.
 */
#include "vfs/ResourceDecoder.h"

namespace kestrel {

namespace {

ByteArray& HeldKey() {
    static ByteArray key;
    return key;
}

}  // namespace

void ResourceDecoder::SetKey(std::string_view) {
    HeldKey().clear();
}

const ByteArray& ResourceDecoder::Key() {
    return HeldKey();
}

}  // namespace kestrel

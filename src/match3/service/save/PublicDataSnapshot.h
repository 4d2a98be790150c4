#pragma once
// The small public data that other players see of an account, in the byte form of save bytes:
// the deterministic compact JSON text, UTF-8, compressed with zlib.

#include "data/Value.h"
#include "utils/ByteArray.h"

namespace match3 {

struct PublicDataSnapshot {
    kestrel::ByteArray data;

    static PublicDataSnapshot Make(const kestrel::Value& object);
    // The public data of the bytes. zlib is required (no plain-text fallback) and the
    // inflated text is capped at 64 MiB; damaged data, bytes past the cap, text that is no
    // UTF-8 JSON raise a kestrel::Error saying which ("public data: ...").
    static kestrel::Value Unpack(const kestrel::ByteArray& bytes);
};

}  // namespace match3

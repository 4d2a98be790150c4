#pragma once
// A Lua function dumped to its precompiled form. Precompiled chunks are not verified by the
// interpreter, so the binding loads one only when this process made it: every dump made here
// is remembered by its digest, and loading refuses any other precompiled bytes.

#include <cstdint>
#include <memory>
#include <vector>

#include "utils/ByteArray.h"

namespace kestrel {

class LuaChunk {
public:
    explicit LuaChunk(std::vector<uint8_t> dump);

    // Writes the dumped bytes into data at its position; the position advances by the length.
    void readData(ByteArray& data) const;
    size_t getLength() const { return dump_.size(); }
    const std::vector<uint8_t>& bytes() const { return dump_; }

    // Whether these bytes are a dump this process made.
    static bool IsOwnDump(const uint8_t* bytes, size_t length);

private:
    std::vector<uint8_t> dump_;
};

}  // namespace kestrel

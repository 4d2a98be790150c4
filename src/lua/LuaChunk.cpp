/*
 * Dumps Lua functions to bytes and remembers the SHA-1 digest of each dump for the life of the
 * process. The digests outlast their LuaChunk, so bytes copied out with readData are still
 * recognised after the chunk is gone.
 */
#include "lua/LuaChunk.h"

#include <set>
#include <string>

#include "crypto/SHA1.h"
#include "lua/LuaNative.h"
#include "lua/LuaState.h"

namespace kestrel {
namespace {

std::set<SHA1::Digest>& OwnDumps() {
    static std::set<SHA1::Digest> digests;
    return digests;
}

int Writer(lua_State*, const void* p, size_t size, void* ud) {
    auto* out = static_cast<std::vector<uint8_t>*>(ud);
    const auto* bytes = static_cast<const uint8_t*>(p);
    out->insert(out->end(), bytes, bytes + size);
    return 0;
}

}  // namespace

// Constructing a chunk is what registers its bytes as an own dump, so pass only bytes that
// lua_dump has just produced.
LuaChunk::LuaChunk(std::vector<uint8_t> dump) : dump_(std::move(dump)) {
    OwnDumps().insert(SHA1::digest(std::span<const uint8_t>(dump_.data(), dump_.size())));
}

void LuaChunk::readData(ByteArray& data) const {
    data.writeBytes(dump_.data(), dump_.size());
}

bool LuaChunk::IsOwnDump(const uint8_t* bytes, size_t length) {
    return OwnDumps().count(SHA1::digest(std::span<const uint8_t>(bytes, length))) > 0;
}

std::unique_ptr<LuaChunk> LuaState::toChunk(int idx) {
    // lua_dump works on the top of the stack, so a function elsewhere is copied there first and
    // popped again afterwards.
    bool copied = idx != -1 && idx != getTop();
    if (copied)
        pushValue(idx);
    if (!isFunction(-1)) {
        // Popped before the type name is read, so that a negative idx again means the caller's
        // slot.
        if (copied)
            pop();
        throw Error("can't dump " + getTypeName(idx));
    }
    std::vector<uint8_t> dump;
    int status = lua_dump(native(), &Writer, &dump, 0);
    if (copied)
        pop();
    if (status != 0 || dump.empty())
        throw Error("can't dump a native function");
    return std::make_unique<LuaChunk>(std::move(dump));
}

}  // namespace kestrel

// The script-pack reader on arbitrary content, and on arbitrary bytes as a zlib stream under
// a cap. Every record read lies within the input; what was read, written again as a pack,
// reads back as the same records and preload list; and every record loads into a Lua context
// as text or is refused (a precompiled chunk that this process did not make is always
// refused).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "lua/LuaScriptPack.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

namespace {

using Scripts = std::vector<LuaScriptPack::Script>;

ByteArray writePack(const LuaScriptPack::Result& result, const Scripts& scripts) {
    ByteArray out;
    out.writeUTFBytes("LUAP");
    if (result.preload) {
        std::string json = JsonText::compact(Value(*result.preload));
        out.writeUTFBytes("GRPH");
        out.writeInt(static_cast<int32_t>(json.size()), Endian::LittleEndian);
        out.writeUTFBytes(json);
    }
    if (!scripts.empty()) {
        out.writeUTFBytes("DATA");
        for (const auto& s : scripts) {
            out.writeUnsignedShort(static_cast<uint16_t>(s.path.size()), Endian::LittleEndian);
            out.writeUTFBytes(s.path);
            out.writeInt(static_cast<int32_t>(s.chunk.size()), Endian::LittleEndian);
            out.writeBytes(s.chunk.data(), s.chunk.size());
        }
    }
    return out;
}

std::string describe(const LuaScriptPack::Result& result, const Scripts& scripts) {
    std::string out = result.preload ? JsonText::compact(Value(*result.preload)) : "none";
    for (const auto& s : scripts)
        out += "|" + s.path + "=" + std::string(s.chunk.begin(), s.chunk.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteArray input = fuzz::bytesOf(data, size);
    Scripts scripts;
    LuaScriptPack::Result result;
    const bool complete = fuzz::readsCleanly([&] {
        result = LuaScriptPack::ReadContent(
            input, [&](const LuaScriptPack::Script& s) { scripts.push_back(s); });
    });
    size_t total = 0;
    for (const auto& s : scripts)
        total += s.path.size() + s.chunk.size();
    if (total > size)
        fuzz::fault("script records hold more bytes than the input");

    if (complete && result.unknownChunk.empty()) {
        Scripts again;
        LuaScriptPack::Result reread;
        fuzz::mustSucceed("reading a pack written from what was read", [&] {
            reread = LuaScriptPack::ReadContent(
                writePack(result, scripts),
                [&](const LuaScriptPack::Script& s) { again.push_back(s); });
        });
        fuzz::expectSame("a pack written from what was read reads back differently",
                         describe(result, scripts), describe(reread, again));
    }

    LuaContext lua("fuzz");
    for (const auto& s : scripts) {
        bool precompiled = !s.chunk.empty() && s.chunk[0] == 0x1b;
        try {
            lua.loadNamedBuffer("@" + s.path, s.chunk.data(), s.chunk.size());
            lua.setTop(0);
            if (precompiled)
                fuzz::fault("a precompiled chunk from outside was loaded", s.path);
        } catch (const LuaError& e) {
            lua.setTop(0);
            if (e.code() != LuaError::Syntax && e.code() != LuaError::Memory)
                fuzz::fault("loading a chunk failed with an unexpected code", e.what());
        }
    }

    fuzz::readsCleanly([&] {
        LuaScriptPack::Read(
            input, [](const LuaScriptPack::Script&) {}, 1u << 20);
    });
    return 0;
}

#pragma once
// The reader of script packs: one zlib stream (inflated with an output cap) holding "LUAP"
// and a run of chunks: "GRPH" (int32 length and a JSON array of module names to preload) and
// "DATA" (script records to the end: uint16 path length, path, int32 size, chunk bytes), all
// little-endian. Another chunk id ends the reading with a warning. Records read before a
// failure are kept: the loader registers what came before it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "utils/ByteArray.h"

namespace kestrel {

struct LuaScriptPack {
    static constexpr size_t InflateCap = 64u * 1024u * 1024u;

    struct Script {
        std::string path;
        std::vector<uint8_t> chunk;
    };

    // Called for each script record right after it was read, in file order.
    using ScriptSink = std::function<void(const Script&)>;

    struct Result {
        std::optional<ValueArray> preload;
        // The 4 characters of an unknown chunk id that ended the reading; empty otherwise.
        std::string unknownChunk;
    };

    // Inflates and reads the pack file; raises kestrel::Error for a bad header, a stream that
    // does not inflate or inflates beyond the cap, content that ends inside a record or a
    // preload list that is not JSON.
    static Result Read(const ByteArray& file, const ScriptSink& sink,
                       size_t inflateCap = InflateCap);
    // The same over content already inflated.
    static Result ReadContent(const ByteArray& content, const ScriptSink& sink);
};

}  // namespace kestrel

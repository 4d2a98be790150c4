/*
 * Inflates a pack and walks it from front to back, with the byte array's position as the cursor.
 * Every length is checked against the bytes left before it is used. Scripts leave through the sink
 * as they are read, while the preload list and an unknown chunk id come back in the result.
 */
#include "lua/LuaScriptPack.h"

#include "data/Zlib.h"
#include "error/Error.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

void Need(const ByteArray& data, size_t count, const char* what) {
    if (data.bytesAvailable() < count)
        throw Error(std::string("script pack ends inside ") + what + " at byte " +
                    std::to_string(data.position()));
}

}  // namespace

LuaScriptPack::Result LuaScriptPack::Read(const ByteArray& file, const ScriptSink& sink,
                                          size_t inflateCap) {
    ByteArray content = Zlib::uncompress(file, inflateCap);
    return ReadContent(content, sink);
}

LuaScriptPack::Result LuaScriptPack::ReadContent(const ByteArray& input, const ScriptSink& sink) {
    // Reading moves the position, so it works on a private copy and leaves the caller's array
    // untouched.
    ByteArray data(input.bytes());
    data.setPosition(0);
    if (data.length() < 4 || data.view().substr(0, 4) != "LUAP")
        throw Error("bad lua pack header");
    data.setPosition(4);
    Result result;
    // One to three bytes left after a chunk are too few for an id and end the loop without an
    // error.
    while (data.bytesAvailable() >= 4) {
        std::string id(data.view().substr(data.position(), 4));
        data.setPosition(data.position() + 4);
        if (id == "GRPH") {
            Need(data, 4, "a preload list length");
            int32_t length = data.readInt(Endian::LittleEndian);
            // This comes before the casts below: a negative length turned into size_t would become
            // a huge count.
            if (length < 0)
                throw Error("script pack preload list has a negative length at byte " +
                            std::to_string(data.position() - 4));
            Need(data, static_cast<size_t>(length), "a preload list");
            std::string_view text =
                data.view().substr(data.position(), static_cast<size_t>(length));
            data.setPosition(data.position() + static_cast<size_t>(length));
            Value list = JsonParser::parse(text);
            // The last list wins: a later array replaces an earlier one, and JSON that is no array
            // clears it.
            if (list.isArray())
                result.preload = *list.asArray();
            else
                result.preload.reset();
        } else if (id == "DATA") {
            // This chunk has no length of its own and takes all that remains, so a preload list
            // has to come before it. A record with the path "a.lua" and 3 chunk bytes takes 2 + 5
            // + 4 + 3 = 14 bytes.
            while (data.bytesAvailable() > 0) {
                Need(data, 2, "a script path length");
                uint16_t pathLength = data.readUnsignedShort(Endian::LittleEndian);
                Need(data, pathLength, "a script path");
                Script script;
                script.path.assign(data.view().substr(data.position(), pathLength));
                data.setPosition(data.position() + pathLength);
                Need(data, 4, "a script size");
                int32_t size = data.readInt(Endian::LittleEndian);
                // A size that is not positive leaves the chunk empty, and the script still reaches
                // the sink.
                if (size > 0) {
                    Need(data, static_cast<size_t>(size), "a script");
                    const uint8_t* start = data.data() + data.position();
                    script.chunk.assign(start, start + size);
                    data.setPosition(data.position() + static_cast<size_t>(size));
                }
                sink(script);
            }
        } else {
            result.unknownChunk = id;
            break;
        }
    }
    return result;
}

}  // namespace kestrel

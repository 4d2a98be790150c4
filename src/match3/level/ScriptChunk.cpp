/*
 * Fills pooled chunks with script bytes, either replacing the content with a checked range of a
 * byte array or appending text whose line ends were normalised first. Make and dispose both clear
 * the content, so a reused chunk starts empty.
 */
#include "match3/level/ScriptChunk.h"

#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

ScriptChunk* ScriptChunk::Make(int32_t type, std::optional<std::string> name) {
    ScriptChunk* chunk = kestrel::FreeList<ScriptChunk>::Immortal().Take();
    chunk->type = type;
    chunk->name = std::move(name);
    chunk->content.clear();
    return chunk;
}

void ScriptChunk::dispose() {
    // Idle records hold no heap storage (sanitizer builds poison them, hiding what they
    // hold from the leak checker). Resetting the name frees its buffer.
    name.reset();
    content = kestrel::ByteArray();
    kestrel::FreeList<ScriptChunk>::Immortal().Give(this);
}

std::optional<std::string> ScriptChunk::NormalizeSource(std::optional<std::string_view> text) {
    if (!text || text->empty())
        return std::nullopt;
    const std::string_view in = *text;
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\n') {
            // The pair is consumed together, so LF CR LF gives two line feeds: one for LF CR, one
            // for the last LF.
            if (i + 1 < in.size() && in[i + 1] == '\r')
                ++i;
            out.push_back('\n');
        } else if (c == '\r') {
            if (i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
            out.push_back('\n');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void ScriptChunk::copyData(const kestrel::ByteArray& source, size_t offset, size_t length) {
    const size_t size = source.length();
    // Testing the offset first keeps size - offset from wrapping, and offset + length is not used
    // for the test because it could overflow. With 10 bytes, offset 8 and length 3 fail since 3 >
    // 2, while offset 10 and length 0 pass and copy nothing.
    if (offset > size || (length != 0 && length > size - offset)) {
        throw kestrel::RangeError("script chunk '" + name.value_or("null") + "': bytes " +
                                  std::to_string(offset) + " to " +
                                  std::to_string(offset + length) + " lie outside a source of " +
                                  std::to_string(size) + " bytes");
    }
    const size_t count = length == 0 ? size - offset : length;
    content.clear();
    content.writeBytes(source.data() + offset, count);
}

void ScriptChunk::copySource(std::string_view text) {
    const auto normalized = NormalizeSource(text);
    if (!normalized)
        return;
    // Moves to the end so that the write appends wherever the position was left.
    content.setPosition(content.length());
    content.writeUTFBytes(*normalized);
}

}  // namespace match3

#pragma once
// One compiled piece of a level's script: where it comes from, the chunk name the engine
// loads it under, and its Lua source as UTF-8 bytes. Pooled: Make takes a chunk from the
// class's free list, dispose puts it back, after which the former holder must not use it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utils/ByteArray.h"

namespace match3 {

class ScriptChunk {
public:
    // A script of the level's own folder.
    static constexpr int32_t TYPE_LOCAL = 1;
    // A shared script.
    static constexpr int32_t TYPE_GLOBAL = 2;

    // A chunk with an empty content.
    static ScriptChunk* Make(int32_t type, std::optional<std::string> name);
    void dispose();

    // None for none or an empty text; otherwise every LF CR, CR LF and lone CR becomes one
    // LF (matched left to right, LF CR tried first).
    static std::optional<std::string> NormalizeSource(std::optional<std::string_view> text);

    // Replaces the content with `length` bytes of the source from `offset` (0: up to the
    // end). Raises kestrel::RangeError, leaving the content as it was, when the range lies
    // outside the source.
    void copyData(const kestrel::ByteArray& source, size_t offset = 0, size_t length = 0);
    // Appends the normalised text's UTF-8 bytes.
    void copySource(std::string_view text);

    int32_t type = TYPE_LOCAL;
    // None when the file gave no name.
    std::optional<std::string> name;
    kestrel::ByteArray content;
};

}  // namespace match3

// The level chunk reader on arbitrary bytes. Construction and every lookup either finish or
// raise a clean error; a probe always ends; an entry found names the asked id, its bytes lie
// inside the chunk and can be copied out, and a second lookup gives the same entry.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "match3/level/collection/LevelChunk.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<match3::LevelChunk> chunk;
    if (!fuzz::readsCleanly([&] { chunk = match3::LevelChunk::Make(fuzz::bytesOf(data, size)); }))
        return 0;
    const std::string tail(fuzz::textOf(data, size).substr(size > 4 ? size - 4 : 0));
    for (const std::string id : {"", "1", "2", "10", "a1", "b1", "x", "level", tail.c_str()}) {
        std::shared_ptr<const match3::ParsedLevel> level;
        if (!fuzz::readsCleanly([&] { level = chunk->getLevel(id); }))
            continue;
        if (chunk->getLevel(id) != level)
            fuzz::fault("a second lookup gives another entry", id);
        if (!level)
            continue;
        if (level->levelID != id)
            fuzz::fault("an entry of another id was found", id);
        if (level->dataOffset < 0 || level->dataLength < 0 ||
            static_cast<size_t>(level->dataOffset) + static_cast<size_t>(level->dataLength) > size)
            fuzz::fault("an entry's bytes lie outside the chunk", id);
        fuzz::mustSucceed("copying an entry's bytes", [&] {
            if (chunk->getLevelData(level.get()).length() != static_cast<size_t>(level->dataLength))
                fuzz::fault("copied bytes differ in length", id);
        });
    }
    return 0;
}

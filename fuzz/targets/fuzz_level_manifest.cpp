// The level collection manifest reader on arbitrary bytes. Construction and every lookup
// either finish or raise a clean error; a descent always ends (child links that come back to
// a node are refused), and a chunk id, when found, is found again by a second lookup.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "match3/level/collection/LevelCollectionManifest.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<match3::LevelCollectionManifest> manifest;
    if (!fuzz::readsCleanly([&] {
            manifest = std::make_unique<match3::LevelCollectionManifest>(fuzz::bytesOf(data, size));
        }))
        return 0;
    const std::string tail(fuzz::textOf(data, size).substr(size > 6 ? size - 6 : 0));
    for (const std::string id :
         {"", "0", "1", "5", "9", "10", "99", "a", "m", "zzzz", tail.c_str()}) {
        std::optional<std::string> first, second;
        if (!fuzz::readsCleanly([&] { first = manifest->resolveChunkID(id); }))
            continue;
        fuzz::mustSucceed("a second lookup", [&] { second = manifest->resolveChunkID(id); });
        if (first != second)
            fuzz::fault("two lookups of one id disagree", id);
    }
    return 0;
}

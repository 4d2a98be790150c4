/*
 * Finds the chunk for a level id by walking a search tree directly in the manifest's bytes. The
 * constructor checks only the header and keeps the root offset; nodes are read as resolveChunkID
 * reaches them, so a damaged node shows up only in a lookup that passes it.
 */
#include "match3/level/collection/LevelCollectionManifest.h"

#include <set>

#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/level/collection/CollectionFormat.h"

namespace match3 {

using kestrel::Record;

LevelCollectionManifest::LevelCollectionManifest(kestrel::ByteArray bytes)
    : bytes_(std::move(bytes)) {
    if (bytes_.length() < 12 || bytes_.view().substr(0, 4) != Magic ||
        CollectionFormat::IntAt(bytes_, 4) != Version)
        throw kestrel::KestrelError("invalid_level_manifest", "Invalid level manifest file.");
    firstNodeOffset_ = CollectionFormat::IntAt(bytes_, 8);
}

std::optional<std::string> LevelCollectionManifest::resolveChunkID(std::string_view levelID) const {
    // Holds the nodes of this one descent; without it, links that form a ring would keep the loop
    // running forever.
    std::set<int32_t> passed;
    int32_t offset = firstNodeOffset_;
    while (offset >= 0) {
        if (!passed.insert(offset).second)
            throw kestrel::KestrelError(
                "level_manifest_cycle",
                "Level manifest child links come back to the node at offset $(offset)",
                std::make_shared<Record>(Record{{"offset", offset}}));
        // left and right are offsets of nodes, low and high offsets of strings. For a node at 100
        // the four fields lie at 100, 104, 108 and 112, and the chunk id starts at 116.
        const int32_t left = CollectionFormat::IntAt(bytes_, offset);
        const int32_t low = CollectionFormat::IntAt(bytes_, int64_t{offset} + 4);
        const int32_t right = CollectionFormat::IntAt(bytes_, int64_t{offset} + 8);
        const int32_t high = CollectionFormat::IntAt(bytes_, int64_t{offset} + 12);
        // Both ends belong to the range, hence < 0 here and <= 0 below: an id equal to low or high
        // is a hit. A negative child offset ends the loop as not found.
        if (CollectionFormat::CompareStringLexLengthFirst(levelID, bytes_, low) < 0) {
            offset = left;
        } else if (CollectionFormat::CompareStringLexLengthFirst(levelID, bytes_, high) <= 0) {
            std::string chunk = CollectionFormat::StringAt(bytes_, int64_t{offset} + 16);
            kestrel::Log.info("LevelCollectionManifest", "Chunk for levelID $(level) is $(chunk).",
                              Record{{"level", levelID}, {"chunk", chunk}});
            return chunk;
        } else {
            offset = right;
        }
    }
    kestrel::Log.warning("LevelCollectionManifest", "Chunk for levelID $(level) not found.",
                         Record{{"level", levelID}});
    return std::nullopt;
}

}  // namespace match3

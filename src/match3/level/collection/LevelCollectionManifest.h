#pragma once
// The level collection manifest: a binary search tree of disjoint, inclusive level-id ranges,
// each naming the chunk that holds the levels of its range. The tree stays as raw bytes; a
// lookup is one descent.
//
//   0  "LMAN"   4  int32 version 1   8  int32 offset of the root node (negative: empty)
//   node: int32 left child, int32 offset of the lowest id, int32 right child, int32 offset
//         of the highest id, then the chunk id (children negative: none)
//
// A file with another magic or version, or shorter than its header, raises "Invalid level
// manifest file."; a descent that comes back to a node it passed raises
// "level_manifest_cycle", since the child links of a tree never do.

#include <optional>
#include <string>
#include <string_view>

#include "data/Value.h"
#include "utils/ByteArray.h"

namespace match3 {

class LevelCollectionManifest : public kestrel::Object {
public:
    static constexpr std::string_view Magic = "LMAN";
    static constexpr int32_t Version = 1;

    explicit LevelCollectionManifest(kestrel::ByteArray bytes);
    // The chunk of the range holding the id, or none.
    std::optional<std::string> resolveChunkID(std::string_view levelID) const;
    std::string className() const override { return "match3::LevelCollectionManifest"; }

private:
    kestrel::ByteArray bytes_;
    int32_t firstNodeOffset_ = -1;
};

}  // namespace match3

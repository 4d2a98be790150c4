#pragma once
// The tiles of one cell: a list through `next`, sorted by ascending layer, at most one tile
// per layer. The set owns its templates: put disposes the one it replaces, reset disposes
// all, remove hands the unlinked template back to the caller.

#include <cstdint>

namespace match3 {

class TileTemplate;

class TileTemplateSet {
public:
    TileTemplateSet() = default;
    TileTemplateSet(const TileTemplateSet&) = delete;
    TileTemplateSet& operator=(const TileTemplateSet&) = delete;
    ~TileTemplateSet() { reset(); }

    // Inserts a template that belongs to no set at its layer's place, replacing and
    // disposing the tile of the same layer; none is ignored.
    void put(TileTemplate* tile);
    // Unlinks the template if it is in the set and clears its next; does not dispose it.
    void remove(TileTemplate* tile);
    TileTemplate* find(int32_t layer) const;
    bool hasAny() const { return top != nullptr; }
    void reset();

    TileTemplate* top = nullptr;
};

}  // namespace match3

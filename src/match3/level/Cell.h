#pragma once
// The template of one grid position, in the main field or in a wave: its type, at most one
// chip and one subchip, the tiles and covers by layer, the direction through it, the tag
// marks, the wave mutator and a shared colour weight. The cell owns the chip, subchip,
// tiles, covers and marks, and holds one reference on its colour weight. Pooled: Create
// takes a cell from the class's free list, dispose empties it and puts it back, after which
// the former holder must not use it.

#include <cstdint>

#include "match3/level/CellMarkIndex.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "match3/level/tile/TileTemplateSet.h"

namespace match3 {

class CellColorWeight;
class CellMutator;
class CellTag;
class CellTagging;
class CellType;
class ChipTemplate;
class Side;
class SubchipTemplate;

class Cell {
public:
    Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    ~Cell() { reset(); }

    // An empty cell.
    static Cell* Create();
    void dispose();
    // Disposes the chip, subchip, tiles, covers and marks, drops the colour weight and
    // forgets the type, direction and mutator.
    void reset();

    ChipTemplate* chip() const { return chip_; }
    // Takes ownership; the chip held before is disposed unless it is the one given.
    void setChip(ChipTemplate* chip);
    SubchipTemplate* subchip() const { return subchip_; }
    // Takes ownership; the subchip held before is disposed unless it is the one given.
    void setSubchip(SubchipTemplate* subchip);

    CellColorWeight* colorWeight() const { return colorWeight_; }
    // The new record gains a reference and the old one gives one back; assigning the record
    // already held changes nothing.
    void setColorWeight(CellColorWeight* weight);

    // The marks in the order their tags were first marked. A cell with many marks (files may
    // carry any number) finds them through an index, so marking stays constant-time.
    CellTagging* firstTag() const { return firstTag_; }
    CellTagging* getTag(const CellTag& tag) const;
    // Marks the cell as carrying the tag (appending a mark when there is none for it).
    void setTag(CellTag& tag);
    // Marks the cell as explicitly not carrying the tag.
    void unsetTag(CellTag& tag);
    // Removes and disposes the tag's mark, if any.
    void clearTag(const CellTag& tag);

    // Whether a wave cell changes anything: a type, chip, subchip, tile, cover, direction,
    // mark, mutator or colour weight.
    bool shouldSaveWaveCell() const;

    // None means not set.
    const CellType* type = nullptr;
    // The direction through the cell; none means bottom.
    const Side* direction = nullptr;
    const CellMutator* mutator = nullptr;
    TileTemplateSet tiles;
    CoverTemplateSet covers;

private:
    // Up to this many marks the chain is walked; beyond it the index is kept.
    static constexpr uint32_t IndexedFrom = 8;

    void mark(CellTag& tag, bool bit);

    ChipTemplate* chip_ = nullptr;
    SubchipTemplate* subchip_ = nullptr;
    CellColorWeight* colorWeight_ = nullptr;
    CellTagging* firstTag_ = nullptr;
    CellTagging* lastTag_ = nullptr;
    uint32_t tagCount_ = 0;
    // Mark by tag once the chain is longer than IndexedFrom; empty before.
    CellMarkIndex tagIndex_;
};

}  // namespace match3

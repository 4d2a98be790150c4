#pragma once
// Colour weights for the chips made in a cell, one per colour in colour index order. One
// record may be shared by many cells: it is reference-counted, every holding cell keeps one
// reference, and the record returns to its free list when the last one is given back. A
// record that no cell ever held is released by its maker (addRef, then removeRef).

#include <array>
#include <cstdint>

#include "match3/level/Color.h"
#include "utils/RefCount.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class CellColorWeight : public kestrel::RefCount {
public:
    // All weights 0, no references.
    static CellColorWeight* Make();
    // A new record from the list "w" of the current record: per element "id" (-1 or absent:
    // the exact colour at the element's position) and "value". Raises LevelDataError
    // "invalid_color_index" for an id that names no colour or a position past the exact
    // colours.
    static CellColorWeight* Read(kestrel::IRead& read);

    // The bound of one weight, as for generator weights: eight of them sum far inside 32 bits.
    static constexpr int32_t MaxWeight = 1000000;
    // Raises LevelDataError "invalid_color_weight" naming the entry and the colour when a
    // weight is below 0 or above MaxWeight.
    void check(int32_t entry) const;

    // This record when exactly one holder has it, otherwise a clone.
    CellColorWeight* makeEditableCopy();
    // A new record with the same weights and no references.
    CellColorWeight* clone() const;
    // The list "w" of {"id", "value"} for all eight colours, zeros included.
    void store(kestrel::IStore& store) const;

    std::array<int32_t, Color::Count> weights{};

protected:
    void dispose() override;
};

}  // namespace match3

#pragma once
// A chip generator of the level model: chips enter the cell (row, column) through `side`,
// with colours drawn by the inherited weights (the level's defaults while useDefaults).
// Pooled: Make takes a generator from the class's free list, dispose puts it back, after
// which the former holder must not use it.

#include <cstdint>
#include <optional>
#include <string>

#include "match3/level/generator/GeneratorWeights.h"

namespace match3 {

class Side;

class Generator : public GeneratorWeights {
public:
    // sequence none, new_sequence true, the flags false, no valve, default weights.
    static Generator* Make(int32_t row, int32_t column, const Side& side);
    void dispose();

    // The generator's own keys, in this order: "seq", "edgeonly", "liquidonly", "new_seq",
    // "valve", "valve_finite", "weight", each only when it differs from what a read of an
    // absent key gives. Row, column and side are the writer's.
    void store(kestrel::IStore& store) const;
    void read(kestrel::IRead& read);

    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    const Side& side() const { return *side_; }

    // A program in the engine's generator sequence language.
    std::optional<std::string> sequence;
    // Whether `sequence` is in the current language (false: the older form).
    bool new_sequence = true;
    bool edgeOnly = false;
    bool liquidOnly = false;
    // Tag names separated by blanks.
    std::optional<std::string> valve;
    bool valve_finite = false;

private:
    int32_t row_ = 0;
    int32_t column_ = 0;
    const Side* side_ = nullptr;
};

}  // namespace match3

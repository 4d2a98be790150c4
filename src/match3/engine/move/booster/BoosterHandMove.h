/*
 * Holds a booster move between two cells, with its own reading and writing since the one-cell base
 * has no second cell.
 */
#pragma once

#include <cstdint>

#include "match3/engine/move/booster/BoosterMove.h"
#include "match3/engine/move/booster/BoosterMoveID.h"

namespace match3 {

// The hand booster: a swap of any two cells.
class BoosterHandMove final : public BoosterMove {
public:
    int32_t fromRow = 0, fromColumn = 0, toRow = 0, toColumn = 0;

    static BoosterHandMove* Make(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                 int32_t toColumn) {
        // On the heap, not from a free list, because the inherited dispose() deletes it.
        auto* m = new BoosterHandMove();
        m->fromRow = fromRow;
        m->fromColumn = fromColumn;
        m->toRow = toRow;
        m->toColumn = toColumn;
        return m;
    }
    static EngineMovePtr Parse(kestrel::IRead& read) {
        // C++ leaves the order of these four reads open, so they must not depend on sequence.
        return EngineMovePtr(Make(read.readInt("r1", 0), read.readInt("c1", 0),
                                  read.readInt("r2", 0), read.readInt("c2", 0)));
    }
    EngineMovePtr clone() const override {
        return EngineMovePtr(Make(fromRow, fromColumn, toRow, toColumn));
    }
    std::string_view getTypeID() const override { return BoosterMoveID::Hand; }

protected:
    // The keys must match those in Parse: a move from (1, 2) to (4, 5) stores r1=1, c1=2, r2=4,
    // c2=5.
    void writeData(kestrel::IStore& store) const override {
        store.storeInt("r1", fromRow);
        store.storeInt("c1", fromColumn);
        store.storeInt("r2", toRow);
        store.storeInt("c2", toColumn);
    }
};

}  // namespace match3

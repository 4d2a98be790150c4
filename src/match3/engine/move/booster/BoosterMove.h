#pragma once
// The base of the seven booster moves, so that processors can recognise any booster.
// Booster moves are not pooled: dispose() deletes the move.
// The kinds themselves are built from two shapes: a move on one cell ("r", "c") and a move
// between two cells ("r1", "c1", "r2", "c2"); the shuffle booster carries nothing.

#include <cstdint>
#include <string_view>

#include "match3/engine/move/EngineMove.h"

namespace match3 {

class BoosterMove : public EngineMove {
public:
    void dispose() override { delete this; }
};

// A booster on one cell. Kind is the concrete class, which names its TypeID.
template <class Kind>
class BoosterCellMove : public BoosterMove {
public:
    int32_t row = 0, column = 0;

    static Kind* Make(int32_t row, int32_t column) {
        Kind* m = new Kind();
        m->row = row;
        m->column = column;
        return m;
    }
    static EngineMovePtr Parse(kestrel::IRead& read) {
        return EngineMovePtr(Make(read.readInt("r", 0), read.readInt("c", 0)));
    }
    EngineMovePtr clone() const override { return EngineMovePtr(Make(row, column)); }
    std::string_view getTypeID() const override { return Kind::TypeID; }

protected:
    void writeData(kestrel::IStore& store) const override {
        store.storeInt("r", row);
        store.storeInt("c", column);
    }
};

}  // namespace match3

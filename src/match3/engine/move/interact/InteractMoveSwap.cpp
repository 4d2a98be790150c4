/*
 * Creates, copies and stores swap moves, with Make as the common way in for parsing and cloning.
 */
#include "match3/engine/move/interact/InteractMoveSwap.h"

#include "match3/engine/move/interact/InteractMoveID.h"

namespace match3 {

InteractMoveSwap* InteractMoveSwap::Make(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                         int32_t toColumn) {
    // A reused object still holds its last swap, so each field has to be set here, including one
    // added later.
    InteractMoveSwap* m = kestrel::FreeList<InteractMoveSwap>::Shared().Take();
    m->fromRow = fromRow;
    m->fromColumn = fromColumn;
    m->toRow = toRow;
    m->toColumn = toColumn;
    return m;
}

EngineMovePtr InteractMoveSwap::Parse(kestrel::IRead& read) {
    return EngineMovePtr(Make(read.readInt("r1", 0), read.readInt("c1", 0), read.readInt("r2", 0),
                              read.readInt("c2", 0)));
}

void InteractMoveSwap::dispose() {
    kestrel::FreeList<InteractMoveSwap>::Shared().Give(this);
}

EngineMovePtr InteractMoveSwap::clone() const {
    // The copy is a separate pooled object, so it stays good after the original is disposed.
    return EngineMovePtr(Make(fromRow, fromColumn, toRow, toColumn));
}

std::string_view InteractMoveSwap::getTypeID() const {
    return InteractMoveID::Swap;
}

// Parse reads these same keys; a swap of (3, 4) with (3, 5) stores 3, 4, 3, 5.
void InteractMoveSwap::writeData(kestrel::IStore& store) const {
    store.storeInt("r1", fromRow);
    store.storeInt("c1", fromColumn);
    store.storeInt("r2", toRow);
    store.storeInt("c2", toColumn);
}

}  // namespace match3

/*
 * Creates, copies and stores tap moves, taking each object from the free list and giving it back
 * on dispose.
 */
#include "match3/engine/move/interact/InteractMoveUse.h"

#include "match3/engine/move/interact/InteractMoveID.h"

namespace match3 {

InteractMoveUse* InteractMoveUse::Make(int32_t fromRow, int32_t fromColumn) {
    InteractMoveUse* m = kestrel::FreeList<InteractMoveUse>::Shared().Take();
    // Both fields are overwritten because a reused object still holds its last tap.
    m->fromRow = fromRow;
    m->fromColumn = fromColumn;
    return m;
}

EngineMovePtr InteractMoveUse::Parse(kestrel::IRead& read) {
    return EngineMovePtr(Make(read.readInt("r1", 0), read.readInt("c1", 0)));
}

void InteractMoveUse::dispose() {
    kestrel::FreeList<InteractMoveUse>::Shared().Give(this);
}

EngineMovePtr InteractMoveUse::clone() const {
    return EngineMovePtr(Make(fromRow, fromColumn));
}

std::string_view InteractMoveUse::getTypeID() const {
    return InteractMoveID::Use;
}

void InteractMoveUse::writeData(kestrel::IStore& store) const {
    // Uses r1 and c1 as a swap does, not the r and c of one-cell boosters; Parse relies on these
    // names.
    store.storeInt("r1", fromRow);
    store.storeInt("c1", fromColumn);
}

}  // namespace match3

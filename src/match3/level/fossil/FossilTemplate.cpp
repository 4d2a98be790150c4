/*
 * Creates, saves and recycles placed fossils and tells which cells they cover. Read resolves the
 * ids and passes the result to Make, which fills a pooled record. The bounds add the anchor cell
 * to the offsets that FossilType gives for the rotation, so they need a record that has not been
 * disposed.
 */
#include "match3/level/fossil/FossilTemplate.h"

#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilType.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

FossilTemplate* FossilTemplate::Make(const FossilType& type, int32_t row, int32_t column,
                                     const FossilRotation& rotation) {
    // A pooled record may carry values from an earlier use, so each of its four data fields is set
    // here. A new field needs the same treatment.
    FossilTemplate* f = kestrel::FreeList<FossilTemplate>::Shared().Take();
    f->type = &type;
    f->cellRow = row;
    f->cellColumn = column;
    f->rotation = &rotation;
    return f;
}

FossilTemplate* FossilTemplate::Read(kestrel::IRead& read) {
    // Both lookups throw on a bad id, and they run before Make, so a failed read takes no record
    // from the pool.
    const FossilType& type = FossilType::Find(read.readString("type", std::nullopt));
    const FossilRotation& rotation =
        FossilRotation::Find(read.readString("rotation", std::nullopt));
    const int32_t row = read.readInt("row", 0);
    const int32_t column = read.readInt("column", 0);
    return Make(type, row, column, rotation);
}

void FossilTemplate::dispose() {
    type = nullptr;
    rotation = nullptr;
    kestrel::FreeList<FossilTemplate>::Shared().Give(this);
}

void FossilTemplate::store(kestrel::IStore& store) const {
    store.storeStringID("type", type->id);
    store.storeStringID("rotation", rotation->id);
    store.storeInt("row", cellRow);
    store.storeInt("column", cellColumn);
}

// The minimum offsets are zero or negative. A 4x2 fossil anchored at row 5, column 5 and turned
// left covers rows 4 to 5 and columns 5 to 8.
int32_t FossilTemplate::minRow() const {
    return cellRow + type->getMinRow(rotation);
}
int32_t FossilTemplate::minColumn() const {
    return cellColumn + type->getMinColumn(rotation);
}
int32_t FossilTemplate::maxRow() const {
    return cellRow + type->getMaxRow(rotation);
}
int32_t FossilTemplate::maxColumn() const {
    return cellColumn + type->getMaxColumn(rotation);
}

bool FossilTemplate::containsCell(int32_t row, int32_t column) const {
    return row >= minRow() && row <= maxRow() && column >= minColumn() && column <= maxColumn();
}

// Takes offsets from the anchor instead of field cells, so the offset 0, 0 is the anchor itself
// and cellRow and cellColumn play no part.
bool FossilTemplate::containsLocalCell(int32_t rowOffset, int32_t columnOffset) const {
    return rowOffset >= type->getMinRow(rotation) && rowOffset <= type->getMaxRow(rotation) &&
           columnOffset >= type->getMinColumn(rotation) &&
           columnOffset <= type->getMaxColumn(rotation);
}

}  // namespace match3

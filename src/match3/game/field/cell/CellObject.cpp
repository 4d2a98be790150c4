#include "match3/game/field/cell/CellObject.h"

#include <type_traits>

#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

// The frame pass runs the base's steps of an anchor directly (keepsBaseFrameSteps): an
// override of any of them would be skipped.
static_assert(std::is_same_v<decltype(&CellObject::update), void (FieldObject::*)(double)> &&
              std::is_same_v<decltype(&CellObject::alive), bool (FieldObject::*)() const> &&
              std::is_same_v<decltype(&CellObject::prerender), void (FieldObject::*)()>);

namespace {

kestrel::FreeList<CellObject>& Pool() {
    return kestrel::FreeList<CellObject>::Shared();
}

}  // namespace

CellObject* CellObject::Make(int32_t row, int32_t column, const CellType& type) {
    CellObject* anchor = Pool().Take();
    anchor->initializeFieldObject();
    anchor->row = row;
    anchor->column = column;
    anchor->type = &type;
    anchor->arrowSprite = nullptr;
    return anchor;
}

void CellObject::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    placeAtCellPosition(row, column);
}

void CellObject::dispose() {
    if (!kestrel::FreeList<CellObject>::isLive(this))
        throw kestrel::Error("double free");
    FieldObject::dispose();
    arrowSprite = nullptr;
    type = nullptr;
    Pool().Give(this);
}

}  // namespace match3

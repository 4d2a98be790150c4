/*
 * Takes borders from a pool and gives them back, disposing a plate when it is replaced or its
 * border is returned.
 */
#include "match3/level/CellBorder.h"

#include "match3/level/plate/PlateTemplate.h"
#include "utils/FreeList.h"

namespace match3 {

CellBorder* CellBorder::Make(bool vertical) {
    CellBorder* border = kestrel::FreeList<CellBorder>::Immortal().Take();
    // A recycled border still carries its former gravity, so Make has to set it each time.
    border->gravity = vertical ? GRAVITY_DOWN : GRAVITY_NONE;
    border->plate_ = nullptr;
    return border;
}

void CellBorder::dispose() {
    removePlate();
    kestrel::FreeList<CellBorder>::Immortal().Give(this);
}

void CellBorder::setPlate(PlateTemplate* plate) {
    if (plate == plate_)
        return;
    PlateTemplate* old = plate_;
    plate_ = plate;
    if (old)
        old->dispose();
}

}  // namespace match3

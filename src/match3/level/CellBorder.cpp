#include "match3/level/CellBorder.h"

#include "match3/level/plate/PlateTemplate.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CellBorder>& pool() {
    static auto* borders = new kestrel::FreeList<CellBorder>();
    return *borders;
}

}  // namespace

CellBorder* CellBorder::Make(bool vertical) {
    CellBorder* border = pool().Take();
    border->gravity = vertical ? GRAVITY_DOWN : GRAVITY_NONE;
    border->plate_ = nullptr;
    return border;
}

void CellBorder::dispose() {
    removePlate();
    pool().Give(this);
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

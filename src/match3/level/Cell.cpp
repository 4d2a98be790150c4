#include "match3/level/Cell.h"

#include "match3/level/CellColorWeight.h"
#include "match3/level/CellTagging.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "utils/FreeList.h"

namespace match3 {

Cell* Cell::Create() {
    return kestrel::FreeList<Cell>::Immortal().Take();
}

void Cell::dispose() {
    reset();
    kestrel::FreeList<Cell>::Immortal().Give(this);
}

void Cell::reset() {
    setChip(nullptr);
    setSubchip(nullptr);
    tiles.reset();
    covers.reset();
    CellTagging* mark = firstTag_;
    firstTag_ = nullptr;
    while (mark) {
        CellTagging* next = mark->next;
        mark->dispose();
        mark = next;
    }
    setColorWeight(nullptr);
    type = nullptr;
    direction = nullptr;
    mutator = nullptr;
}

void Cell::setChip(ChipTemplate* chip) {
    if (chip == chip_)
        return;
    ChipTemplate* old = chip_;
    chip_ = chip;
    if (old)
        old->dispose();
}

void Cell::setSubchip(SubchipTemplate* subchip) {
    if (subchip == subchip_)
        return;
    SubchipTemplate* old = subchip_;
    subchip_ = subchip;
    if (old)
        old->dispose();
}

void Cell::setColorWeight(CellColorWeight* weight) {
    if (weight == colorWeight_)
        return;
    CellColorWeight* old = colorWeight_;
    if (weight)
        weight->addRef();
    colorWeight_ = weight;
    if (old)
        old->removeRef();
}

CellTagging* Cell::getTag(const CellTag& tag) const {
    for (CellTagging* mark = firstTag_; mark; mark = mark->next) {
        if (mark->tag == &tag)
            return mark;
    }
    return nullptr;
}

void Cell::setTag(CellTag& tag) {
    mark(tag, true);
}

void Cell::unsetTag(CellTag& tag) {
    mark(tag, false);
}

void Cell::mark(CellTag& tag, bool bit) {
    CellTagging* last = nullptr;
    for (CellTagging* m = firstTag_; m; m = m->next) {
        if (m->tag == &tag) {
            m->bit = bit;
            return;
        }
        last = m;
    }
    CellTagging* added = CellTagging::Make(tag, bit);
    if (last) {
        last->next = added;
    } else {
        firstTag_ = added;
    }
}

void Cell::clearTag(const CellTag& tag) {
    CellTagging* previous = nullptr;
    for (CellTagging* m = firstTag_; m; m = m->next) {
        if (m->tag != &tag) {
            previous = m;
            continue;
        }
        if (previous) {
            previous->next = m->next;
        } else {
            firstTag_ = m->next;
        }
        m->dispose();
        return;
    }
}

bool Cell::shouldSaveWaveCell() const {
    return type || chip_ || tiles.hasAny() || covers.hasAny() || direction || firstTag_ ||
           mutator || colorWeight_ || subchip_;
}

}  // namespace match3

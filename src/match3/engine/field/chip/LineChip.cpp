#include "match3/engine/field/chip/LineChip.h"

#include "match3/engine/field/chip/ChipKind.h"
#include "match3/level/Direction.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

LineChip* LineChip::Make(Field& field, const Direction& direction) {
    LineChip* chip = kestrel::FreeList<LineChip>::Shared().Take();
    chip->initialize(field);
    chip->direction_ = &direction;
    return chip;
}

LineChip* LineChip::Read(Field& field, kestrel::IRead& read) {
    return Make(field, read.readBoolean("dir", true) ? Direction::Horizontal : Direction::Vertical);
}

void LineChip::initialize(Field& field) {
    ColorChip::initialize(field);
    direction_ = nullptr;
}

void LineChip::dispose() {
    releaseChip();
    kestrel::FreeList<LineChip>::Shared().Give(this);
}

const ChipKind* LineChip::getKind() const {
    return &ChipKind::Line;
}

void LineChip::save(kestrel::IStore& store) const {
    ColorChip::save(store);
    store.storeBoolean("dir", direction_ == &Direction::Horizontal);
}

}  // namespace match3

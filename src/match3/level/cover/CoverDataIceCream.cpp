/*
 * Builds, reads, edits and stores the four balls of an ice cream. Read, store, setBall and getBall
 * agree on one slot order, and a null slot means no ball throughout. Records come from a shared
 * free list and go back to it emptied.
 */
#include "match3/level/cover/CoverDataIceCream.h"

#include <limits>
#include <string>

#include "match3/level/Color.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

std::string key(size_t slot) {
    return "color" + std::to_string(slot + 1);
}

bool inside(int32_t row, int32_t column) {
    return row >= 0 && row <= 1 && column >= 0 && column <= 1;
}
}  // namespace

CoverDataIceCream* CoverDataIceCream::Make() {
    return Make({&Color::Colorless, &Color::Colorless, &Color::Colorless, &Color::Colorless});
}

CoverDataIceCream* CoverDataIceCream::Make(const Colors& colors) {
    CoverDataIceCream* d = kestrel::FreeList<CoverDataIceCream>::Shared().Take();
    d->colors_ = colors;
    return d;
}

CoverDataIceCream* CoverDataIceCream::Read(kestrel::IRead& read) {
    Colors colors{};
    for (size_t k = 0; k < colors.size(); ++k) {
        // An absent key gives the lowest int32_t, which falls under the negative case, so a record
        // read without keys has no balls, unlike the one from Make().
        const int32_t value = read.readInt(key(k), std::numeric_limits<int32_t>::min());
        colors[k] = value >= 0 ? Color::ByID(value) : nullptr;
    }
    return Make(colors);
}

void CoverDataIceCream::dispose() {
    colors_.fill(nullptr);
    kestrel::FreeList<CoverDataIceCream>::Shared().Give(this);
}

std::string_view CoverDataIceCream::getID() const {
    return "icecream";
}

void CoverDataIceCream::store(kestrel::IStore& store) const {
    for (size_t k = 0; k < colors_.size(); ++k)
        if (colors_[k])
            store.storeInt(key(k), colors_[k]->id);
}

bool CoverDataIceCream::setBall(int32_t row, int32_t column, const Color* color) {
    if (!inside(row, column))
        return false;
    // A reference, so the assignment below changes the array. Row 1, column 0 is slot 2, stored as
    // color3. A null color takes the ball away.
    const Color*& slot = colors_[static_cast<size_t>(column + row * 2)];
    if (slot == color)
        return false;
    slot = color;
    return true;
}

const Color* CoverDataIceCream::getBall(int32_t row, int32_t column) const {
    return inside(row, column) ? colors_[static_cast<size_t>(column + row * 2)] : nullptr;
}

}  // namespace match3

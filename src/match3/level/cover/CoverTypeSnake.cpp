/*
 * Makes and shares the snake piece kinds. Get checks the type and stripes, packs all five
 * properties into a slot number and creates the kind on the first request for that slot. The
 * constructor works out the open sides once, from type, direction and mirror; flip has no effect
 * on them.
 */
#include "match3/level/cover/CoverTypeSnake.h"

#include <array>
#include <string>

#include "match3/level/Direction.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeSnake::CoverTypeSnake(int32_t type, bool mirror, bool flip, const Direction& direction,
                               int32_t stripes)
    : CoverType(ID_SNAKE),
      type_(type),
      mirror_(mirror),
      flip_(flip),
      direction_(&direction),
      stripes_(stripes) {
    const bool horizontal = &direction == &Direction::Horizontal;
    // Mirroring reverses the forward side: a horizontal piece faces right, or left when mirrored,
    // so a mirrored horizontal tail has Left as its only open side.
    const Side& forward =
        horizontal ? (mirror ? Side::Left : Side::Right) : (mirror ? Side::Top : Side::Bottom);
    const Side& backward = Side::Opposite(forward);
    if (type != TYPE_HEAD)
        openSides_.push_back(&forward);
    if (type != TYPE_TAIL)
        openSides_.push_back(&backward);
}

int32_t CoverTypeSnake::Slot(int32_t type, bool mirror, bool flip, const Direction& direction,
                             int32_t stripes) {
    // Type takes bits 0 and 1, the three two-way properties one bit each, and stripes the bits
    // from 5 up. A mirrored, unflipped horizontal body with 2 stripes gives 1 + 4 + 16 + 64 = 85.
    return type | (mirror ? 1 : 0) << 2 | (flip ? 1 : 0) << 3 |
           (&direction == &Direction::Horizontal ? 1 : 0) << 4 | stripes << 5;
}

const CoverTypeSnake& CoverTypeSnake::Get(int32_t type, bool mirror, bool flip,
                                          const Direction& direction, int32_t stripes) {
    // Both range checks must precede Slot, as a type of 4 would set the mirror bit. With valid
    // values the highest slot is 94, inside the table.
    if (type < TYPE_TAIL || type > TYPE_HEAD)
        throw LevelDataError("invalid_snake_type", "invalid snake type " + std::to_string(type));
    if (stripes < STRIPES_0 || stripes > STRIPES_2)
        throw LevelDataError("invalid_snake_stripes",
                             "invalid snake stripes " + std::to_string(stripes));
    static auto* table = new std::array<const CoverTypeSnake*, 128>();
    const CoverTypeSnake*& slot =
        (*table)[static_cast<size_t>(Slot(type, mirror, flip, direction, stripes))];
    if (!slot)
        slot = new CoverTypeSnake(type, mirror, flip, direction, stripes);
    return *slot;
}

int32_t CoverTypeSnake::getLayer() const {
    return CoverLayer::Snake;
}

void CoverTypeSnake::storeData(kestrel::IStore& store) const {
    store.storeInt("type", type_);
    store.storeBoolean("mirror", mirror_);
    store.storeBoolean("flip", flip_);
    store.storeStringID("dir", direction_->id);
    store.storeInt("stripes", stripes_);
}

}  // namespace match3

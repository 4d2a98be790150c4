#include "match3/game/field/plate/FieldPlates.h"

#include <array>

#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/plate/PlateSolid.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/game/field/plate/PlateView.h"
#include "match3/game/field/plate/TripleBlockerObject.h"
#include "match3/game/field/plate/TripleBlockerView.h"
#include "match3/level/Side.h"

namespace match3 {

namespace {

enum class PlateKind { Blocker, Triple, Solid };

PlateKind KindOf(const Plate& plate) {
    if (dynamic_cast<const PlateBlocker*>(&plate) != nullptr)
        return PlateKind::Blocker;
    if (dynamic_cast<const TripleBlocker*>(&plate) != nullptr)
        return PlateKind::Triple;
    if (dynamic_cast<const PlateSolid*>(&plate) != nullptr)
        return PlateKind::Solid;
    throw kestrel::Error("unknown engine plate");
}

}  // namespace

PlateObject* FieldPlates::make(const EngineBorder& border, const Plate& plate) {
    const Side& side = border.side();
    switch (KindOf(plate)) {
        case PlateKind::Blocker:
            return PlateObject::Make(plateTiles, *PlateView::Make(plateTiles, side));
        case PlateKind::Triple: {
            const int32_t level = static_cast<const TripleBlocker&>(plate).level;
            return TripleBlockerObject::Make(
                triplePlateTiles, *TripleBlockerView::Make(triplePlateTiles, side, level));
        }
        case PlateKind::Solid:
            return PlateObject::Make(plateSolidTiles, *PlateView::Make(plateSolidTiles, side));
    }
    throw kestrel::Error("unknown engine plate");
}

PlateObject* FieldPlates::unmap(const Plate& plate) {
    auto found = objects_.find(&plate);
    if (found == objects_.end())
        return nullptr;
    PlateObject* object = found->second;
    objects_.erase(found);
    return object;
}

void FieldPlates::reset() {
    objects_.clear();
    borders.reset();
}

PlateObject* FieldPlates::objectOf(const Plate& plate) const {
    auto found = objects_.find(&plate);
    return found == objects_.end() ? nullptr : found->second;
}

}  // namespace match3

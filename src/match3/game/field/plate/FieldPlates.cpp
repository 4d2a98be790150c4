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

constexpr std::array<const Side*, 4> CellSides{&Side::Left, &Side::Top, &Side::Right,
                                               &Side::Bottom};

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

void FieldPlates::loadCell(int32_t row, int32_t column) {
    std::array<EngineBorder*, 4> plated{};
    if (Match3Engine* engine = field_.engine) {
        for (size_t i = 0; i < CellSides.size(); ++i) {
            EngineBorder* border = engine->field().getAnyBorder(row, column, *CellSides[i]);
            if (border != nullptr && border->plate() != nullptr) {
                KindOf(*border->plate());
                plated[i] = border;
            }
        }
    }
    for (size_t i = 0; i < CellSides.size(); ++i) {
        if (!borders.load(row, column, *CellSides[i]) || plated[i] == nullptr)
            continue;
        EngineBorder& border = *plated[i];
        const Plate& plate = *border.plate();
        if (objects_.count(&plate) != 0)
            continue;
        PlateObject* object = nullptr;
        const Side& side = border.side();
        switch (KindOf(plate)) {
            case PlateKind::Blocker:
                object = PlateObject::Make(plateTiles, *PlateView::Make(plateTiles, side));
                break;
            case PlateKind::Triple: {
                const int32_t level = static_cast<const TripleBlocker&>(plate).level;
                object = TripleBlockerObject::Make(
                    triplePlateTiles, *TripleBlockerView::Make(triplePlateTiles, side, level));
                break;
            }
            case PlateKind::Solid:
                object =
                    PlateObject::Make(plateSolidTiles, *PlateView::Make(plateSolidTiles, side));
                break;
        }
        field_.addObject(*object);
        objects_[&plate] = object;
        object->placeAtBorderPosition(border.row(), border.column(), border.vertical());
    }
}

void FieldPlates::unloadCell(int32_t row, int32_t column) {
    Match3Engine* engine = field_.engine;
    for (const Side* side : CellSides) {
        if (!borders.unload(row, column, *side) || engine == nullptr)
            continue;
        EngineBorder* border = engine->field().getAnyBorder(row, column, *side);
        if (border == nullptr || border->plate() == nullptr)
            continue;
        auto found = objects_.find(border->plate());
        if (found == objects_.end())
            continue;
        PlateObject* object = found->second;
        objects_.erase(found);
        object->onEngineDropsRef();
        object->allowRemove();
    }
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

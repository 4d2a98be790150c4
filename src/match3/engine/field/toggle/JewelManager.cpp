/*
 * Supplies the jewel part of the toggle: whether to plan one, what it does and its default delay.
 * Both walks look covers up by layer, so whatever cover lies on the jewel layer counts, and
 * toggleColor is called on each one found.
 */
#include "match3/engine/field/toggle/JewelManager.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

bool JewelManager::hasPieces() const {
    for (EngineCell* cell : field().activeCells) {
        if (cell->covers.find(CoverLayer::Jewel))
            return true;
    }
    return false;
}

void JewelManager::togglePieces() {
    Field& f = field();
    for (EngineCell* cell : f.activeCells) {
        if (Cover* piece = cell->covers.find(CoverLayer::Jewel))
            piece->toggleColor(f);
    }
}

int32_t JewelManager::defaultTime() const {
    return field().constants().JewelToggleDefaultTime;
}

}  // namespace match3

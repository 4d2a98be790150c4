/*
 * Defines the wand kind of one-cell booster; getTypeID in the base returns its TypeID.
 */
#pragma once

#include "match3/engine/move/booster/BoosterMove.h"
#include "match3/engine/move/booster/BoosterMoveID.h"

namespace match3 {

class BoosterWandMove final : public BoosterCellMove<BoosterWandMove> {
public:
    static constexpr const char* TypeID = BoosterMoveID::Wand;
};

}  // namespace match3

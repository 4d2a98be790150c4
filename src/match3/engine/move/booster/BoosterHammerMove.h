/*
 * Defines the hammer kind of one-cell booster; the base creates it through the Kind parameter.
 */
#pragma once

#include "match3/engine/move/booster/BoosterMove.h"
#include "match3/engine/move/booster/BoosterMoveID.h"

namespace match3 {

class BoosterHammerMove final : public BoosterCellMove<BoosterHammerMove> {
public:
    static constexpr const char* TypeID = BoosterMoveID::Hammer;
};

}  // namespace match3

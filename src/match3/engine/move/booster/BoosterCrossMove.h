/*
 * Defines the cross kind of one-cell booster; the base supplies its fields, parsing and cloning.
 */
#pragma once

#include "match3/engine/move/booster/BoosterMove.h"
#include "match3/engine/move/booster/BoosterMoveID.h"

namespace match3 {

class BoosterCrossMove final : public BoosterCellMove<BoosterCrossMove> {
public:
    static constexpr const char* TypeID = BoosterMoveID::Cross;
};

}  // namespace match3

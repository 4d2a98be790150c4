/*
 * Defines the frog-line kind of one-cell booster, a distinct type that the processor recognises by
 * dynamic_cast.
 */
#pragma once

#include "match3/engine/move/booster/BoosterMove.h"
#include "match3/engine/move/booster/BoosterMoveID.h"

namespace match3 {

class BoosterFrogLineMove final : public BoosterCellMove<BoosterFrogLineMove> {
public:
    static constexpr const char* TypeID = BoosterMoveID::FrogLine;
};

}  // namespace match3

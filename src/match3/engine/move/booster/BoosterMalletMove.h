/*
 * Defines the mallet kind of one-cell booster; its own type selects the processor's canApplyMallet
 * check.
 */
#pragma once

#include "match3/engine/move/booster/BoosterMove.h"
#include "match3/engine/move/booster/BoosterMoveID.h"

namespace match3 {

class BoosterMalletMove final : public BoosterCellMove<BoosterMalletMove> {
public:
    static constexpr const char* TypeID = BoosterMoveID::Mallet;
};

}  // namespace match3

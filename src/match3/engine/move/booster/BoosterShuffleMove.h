/*
 * Defines a booster move without a target, so the processor checks no cell restriction for it,
 * only whether a shuffle and a move are possible now.
 */
#pragma once

#include "match3/engine/move/booster/BoosterMove.h"
#include "match3/engine/move/booster/BoosterMoveID.h"

namespace match3 {

// The shuffle booster: no fields, written as "type" alone.
class BoosterShuffleMove final : public BoosterMove {
public:
    static BoosterShuffleMove* Make() { return new BoosterShuffleMove(); }
    // Leaves the record unread, as the type says it all.
    static EngineMovePtr Parse(kestrel::IRead&) { return EngineMovePtr(Make()); }
    EngineMovePtr clone() const override { return EngineMovePtr(Make()); }
    std::string_view getTypeID() const override { return BoosterMoveID::Shuffle; }

protected:
    void writeData(kestrel::IStore&) const override {}
};

}  // namespace match3

#pragma once
// Base of the subchip kinds: interned, immutable pieces that lie under the chip of a cell,
// compared by identity (see PieceType).

#include "match3/level/PieceType.h"

namespace match3 {

class SubchipType : public PieceType {
public:
    using PieceType::PieceType;
};

}  // namespace match3

#pragma once
// Base of the chip kinds: interned, immutable objects found by id and parameters and compared
// by identity (see PieceType). Kinds without parameters are plain ChipType instances.

#include "match3/level/PieceType.h"

namespace match3 {

class ChipType : public PieceType {
public:
    using PieceType::PieceType;
};

}  // namespace match3

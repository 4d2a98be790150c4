#pragma once
// Held by every chip kind that answers Chip::tap: while none lives, the flow pass asks no chip
// (most levels have no walking character).

#include "match3/engine/field/chip/LiveCount.h"

namespace match3 {

class TapAnswer final : public LiveCount<TapAnswer> {};

}  // namespace match3

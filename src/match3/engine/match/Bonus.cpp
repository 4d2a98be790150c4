/*
 * Defines the closed set of shapes with the weights that rank them; constinit makes them constants
 * ready before any dynamic initialization.
 */
#include "match3/engine/match/Bonus.h"

namespace match3 {

constinit const Bonus Bonus::CrossBomb{"cross_bomb", 3};
constinit const Bonus Bonus::CornerBomb{"corner_bomb", 3};
constinit const Bonus Bonus::FourLineHorizontal{"four_lineH", 2};
constinit const Bonus Bonus::FourLineVertical{"four_lineV", 2};
constinit const Bonus Bonus::SquareMine{"square_mine", 1};
constinit const Bonus Bonus::FiveOmni{"five_omni", 4};
// The heaviest weight, so GetBestOf keeps it against any other shape.
constinit const Bonus Bonus::EnclaveTint{"enclave_tint", 5};

}  // namespace match3

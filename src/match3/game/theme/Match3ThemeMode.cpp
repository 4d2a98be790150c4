/*
 * Defines the two mode objects, which themes point to rather than copy.
 */
#include "match3/game/theme/Match3ThemeMode.h"

namespace match3 {

const Match3ThemeMode Match3ThemeMode::Light{"light"};
const Match3ThemeMode Match3ThemeMode::Dark{"dark"};

}  // namespace match3

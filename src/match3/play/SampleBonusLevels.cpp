// The end-to-end level of the bonus chips of both sets, played under each preset: the
// default bonuses become their alternate kinds under the alternate one.

#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipAltLine.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/play/SampleLevelParts.h"
#include "match3/play/SampleLevels.h"

namespace match3 {

using namespace sample;

std::unique_ptr<Level> SampleLevels::Bonuses() {
    auto level = board(9, 5, 25);
    ChipMundaneRegistry& regulars = ChipRegistry::Regulars();
    chip(*level, 2, 2, regulars.LineHorizontal(Color::Red));
    chip(*level, 6, 6, regulars.LineVertical(Color::Blue));
    chip(*level, 4, 4, regulars.Bomb(Color::Green));
    chip(*level, 8, 0, regulars.Omni());
    chip(*level, 0, 8, regulars.Tint(Color::Yellow));
    chip(*level, 2, 6, regulars.Mine(Color::Red));
    chip(*level, 6, 2, ChipRegistry::AltLineH());
    chip(*level, 3, 7, ChipRegistry::AltLineV());
    chip(*level, 4, 0, ChipRegistry::AltBomb());
    chip(*level, 0, 4, ChipRegistry::AltOmni());
    chip(*level, 8, 8, ChipRegistry::AltMine());
    task(*level, "red", 30);
    task(*level, "make_bonus", 4);
    return level;
}

}  // namespace match3

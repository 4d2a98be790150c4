// The end-to-end level of the energy cubes and their receivers.

#include "match3/level/Cell.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/play/SampleLevelParts.h"
#include "match3/play/SampleLevels.h"

namespace match3 {

using namespace sample;

std::unique_ptr<Level> SampleLevels::EnergyCubes() {
    auto level = board(9, 5, 30);
    // The cubes are subchips, set in top row cells that already hold a chip from board.
    for (int32_t c : {2, 4, 6})
        level->field.cells.getCell(0, c).setSubchip(
            SubchipTemplate::Make(SubchipRegistry::Energycube()));
    for (int32_t c : {1, 4, 7})
        cover(*level, 8, c, CoverRegistry::RecieverEnergycube());
    // One for each receiver. The cube goal of 20, in contrast, is well above the three cubes
    // placed here, so it is not a count of the start pieces.
    task(*level, "energy_cube_reciever", 3);
    task(*level, "energycube", 20);
    return level;
}

}  // namespace match3

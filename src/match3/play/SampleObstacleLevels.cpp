// The end-to-end levels of the obstacle chips: the levelled collectibles, and birds, clams and
// eggs.

#include "match3/level/Cell.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFood.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeBird.h"
#include "match3/level/chip/ChipTypeClam.h"
#include "match3/level/chip/ChipTypeCookie.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipTypeGrassBall.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/play/SampleLevelParts.h"
#include "match3/play/SampleLevels.h"

namespace match3 {

using namespace sample;

// The targets are tied to the chips placed here, so adding, dropping or relevelling a chip means
// recounting the task of its family. Only the grass balls leave slack: two stand on the board and
// the task asks for one.
std::unique_ptr<Level> SampleLevels::Collectibles() {
    auto level = board(9, 5, 30);
    for (int32_t c : {0, 1})
        chip(*level, 8, c, ChipRegistry::Coin());
    for (int32_t c : {3, 4})
        chip(*level, 8, c, ChipRegistry::Wafer(2));
    chip(*level, 8, 6, ChipTypeCookie::Get(1));
    // Levels count from zero, so Food(1) holds two levels and this single chip covers the food
    // target of 2.
    chip(*level, 8, 8, ChipRegistry::Food(1));
    chip(*level, 7, 2, *ChipTypeGrassBall::Get(ChipTypeGrassBall::TYPE_NORMAL, 0));
    chip(*level, 7, 6, *ChipTypeGrassBall::Get(ChipTypeGrassBall::TYPE_DOUBLE, 1));
    task(*level, "coin", 2);
    // Two wafers of three levels each, 0 to 2, give 2 * 3 = 6.
    task(*level, "wafer", 6);
    task(*level, "cookie", 1);
    task(*level, "food", 2);
    task(*level, "grassball", 1);
    return level;
}

// Each target equals the number of chips of its kind, two apiece; the two clams are counted
// through the task "pearl".
std::unique_ptr<Level> SampleLevels::Critters() {
    auto level = board(9, 5, 30);
    chip(*level, 8, 0, ChipRegistry::Bird(ChipTypeBird::STATE_SLEEPY));
    chip(*level, 8, 8, ChipRegistry::Bird(ChipTypeBird::STATE_AWAKE));
    chip(*level, 8, 3, ChipRegistry::Clam(true));
    chip(*level, 8, 5, ChipRegistry::Clam(false));
    // One egg hatches into a purple chip, the other into a colour of its own draw.
    level->field.cells.getCell(7, 1).setChip(ChipTemplate::Make(
        ChipRegistry::Egg(1), ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, "1")));
    // The list is text inside the chip's data, not a C++ list: it offers several colours where the
    // "1" above names a single one.
    level->field.cells.getCell(7, 7).setChip(
        ChipTemplate::Make(ChipRegistry::Egg(0),
                           ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, "[1, 2, 3]")));
    task(*level, "bird", 2);
    task(*level, "pearl", 2);
    task(*level, "egg", 2);
    return level;
}

}  // namespace match3

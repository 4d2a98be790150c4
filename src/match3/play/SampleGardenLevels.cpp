// The end-to-end levels of the gardens and cats baskets, the butterflies and coloured stones,
// the fossils and the snakes.

#include "match3/level/Cell.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTask.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeCatsBusket.h"
#include "match3/level/cover/CoverTypeColoredStone.h"
#include "match3/level/cover/CoverTypeGarden.h"
#include "match3/level/cover/CoverTypeSnake.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/fossil/FossilType.h"
#include "match3/level/generator/Generator.h"
#include "match3/play/SampleLevelParts.h"
#include "match3/play/SampleLevels.h"

namespace match3 {

using namespace sample;

std::unique_ptr<Level> SampleLevels::Gardens() {
    auto level = board(9, 5, 30);
    // Columns 0 to 4 get kind 0 and columns 5 to 8 kind 1. The second argument is false in column
    // 4 only, so eight gardens have it true, the same number as the flower goal.
    for (int32_t c = 0; c < 9; ++c)
        cover(*level, 7, c, CoverRegistry::Garden(c < 5 ? 0 : 1, c != 4));
    for (int32_t c = 3; c < 6; ++c)
        cover(*level, 8, c, CoverRegistry::CatsBusket());
    task(*level, "flower", 8);
    // Twelve cats against the three baskets in columns 3 to 5 of the row below the gardens.
    task(*level, "cats", 12);
    return level;
}

std::unique_ptr<Level> SampleLevels::Butterflies() {
    auto level = board(9, 5, 30);
    // Two full rows of butterflies: the red ones alternate between 0 and 1 by column, the violet
    // ones are all 0. Nine and nine make the 18 of the butterfly task.
    for (int32_t c = 0; c < 9; ++c) {
        cover(*level, 7, c, CoverRegistry::RedButterfly(c % 2));
        cover(*level, 8, c, CoverRegistry::VioletButterfly(0));
    }
    // Blue, red, blue in columns 3, 4 and 5; all three count for the one coloured stone task,
    // whatever their colour.
    for (int32_t c = 3; c < 6; ++c)
        cover(*level, 4, c, CoverRegistry::ColoredStone(c == 4 ? Color::Red : Color::Blue, 1));
    task(*level, "butterfly", 18);
    task(*level, "coloredstone", 3);
    return level;
}

std::unique_ptr<Level> SampleLevels::Fossils() {
    auto level = board(9, 5, 30);
    // The areas in the type names, 2 + 2 + 8, add up to the 12 of the "fossil" task, and the three
    // fossils to the 3 of "fossil_full". Changing a fossil's type or adding one changes both sums.
    level->field.fossils.add(
        FossilTemplate::Make(FossilType::Fossil_2x1, 7, 1, FossilRotation::Base));
    level->field.fossils.add(
        FossilTemplate::Make(FossilType::Fossil_2x1, 8, 3, FossilRotation::RotateLeft));
    level->field.fossils.add(
        FossilTemplate::Make(FossilType::Fossil_4x2, 5, 6, FossilRotation::Base));
    // Honey covers all 36 cells of the four bottom rows, and with them the cells the fossils are
    // placed at: level 0 in rows 5 and 6, level 1 in rows 7 and 8. It has no task here.
    for (int32_t r = 5; r < 9; ++r) {
        for (int32_t c = 0; c < 9; ++c)
            cover(*level, r, c, CoverRegistry::Honey(r < 7 ? 0 : 1));
    }
    task(*level, "fossil_full", 3);
    task(*level, "fossil", 12);
    return level;
}

std::unique_ptr<Level> SampleLevels::Snakes() {
    auto level = board(9, 5, 30);
    // A snake is laid cell by cell: the first argument is 0 at one end, 1 for the pieces between
    // and 2 at the other end. This one runs along row 7 from column 2 to column 6, five cells
    // long.
    cover(*level, 7, 2, CoverRegistry::Snake(0, false, false, Direction::Horizontal, 0));
    for (int32_t c = 3; c < 6; ++c)
        cover(*level, 7, c, CoverRegistry::Snake(1, false, false, Direction::Horizontal, 0));
    cover(*level, 7, 6, CoverRegistry::Snake(2, false, false, Direction::Horizontal, 0));
    // The second snake runs down column 0 in rows 2 to 4 and starts with its 2 end, the reverse of
    // the first. The last argument is the same for all pieces of one snake, 0 there and 1 here, so
    // keep it equal within a snake.
    cover(*level, 2, 0, CoverRegistry::Snake(2, true, false, Direction::Vertical, 1));
    cover(*level, 3, 0, CoverRegistry::Snake(1, true, false, Direction::Vertical, 1));
    cover(*level, 4, 0, CoverRegistry::Snake(0, true, false, Direction::Vertical, 1));
    task(*level, "snake", 2);
    return level;
}

}  // namespace match3

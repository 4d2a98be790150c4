// The end-to-end levels of the nests, chests and banks, receivers and padlocks.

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
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeNest.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/play/SampleLevelParts.h"
#include "match3/play/SampleLevels.h"

namespace match3 {

using namespace sample;

std::unique_ptr<Level> SampleLevels::Nests() {
    // The vertical nest is put at row 7, which leaves row 8 free below it; the two horizontal ones
    // are put into the bottom row itself.
    auto level = board(9, 5, 30);
    cover(*level, 8, 0, CoverTypeNest::Get(Direction::Horizontal, 3));
    cover(*level, 8, 4, CoverTypeNest::Get(Direction::Horizontal, 1));
    cover(*level, 7, 8, CoverTypeNest::Get(Direction::Vertical, 3));
    task(*level, "bird", 6);
    return level;
}

std::unique_ptr<Level> SampleLevels::Banks() {
    auto level = board(9, 5, 30);
    // Chests and banks alternate along the bottom row on the even columns: chests at 0, 4 and 8,
    // banks at 2 and 6. The banks carry different data, 3 and 2, so the two are not
    // interchangeable.
    for (int32_t c : {0, 4, 8})
        cover(*level, 8, c, CoverRegistry::Chest());
    cover(*level, 8, 2, CoverRegistry::Bank(), CoverDataBank::Make(3));
    cover(*level, 8, 6, CoverRegistry::Bank(), CoverDataBank::Make(2));
    // One for each bank placed above; the chests have no task of their own.
    task(*level, "bank", 2);
    return level;
}

std::unique_ptr<Level> SampleLevels::Receivers() {
    auto level = board(9, 5, 30);
    // Five jam tiles lie in row 5, columns 2 to 6. Of the receivers in the bottom row only the one
    // in column 4 stands under a jam tile; those in columns 1 and 7 are just outside the jam's
    // columns.
    for (int32_t c = 2; c < 7; ++c)
        level->field.cells.getCell(5, c).tiles.put(TileTemplate::Make(TileRegistry::Jam()));
    for (int32_t c : {1, 4, 7})
        cover(*level, 8, c, CoverRegistry::RecieverJam());
    task(*level, "jam_reciever", 3);
    return level;
}

std::unique_ptr<Level> SampleLevels::Padlocks() {
    auto level = board(9, 5, 30);
    // The first padlock takes the nine cells of the lower right corner, rows and columns 6 to 8.
    // Its task is its own and separate from the level's task for blue.
    Padlock* block = Padlock::Make();
    block->guid = "padlock-block";
    for (int32_t r = 6; r < 9; ++r)
        for (int32_t c = 6; c < 9; ++c)
            block->add(r, c);
    block->addTask(LevelTask::Make(*LevelTaskType::Find("stone"), 3));
    level->field.padlocks.add(block);
    // The second takes two cells in the lower left corner. The guids differ so that the two can be
    // told apart.
    Padlock* pair = Padlock::Make();
    pair->guid = "padlock-pair";
    pair->add(8, 0);
    pair->add(8, 1);
    pair->addTask(LevelTask::Make(*LevelTaskType::Find("red"), 12));
    level->field.padlocks.add(pair);
    // Exactly the three stones the first padlock asks for, so each one is needed. They lie in row
    // 4, columns 2 to 4, outside the cells of both padlocks.
    for (int32_t c = 2; c < 5; ++c)
        cover(*level, 4, c, CoverRegistry::Stone(0));
    task(*level, "blue", 20);
    return level;
}

}  // namespace match3

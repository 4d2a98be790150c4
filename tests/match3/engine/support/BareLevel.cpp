/*
 * Makes small levels for tests without a level file. One function gives a level with a single
 * start zone and no cells set, for callers that fill it in themselves; the other sets cell types
 * from rows of text, with a limit and six colours but no zone. The caller owns the result.
 */
#include "match3/engine/support/BareLevel.h"

#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/LevelMode.h"
#include "match3/level/Zone.h"

namespace match3::testing {

std::unique_ptr<Level> makeBareLevel() {
    auto level = std::make_unique<Level>();
    level->info.mode = &LevelMode::Tasks;
    level->appendZone(Zone::Make("Start", 0, 0, 0, 0));
    return level;
}

std::unique_ptr<Level> makeRowsLevel(std::initializer_list<std::string_view> rows) {
    auto level = std::make_unique<Level>();
    level->info.mode = &LevelMode::Tasks;
    level->info.limit = 3;
    level->info.colors().reset();
    level->info.colors().setFromCount(6);
    int32_t r = 0;
    for (std::string_view row : rows) {
        int32_t c = 0;
        for (char ch : row) {
            if (ch == ' ')
                continue;
            // A hole leaves its cell untouched but still takes up a column.
            if (ch != '-') {
                level->field.cells.getCell(r, c).type = ch == '#'   ? &CellType::Blocked
                                                        : ch == '~' ? &CellType::Fallthrough
                                                                    : &CellType::Normal;
            }
            ++c;
        }
        ++r;
    }
    return level;
}

}  // namespace match3::testing

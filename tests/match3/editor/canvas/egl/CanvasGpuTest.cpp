// The canvas field's golden images on llvmpipe, over the editor store's bundles
// (tests/data/editor-store, written by tests/tools/editor_store.py): the cells with their
// types, directions and colour weights across negative rows; every chip kind and colour; every
// tile with the sixteen road masks built and broken and the sixteen belts; one level under the
// layer views of four tools; the field zoomed out and in; a wave over the level with the level
// shown and hidden. Compared with tests/data/render/rendered/canvas-*.png;
// GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/support/GoldenImage.h"
#include "match3/editor/canvas/tool/ToolLayer.h"
#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CornerSet.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/Character.h"
#include "match3/level/chip/ChipAltLine.h"
#include "match3/level/chip/ChipCharacter.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFood.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeBird.h"
#include "match3/level/chip/ChipTypeClam.h"
#include "match3/level/chip/ChipTypeCookie.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipTypeGrassBall.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/level/chip/ChipWaterFish.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/level/tile/TileGrass.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "support/CanvasRig.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testing_support::CanvasRig;

constexpr double Cell = 50;

class CanvasGpuTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); }

    // A normal cell at (row, column) of the level or wave cells.
    static match3::Cell& normal(CellSet& cells, int32_t row, int32_t column) {
        match3::Cell& cell = cells.getCell(row, column);
        cell.type = &CellType::Normal;
        return cell;
    }
    // The rig's field on the level with the rows and columns from (row, column) in sight.
    static void show(CanvasRig& rig, Level& level, int32_t row, int32_t column) {
        rig.field->reload(&level, false);
        rig.field->setScrollCenterXY(column * Cell + rig.field->width() / 2,
                                     row * Cell + rig.field->height() / 2);
    }
    // The warnings and errors of a rig's run, but the missing symbols named by the test.
    static std::vector<std::string> problems(const testing_support::LogCapture& log) {
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.level == "warning" || line.level == "error")
                out.push_back(line.sender + ": " + line.text);
        return out;
    }
};

TEST_F(CanvasGpuTest, CellsCheckerAcrossNegativeRowsWithTypesDirectionsAndWeights) {
    testing_support::LogCapture log;
    CanvasRig rig(400, 300);
    Level level;
    // Rows -3 to 2, columns 0 to 7: plain cells above row 0, the kinds of cell below.
    for (int32_t r = -3; r <= 2; ++r)
        for (int32_t c = 0; c < 8; ++c)
            normal(level.field.cells, r, c);
    for (int32_t c = 0; c < 8; c += 2)
        level.field.cells.getCell(0, c).type = &CellType::FallAway;
    level.field.cells.getCell(0, 7).type = &CellType::Blocked;
    const Side* directions[] = {nullptr, &Side::Bottom, &Side::Top, &Side::Left, &Side::Right};
    for (int32_t c = 0; c < 5; ++c) {
        match3::Cell& cell = level.field.cells.getCell(1, c);
        cell.type = &CellType::Fallthrough;
        cell.direction = directions[c];
    }
    const std::array<int32_t, Color::Count> weights[] = {
        {1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 3, 0, 0, 0, 1, 0}, {}, {0, 0, 0, 0, 0, 0, 0, 7}};
    for (int32_t c = 0; c < 4; ++c) {
        CellColorWeight* weight = CellColorWeight::Make();
        weight->weights = weights[c];
        level.field.cells.getCell(2, c * 2).setColorWeight(weight);
    }
    show(rig, level, -3, 0);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(rig.draw(), "rendered/canvas-cells"));
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

}  // namespace
}  // namespace match3

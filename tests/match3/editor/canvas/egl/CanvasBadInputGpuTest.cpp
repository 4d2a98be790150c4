// The canvas over levels made to hurt: the covers fixture with out-of-range counts, the field
// views' fuzz levels (tests/tools/field_fuzz_levels.py) and a level of extreme records (corner
// and border values and colour weights up to 2^31 - 1 and below 0, cells at the coordinate
// limit), each drawn at zoom 1, 0.2, 2 and 10^-5 (the whole coordinate range in sight),
// scrolled to its corners and beyond the limit: no crash, and the frames stay inside the
// limit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "match3/editor/canvas/objects/CanvasKeys.h"
#include "match3/editor/canvas/tool/ToolLayer.h"
#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CornerSet.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/play/PlayFiles.h"
#include "support/CanvasRig.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testing_support::CanvasRig;

// A level of cells at the four corners of the coordinate limit and around the origin, with
// record values no level editor writes.
std::unique_ptr<Level> ExtremeLevel() {
    auto level = std::make_unique<Level>();
    const int32_t m = CanvasKeys::MaxCoordinate;
    for (auto [r, c] :
         {std::pair{-m, -m}, std::pair{-m, m}, std::pair{m, -m}, std::pair{m, m},
          std::pair{m - 1, m}, std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}})
        level->field.cells.getCell(r, c).type = &CellType::Normal;
    level->field.cells.getCell(1, 1).type = &CellType::Fallthrough;
    for (int32_t value : {INT32_MAX, INT32_MIN, -1, 17, 0, 16})
        level->field.corners.getCorner(0, 0, Side::RightBottom).gravity = value;
    level->field.corners.getCorner(m, m, Side::RightBottom).gravity = INT32_MAX;
    level->field.corners.getCorner(-m, -m, Side::LeftTop).gravity = INT32_MIN;
    level->field.borders.getBorder(0, 0, Side::Right).gravity = INT32_MAX;
    level->field.borders.getBorder(0, 0, Side::Bottom).gravity = INT32_MIN;
    level->field.borders.getBorder(m - 1, m, Side::Bottom).gravity = -1;
    struct Weights {
        int32_t row, column;
        std::array<int32_t, Color::Count> values;
    };
    for (const Weights& w : {Weights{0, 0, {INT32_MAX, INT32_MAX, INT32_MAX, 0, 0, 0, 0, 0}},
                             Weights{0, 1, {-5, 3, 0, 0, 0, 0, 0, 0}},
                             Weights{1, 0, {INT32_MIN, INT32_MAX, 0, 0, 0, 0, 0, 1}}}) {
        CellColorWeight* weight = CellColorWeight::Make();
        weight->weights = w.values;
        level->field.cells.getCell(w.row, w.column).setColorWeight(weight);
    }
    level->field.cells.getCell(m, m).setChip(ChipTemplate::Make(
        ChipSnail::Get(Color::Super), ChipDataContainer::Make(INT32_MAX, std::string(5000, 'x'))));
    level->field.cells.getCell(-m, m).setChip(
        ChipTemplate::Make(ChipSnail::Get(Color::Red), ChipDataContainer::Make(INT32_MIN, "")));
    return level;
}

TEST(CanvasBadInputGpuTest, HurtfulLevelsDrawWithoutAFault) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    testing_support::LogCapture log;
    CanvasRig rig(320, 240);
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(PlayFiles::ReadLevel(GEMVALE_TEST_DATA "/levels/views-covers-bad.match3"));
    const std::filesystem::path fuzz = GEMVALE_TEST_DATA "/../../fuzz/corpus/field_views";
    for (const auto& entry : std::filesystem::directory_iterator(fuzz))
        if (entry.path().extension() == ".match3")
            levels.push_back(PlayFiles::ReadLevel(entry.path().string()));
    ASSERT_GE(levels.size(), 3u);
    levels.push_back(ExtremeLevel());
    const double m = CanvasKeys::MaxCoordinate * 50.0;
    for (const std::unique_ptr<Level>& level : levels) {
        rig.field->reload(level.get(), false);
        for (const ToolLayer* layer : {&ToolLayer::Default, &ToolLayer::DiagGravity})
            for (double zoom : {1.0, 0.2, 2.0, 1e-5})
                for (auto [x, y] : {std::pair{225.0, 225.0}, std::pair{-m, -m}, std::pair{m, m},
                                    std::pair{m + 1e6, 0.0}, std::pair{-1e300, 1e300}}) {
                    rig.field->setLayer(*layer);
                    rig.field->setZoom(zoom);
                    rig.field->setScrollCenterXY(x, y);
                    rig.draw();
                    const FieldFrame& frame = rig.field->renderedFrame();
                    if (!frame.isEmpty()) {
                        EXPECT_GE(frame.minRow, -CanvasKeys::MaxCoordinate);
                        EXPECT_LE(frame.maxColumn, CanvasKeys::MaxCoordinate);
                    }
                }
    }
    rig.field->reload(nullptr, false);
    rig.draw();
    // Nothing is reported as an error; warnings name what is not shown or missing.
    for (const auto& line : log.lines)
        EXPECT_NE(line.level, "error") << line.sender << ": " << line.text;
}

}  // namespace
}  // namespace match3

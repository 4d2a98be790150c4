// The canvas over levels made to hurt: the covers fixture with out-of-range counts, the field
// views' fuzz levels (tests/tools/field_fuzz_levels.py) and a level of extreme records (corner
// and border values and colour weights up to 2^31 - 1 and below 0, cells at the coordinate
// limit), each drawn at zoom 1, 0.2, 2 and 10^-5 (the whole coordinate range in sight),
// scrolled to its corners and beyond the limit: no crash, and the frames stay inside the
// limit. Then the cover records with counts and levels at the limits of a 32-bit integer,
// drawn with the drill priorities hidden and shown: every number is shown in full.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/text/Text.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasCellSet.h"
#include "match3/editor/canvas/objects/CanvasCover.h"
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
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverDataAquarium.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverDataMagicBox.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "match3/level/cover/CoverTypeDrill.h"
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

// The texts below a display object, depth first.
void ShownTexts(kestrel::DisplayObject& parent, std::multiset<std::string>& out) {
    for (kestrel::DisplayObject* child = parent.firstChild(); child; child = child->nextSibling()) {
        if (auto* text = dynamic_cast<kestrel::Text*>(child))
            out.insert(text->lastText().value_or(""));
        ShownTexts(*child, out);
    }
}

TEST(CanvasBadInputGpuTest, CoverRecordsAtTheIntegerLimitsShowTheirNumbersInFull) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    testing_support::LogCapture log;
    CanvasRig rig(400, 300);
    Level level;
    // A row per value: drills facing the four sides (count and priority the value), then an
    // aquarium, a bank and a magic box holding it; a free cell between pieces for the bits.
    const int32_t values[] = {INT32_MAX, INT32_MIN, -1};
    for (int32_t row = 0; row < 3; ++row) {
        const int32_t value = values[row];
        const auto at = [&](int32_t column) -> Cell& {
            Cell& cell = level.field.cells.getCell(row * 3 + 1, column);
            cell.type = &CellType::Normal;
            return cell;
        };
        int32_t column = 1;
        for (const Side* side : {&Side::Top, &Side::Right, &Side::Bottom, &Side::Left}) {
            at(column).covers.put(CoverTemplate::Make(CoverTypeDrill::Get(*side, Color::Red),
                                                      CoverDataDrill::Make(value, value)));
            column += 2;
        }
        at(column++).covers.put(
            CoverTemplate::Make(CoverRegistry::Aquarium(), CoverDataAquarium::Make(value)));
        at(column++).covers.put(
            CoverTemplate::Make(CoverRegistry::Bank(), CoverDataBank::Make(value)));
        at(column).covers.put(
            CoverTemplate::Make(CoverRegistry::MagicBox(), CoverDataMagicBox::Make(value)));
    }
    rig.field->reload(&level, false);
    for (bool priorities : {false, true}) {
        rig.field->setShowDrillPriority(priorities);
        for (double zoom : {1.0, 0.2, 2.0, 1e-5}) {
            rig.field->setZoom(zoom);
            rig.field->setScrollCenterXY(400, 225);
            rig.draw();
        }
        rig.field->setZoom(0.5);
        rig.field->setScrollCenterXY(400, 225);
        rig.draw();
        // Four drills and three level covers a row; with the priorities shown a drill shows
        // its value twice.
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 1; column <= 11; ++column) {
                const CanvasCell* view = rig.field->cells().findCell(row * 3 + 1, column);
                if (column <= 8 && column % 2 == 0) {
                    EXPECT_EQ(view, nullptr);
                    continue;
                }
                ASSERT_NE(view, nullptr) << row << "," << column;
                ASSERT_TRUE(view->cover) << row << "," << column;
                std::multiset<std::string> texts;
                ShownTexts(*view->cover, texts);
                const std::vector<std::string> wanted(column < 8 && priorities ? 2 : 1,
                                                      std::to_string(values[row]));
                EXPECT_EQ(texts, std::multiset<std::string>(wanted.begin(), wanted.end()))
                    << row << "," << column << (priorities ? " with priorities" : "");
            }
    }
    for (const auto& line : log.lines)
        EXPECT_NE(line.level, "error") << line.sender << ": " << line.text;
}

}  // namespace
}  // namespace match3

// The canvas's structure views on llvmpipe, over the levels tests/tools/canvas_structure_levels.py
// writes (tests/data/levels/canvas-*.match3): zones, padlocks, tag markers, fossils and plates
// with the selections and under a wave; the gravity and diagonal gravity layer views; portals
// with their links; generators with tints, weight bars and seeds; liquids by type and active
// level. Each view stands at the place its record names. Compared with
// tests/data/render/rendered/canvas-*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them
// before committing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "display/support/GoldenImage.h"
#include "display/text/Text.h"
#include "match3/editor/canvas/objects/CanvasBorder.h"
#include "match3/editor/canvas/objects/CanvasBorderSet.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasCellSet.h"
#include "match3/editor/canvas/objects/CanvasCorner.h"
#include "match3/editor/canvas/objects/CanvasCornerSet.h"
#include "match3/editor/canvas/objects/CanvasFossil.h"
#include "match3/editor/canvas/objects/CanvasGenerator.h"
#include "match3/editor/canvas/objects/CanvasLiquid.h"
#include "match3/editor/canvas/objects/CanvasPadlock.h"
#include "match3/editor/canvas/objects/CanvasPlate.h"
#include "match3/editor/canvas/objects/CanvasPortal.h"
#include "match3/editor/canvas/objects/CanvasTag.h"
#include "match3/editor/canvas/objects/CanvasZone.h"
#include "match3/editor/canvas/tool/ToolLayer.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellTagging.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/play/PlayFiles.h"
#include "support/CanvasRig.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testing_support::CanvasRig;

// Holds no state of its own: each test makes its log capture, rig and level as locals, in that
// order. The capture is therefore there before the rig is built and the level read, and is
// destroyed after both. A test then puts the level on the field with show(), sets layers and
// selections, draws so that the views follow, looks the views up, and compares a frame.
class CanvasStructureGpuTest : public ::testing::Test {
protected:
    // Runs before the test body, where the rig is built, because the variable has to be set before
    // a GL driver is chosen. The last argument overwrites a value already in the environment.
    void SetUp() override { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); }

    static std::unique_ptr<Level> Read(const std::string& name) {
        // The macro has to expand to a string literal, since the compiler joins it to the literal
        // beside it before the name is added. "gravity" gives levels/canvas-gravity.match3 under
        // the data directory.
        return PlayFiles::ReadLevel(GEMVALE_TEST_DATA "/levels/canvas-" + name + ".match3");
    }
    // The level on the rig's field with its top-left cell at (margin, margin) of the frame.
    static void show(CanvasRig& rig, Level& level, double margin = 0) {
        // The field is handed a plain pointer while the test's unique_ptr keeps ownership, so the
        // level must stay alive as long as the field is drawn or searched.
        rig.field->reload(&level, false);
        // The scroll centre is the canvas point shown in the middle of the frame. On a 350 by 200
        // field with margin 25 it is (150, 75), which puts canvas point (0, 0) at 175 - 150 = 25
        // across and 100 - 75 = 25 down.
        rig.field->setScrollCenterXY(rig.field->width() / 2 - margin,
                                     rig.field->height() / 2 - margin);
    }
    static bool matches(CanvasRig& rig, const std::string& name) {
        // Draws a new frame on each call, so changes made to the field since the last draw are in
        // the picture compared.
        return kestrel::testsupport::MatchesGolden(rig.draw(), "rendered/canvas-" + name);
    }
    static std::vector<std::string> problems(const testing_support::LogCapture& log) {
        // The lines are returned as text, not counted, so that a failed comparison with the empty
        // list prints who logged what.
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.level == "warning" || line.level == "error")
                out.push_back(line.sender + ": " + line.text);
        return out;
    }
};

// The three frames share one field, and each stage builds on the one before: the tag, zone and
// padlock selected at the start are still selected when the zones and padlocks are hidden.
TEST_F(CanvasStructureGpuTest, ZonesPadlocksTagsFossilsAndPlatesInTheirCells) {
    testing_support::LogCapture log;
    CanvasRig rig(500, 400);
    std::unique_ptr<Level> level = Read("structure");
    // These sizes are asserted, not just expected, because the indexing below would read past the
    // end of a shorter list.
    ASSERT_EQ(level->zones().size(), 3u);
    ASSERT_EQ(level->field.padlocks.padlocks.size(), 2u);
    ASSERT_EQ(level->field.fossils.list.size(), 4u);
    show(rig, *level);
    rig.field->showZones(true);
    rig.field->showPadlocks(true);
    rig.field->selectTag(&level->tags.getAt(0));
    rig.field->selectZone(level->zones()[0]);
    rig.field->selectPadlock(level->field.padlocks.padlocks[1]);
    // The picture is dropped. The draw is needed because it validates the field, and the lookups
    // below read the views that come out of that.
    rig.draw();

    // Zones: labelled with name and size, the selected one primary.
    const char* labels[] = {"Zone 1 (5x3)", "exit (4x3)", " (2x1)"};
    // The third zone has an empty name, so its label starts with the space that parts name from
    // size. Only zone 0 was selected, hence the single primary one.
    for (size_t i = 0; i < 3; ++i) {
        const CanvasZone* zone = rig.field->findZone(*level->zones()[i]);
        ASSERT_NE(zone, nullptr) << i;
        EXPECT_EQ(zone->labelText, labels[i]);
        EXPECT_EQ(zone->primary, i == 0) << i;
    }
    // The label sits in the middle of its zone: 5 columns by 3 rows of 50 from the canvas corner
    // give 250 / 2 = 125 and 150 / 2 = 75.
    EXPECT_EQ(rig.field->findZone(*level->zones()[0])->label->transform().x(), 125);
    EXPECT_EQ(rig.field->findZone(*level->zones()[0])->label->transform().y(), 75);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NE(rig.field->findPadlock(*level->field.padlocks.padlocks[i]), nullptr) << i;
    // Tags: the markers of the selected tag, set and unset, in their cells.
    for (auto [column, set] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, true}}) {
        // A cell whose bit is unset still has a marker, as column 1 shows. That differs from
        // column 3, checked after the loop, which has no marker.
        const CanvasCell* view = rig.field->cells().findCell(3, column);
        ASSERT_NE(view, nullptr) << column;
        ASSERT_TRUE(view->tag) << column;
        ASSERT_TRUE(view->tag->tagging) << column;
        EXPECT_EQ(view->tag->tagging->bit, set) << column;
    }
    EXPECT_FALSE(rig.field->cells().findCell(3, 3)->tag);
    // Fossils at the centre of their anchor cells.
    for (FossilTemplate* fossil : level->field.fossils.list) {
        CanvasFossil* view = rig.field->findFossil(*fossil);
        ASSERT_NE(view, nullptr);
        // An anchor in column 2 gives 2.5 * 50 = 125. Halves and multiples of 50 are exact in a
        // double, so plain equality is enough here.
        EXPECT_EQ(view->transform().x(), (fossil->cellColumn + 0.5) * 50);
        EXPECT_EQ(view->transform().y(), (fossil->cellRow + 0.5) * 50);
    }
    // Plates on the borders they lie on, each with the picture of its kind.
    rig.field->setLayer(ToolLayer::Gravity);
    // Brings the borders up to date with the new layer without drawing a frame, before they are
    // looked up.
    rig.field->validate();
    // The expected x and y are the middle of the named side. The bottom of cell (4, 5) is at (5.5
    // * 50, 5 * 50) = (275, 250), and the right of cell (4, 6) at (7 * 50, 4.5 * 50) = (350, 225).
    struct Plate {
        int32_t row, column;
        const Side* side;
        double x, y;
    };
    for (const Plate& p :
         {Plate{4, 5, &Side::Bottom, 275, 250}, Plate{4, 6, &Side::Right, 350, 225},
          Plate{4, 7, &Side::Bottom, 375, 250}}) {
        CanvasBorder* border = rig.field->borders().findBorder(p.row, p.column, *p.side);
        ASSERT_NE(border, nullptr) << p.row << "," << p.column;
        ASSERT_TRUE(border->plate) << p.row << "," << p.column;
        EXPECT_EQ(border->plate->transform().x(), p.x);
        EXPECT_EQ(border->plate->transform().y(), p.y);
        EXPECT_TRUE(border->plate->picture) << p.row << "," << p.column;
    }
    // The layer was changed only for the border checks. It has to go back before the comparison,
    // since the frame is taken in the default view.
    rig.field->setLayer(ToolLayer::Default);
    EXPECT_TRUE(matches(rig, "structure"));

    // Zones and padlocks hidden: only the selected ones show, faint.
    rig.field->showZones(false);
    rig.field->showPadlocks(false);
    EXPECT_TRUE(matches(rig, "structure-hidden"));

    // Under the wave: its plate opaque, the level's half transparent, its padlock alone.
    rig.field->showZones(true);
    rig.field->showPadlocks(true);
    Wave* wave = level->getWaves()[0];
    rig.field->selectWave(wave);
    // Replaces the level's padlock as the selected one. With the wave selected, the level's first
    // padlock has no view, which the null lookup below confirms.
    rig.field->selectPadlock(wave->padlocks.padlocks[0]);
    // The alphas depend on the selected wave, so the field is drawn again before they are read.
    rig.draw();
    EXPECT_EQ(rig.field->borders().findBorder(3, 4, Side::Right)->plate->alpha(), 1);
    EXPECT_EQ(rig.field->borders().findBorder(4, 5, Side::Bottom)->plate->alpha(), 0.5);
    EXPECT_EQ(rig.field->findPadlock(*level->field.padlocks.padlocks[0]), nullptr);
    EXPECT_TRUE(matches(rig, "structure-wave"));
    // Checked last, so that a warning from reading the level or from a draw above fails the test
    // too.
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

TEST_F(CanvasStructureGpuTest, GravityArrowsAndDiagonalCornersUnderTheirLayerViews) {
    testing_support::LogCapture log;
    CanvasRig rig(300, 250);
    std::unique_ptr<Level> level = Read("gravity");
    show(rig, *level);
    rig.field->setLayer(ToolLayer::Gravity);
    rig.draw();
    // The last field has three states: -1 for no arrow, 0 for one drawn as it is and 1 for one
    // flipped by a horizontal scale of -1.
    struct Arrow {
        int32_t row, column;
        const Side* side;
        int32_t mirrored;  // -1: no arrow
    };
    for (const Arrow& a : {Arrow{0, 0, &Side::Bottom, 0}, Arrow{0, 1, &Side::Bottom, 1},
                           Arrow{0, 2, &Side::Bottom, -1}, Arrow{0, 3, &Side::Bottom, 0},
                           Arrow{1, 3, &Side::Right, 0}, Arrow{3, 3, &Side::Right, 1}}) {
        CanvasBorder* border = rig.field->borders().findBorder(a.row, a.column, *a.side);
        ASSERT_NE(border, nullptr) << a.row << "," << a.column;
        EXPECT_EQ(static_cast<bool>(border->arrow), a.mirrored >= 0) << a.row << "," << a.column;
        // A missing arrow has already failed the line above if one was expected. The guard keeps
        // the scale check from dereferencing null.
        if (border->arrow) {
            EXPECT_EQ(border->arrow->transform().scaleX(), a.mirrored ? -1 : 1)
                << a.row << "," << a.column;
        }
    }
    EXPECT_TRUE(matches(rig, "gravity"));

    rig.field->setLayer(ToolLayer::DiagGravity);
    rig.draw();
    // An automatic corner has a symbol only if its direction resolves to something other than 0,
    // so the last row asks the field instead of fixing the answer. The right bottom corner of cell
    // (2, 2) is the grid point where row 3 and column 3 begin, hence the arguments (3, 3).
    struct Corner {
        int32_t row, column;
        bool automatic, conflicting, symbol;
    };
    for (const Corner& c : {Corner{1, 1, false, false, true}, Corner{1, 4, false, false, true},
                            Corner{3, 4, false, true, true}, Corner{4, 1, false, false, true},
                            Corner{2, 2, true, false, rig.field->resolveAutoDiagonal(3, 3) != 0}}) {
        CanvasCorner* corner = rig.field->corners().findCorner(c.row, c.column, Side::RightBottom);
        ASSERT_NE(corner, nullptr) << c.row << "," << c.column;
        EXPECT_EQ(corner->autoresolve, c.automatic) << c.row << "," << c.column;
        EXPECT_EQ(corner->conflicting, c.conflicting) << c.row << "," << c.column;
        EXPECT_EQ(corner->symbol != nullptr, c.symbol) << c.row << "," << c.column;
    }
    EXPECT_TRUE(matches(rig, "gravity-diag"));
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

TEST_F(CanvasStructureGpuTest, PortalSymbolsTintsAndLinks) {
    testing_support::LogCapture log;
    CanvasRig rig(300, 250);
    std::unique_ptr<Level> level = Read("portals");
    show(rig, *level);
    rig.field->setLayer(ToolLayer::Portals);
    rig.draw();
    // The counts are the links on either side of a portal. The one at (3, 1) has one source and
    // one target and so stands in the middle of a chain, while the others are ends with one link.
    // Belt portals are told apart by their tint, with green at 0.5 instead of 1.
    struct View {
        int32_t row, column;
        const Side* side;
        size_t sources, targets;
        bool belt;
    };
    for (const View& v :
         {View{0, 0, &Side::Bottom, 1, 0, false}, View{3, 1, &Side::Top, 1, 1, false},
          View{4, 4, &Side::Top, 0, 1, false}, View{1, 3, &Side::Right, 1, 0, true},
          View{1, 5, &Side::Left, 0, 1, true}}) {
        CanvasPortal* portal = rig.field->findPortal(v.row, v.column, *v.side);
        ASSERT_NE(portal, nullptr) << v.row << "," << v.column;
        EXPECT_EQ(portal->sources.size(), v.sources) << v.row << "," << v.column;
        EXPECT_EQ(portal->targets.size(), v.targets) << v.row << "," << v.column;
        EXPECT_TRUE(portal->showLinks);
        ASSERT_TRUE(portal->picture) << v.row << "," << v.column;
        EXPECT_EQ(portal->picture->green(), v.belt ? 0.5 : 1) << v.row << "," << v.column;
    }
    EXPECT_TRUE(matches(rig, "portals"));
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

TEST_F(CanvasStructureGpuTest, GeneratorTintsWeightBarsAndSeeds) {
    testing_support::LogCapture log;
    CanvasRig rig(350, 200);
    std::unique_ptr<Level> level = Read("generators");
    // The margin leaves room for generators on the outer edges, whose views are centred on the
    // edge itself. Six columns of 50 and 25 on both sides fill the width of 350.
    show(rig, *level, 25);
    rig.draw();
    for (int32_t column = 0; column < 6; ++column) {
        CanvasGenerator* view = rig.field->findGenerator(0, column, Side::Top);
        ASSERT_NE(view, nullptr) << column;
        EXPECT_NE(view->generator, nullptr) << column;
        // Positions are in canvas coordinates, so the margin does not enter into them: column 3
        // gives 3 * 50 + 25 = 175, on the top edge at y 0.
        EXPECT_EQ(view->transform().x(), column * 50 + 25);
        EXPECT_EQ(view->transform().y(), 0);
    }
    ASSERT_NE(rig.field->findGenerator(1, 0, Side::Left), nullptr);
    ASSERT_NE(rig.field->findGenerator(2, 2, Side::Bottom), nullptr);
    EXPECT_TRUE(matches(rig, "generators"));
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

TEST_F(CanvasStructureGpuTest, LiquidsBySixTypesAndTheActiveLevels) {
    testing_support::LogCapture log;
    CanvasRig rig(300, 150);
    std::unique_ptr<Level> level = Read("liquids");
    show(rig, *level);
    rig.field->setLayer(ToolLayer::Liquid);
    // Types 0 to 2 active up to level 3, the others at 0: types 0 to 2 are strong up to level
    // 3 (type 0's 0 and 2 of the last row too), every other cell faint.
    for (int32_t type = 0; type < 3; ++type)
        rig.field->setActiveLiquidLevel(type, 3);
    rig.draw();
    // The levels written in the last row, by column, running from one digit to five.
    const char* texts[] = {"0", "2", "5", "10", "99", "12345"};
    for (int32_t column = 0; column < 6; ++column) {
        // Also covers the lookup below, which uses the view in row 2 without a null check of its
        // own.
        for (int32_t row = 0; row < 3; ++row)
            ASSERT_NE(rig.field->findLiquid(row, column), nullptr) << row << "," << column;
        CanvasLiquid* view = rig.field->findLiquid(2, column);
        EXPECT_EQ(view->transform().x(), column * 50 + 25);
        EXPECT_EQ(view->transform().y(), 125);
        ASSERT_TRUE(view->levelText);
        // A text that was never set becomes an empty string, which matches none of the expected
        // ones, so it fails the comparison.
        EXPECT_EQ(view->levelText->lastText().value_or(""), texts[column]);
    }
    EXPECT_TRUE(matches(rig, "liquids"));
    EXPECT_EQ(problems(log), std::vector<std::string>{});
}

}  // namespace
}  // namespace match3

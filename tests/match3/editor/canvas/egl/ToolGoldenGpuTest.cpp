// The piece and line tools' strokes drawn on llvmpipe, over the editor store's bundles: the
// two-by-two pieces, the jewels and an ice cream with painted balls placed and changed by
// their tools; snakes drawn, flipped one to four times and striped, dogs with their sausage
// lines, bent tracks, nests, cat baskets and a magnet. Compared with
// tests/data/render/rendered/tools-*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at
// them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../PrimitivesRig.h"
#include "app/Device.h"
#include "display/support/GoldenImage.h"
#include "match3/editor/canvas/tool/ToolCoverBlooplet.h"
#include "match3/editor/canvas/tool/ToolCoverBookshelf.h"
#include "match3/editor/canvas/tool/ToolCoverBoomberry.h"
#include "match3/editor/canvas/tool/ToolCoverCage.h"
#include "match3/editor/canvas/tool/ToolCoverCatsBusket.h"
#include "match3/editor/canvas/tool/ToolCoverDog.h"
#include "match3/editor/canvas/tool/ToolCoverDucks.h"
#include "match3/editor/canvas/tool/ToolCoverIceCream.h"
#include "match3/editor/canvas/tool/ToolCoverIceCreamPiece.h"
#include "match3/editor/canvas/tool/ToolCoverJewel.h"
#include "match3/editor/canvas/tool/ToolCoverJewelSmall.h"
#include "match3/editor/canvas/tool/ToolCoverMagnet.h"
#include "match3/editor/canvas/tool/ToolCoverNest.h"
#include "match3/editor/canvas/tool/ToolCoverSnake.h"
#include "match3/editor/canvas/tool/ToolCoverSnakeStripes.h"
#include "match3/editor/canvas/tool/ToolTrack.h"
#include "support/CanvasRig.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using Points = std::vector<std::pair<double, double>>;

// Canvas point of a cell's centre.
std::pair<double, double> At(int32_t row, int32_t column) {
    return {column * 50.0 + 25, row * 50.0 + 25};
}

// The rig's field over a board of normal cells with colourless chips, with the editing
// primitives the tools go through.
class ToolGoldenGpuTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); }
    ~ToolGoldenGpuTest() override { ToolCoverCatsBusket::ResetForTesting(); }

    void board(int32_t rows, int32_t columns) {
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                Cell& cell = level.field.cells.getCell(r, c);
                cell.type = &CellType::Normal;
                cell.setChip(
                    ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Colorless), nullptr));
            }
        }
        rig.field->reload(&level, false);
        rig.field->cellPrimitives = &cells;
    }
    // A touch of the tool through the points with the keys held, as the canvas input gives it.
    void touch(Tool& tool, const Points& points, const std::vector<int32_t>& keys = {}) {
        kestrel::GlobalKeyState& held = kestrel::GlobalKeyState::Instance();
        for (int32_t k : keys)
            held.keyDown(k);
        tool.select(*rig.field);
        tool.touching = true;
        tool.onTouchBegin(points.front().first, points.front().second);
        for (const auto& [x, y] : points)
            tool.onTouchMove(x, y);
        tool.onTouchEnd(points.back().first, points.back().second, false);
        tool.touching = false;
        tool.deselect();
        for (int32_t k : keys)
            held.keyUp(k);
    }
    kestrel::Bitmap frame() {
        rig.field->cellPrimitives = nullptr;
        rig.field->reload(&level, false);
        rig.field->setScrollCenterXY(rig.field->width() / 2, rig.field->height() / 2);
        return rig.draw();
    }

    // The warnings and errors of the run (a symbol the store lacks, for one).
    std::vector<std::string> problems() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.level == "warning" || line.level == "error")
                out.push_back(line.sender + ": " + line.text);
        return out;
    }

    testing_support::LogCapture log;
    testing_support::CanvasRig rig{500, 400};
    Level level;
    testing_support::RecordingReports reports;
    CanvasStructurePrimitives structure{*rig.field, reports};
    CanvasCellPrimitives cells{*rig.field, reports, structure};
};

TEST_F(ToolGoldenGpuTest, PiecesPlacedAndChangedByTheirTools) {
    board(8, 10);
    ToolCoverDucks ducks;
    touch(ducks, {{50, 50}}, {51});
    ToolCoverBoomberry boomberry;
    touch(boomberry, {{150, 50}});
    touch(boomberry, {{150, 50}});
    ToolCoverBlooplet blooplet;
    touch(blooplet, {{250, 50}});
    touch(blooplet, {{250, 50}}, {17});
    ToolCoverBookshelf bookshelf;
    touch(bookshelf, {{350, 50}});
    ToolCoverCage cage;
    touch(cage, {{450, 50}});
    ToolCoverIceCream iceCream;
    touch(iceCream, {{50, 200}});
    ToolCoverIceCreamPiece red(Color::Red);
    touch(red, {At(3, 0), At(3, 1)});
    ToolCoverIceCreamPiece blue(Color::Blue);
    touch(blue, {At(4, 1)});
    touch(iceCream, {At(4, 0)}, {17});
    ToolCoverJewel jewel(Color::Blue);
    touch(jewel, {At(4, 4)});
    touch(jewel, {At(4, 4)}, {17});
    ToolCoverJewelSmall small(Color::Red);
    touch(small, {{350, 200}});
    ToolCoverJewelSmall smallGreen(Color::Green);
    touch(smallGreen, {{450, 200}});
    touch(smallGreen, {{450, 200}}, {17});
    ToolCoverDucks ducksLow;
    touch(ducksLow, {{100, 350}}, {49});
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(frame(), "rendered/tools-pieces"));
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(ToolGoldenGpuTest, LinesDrawnByTheirTools) {
    board(8, 10);
    ToolCoverSnake snake;
    ToolCoverSnakeStripes stripes;
    // Five snakes: the first as drawn, the others flipped one to four times.
    for (int32_t r = 0; r < 5; ++r) {
        touch(snake, {At(r, 0), At(r, 4)});
        for (int32_t k = 0; k < r; ++k)
            touch(snake, {At(r, 2)});
    }
    touch(stripes, {At(0, 1)});
    touch(stripes, {At(0, 2)});
    touch(stripes, {At(0, 2)});
    touch(snake, {At(4, 3)}, {17});
    ToolCoverDog dog;
    touch(dog, {At(0, 5), At(0, 8)});
    touch(dog, {At(4, 9), At(1, 9)});
    touch(dog, {At(3, 5)});
    ToolTrack track;
    touch(track, {{255, 125}, {325, 125}, {375, 125}, {375, 145}, {375, 175}, {375, 225}});
    touch(track, {{275, 325}, {275, 375}});
    ToolCoverNest horizontal(Direction::Horizontal);
    ToolCoverNest vertical(Direction::Vertical);
    touch(horizontal, {{50, 275}});
    touch(horizontal, {At(5, 1)}, {17});
    touch(vertical, {{125, 300}});
    touch(vertical, {{175, 300}});
    touch(vertical, {At(6, 3)}, {17});
    ToolCoverCatsBusket basket;
    touch(basket, {At(7, 0), At(7, 1), At(7, 2)});
    ToolCoverCatsBusket redCat(&Color::Red);
    ToolCoverCatsBusket blueCat(&Color::Blue);
    touch(redCat, {{15, 365}, {65, 365}});
    touch(blueCat, {{85, 385}, {135, 385}});
    touch(redCat, {{135, 365}}, {16});
    ToolCoverMagnet magnet;
    touch(magnet, {At(6, 7), {390, 320}});
    touch(magnet, {At(7, 8)});
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(frame(), "rendered/tools-lines"));
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace match3

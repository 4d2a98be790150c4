// The collector covers on llvmpipe: big jewel boxes of 9 and 4 jewels in each colour and an
// empty one, small boxes of 7 in each colour, of 4 and of 0, baths of 1 to 8 ducks, ice creams
// with 1 to 4 balls and none, bookshelves closed and open with 3 and 10 books, boomberries with
// 0, 3 and 8 berries lit and blooplet boxes of 0 to 4 (tests/tools/level_fixtures.py,
// "views-collectors"), played through the field harness over the board store with the camera on
// the whole board. The store draws each piece of these covers as a plain picture of its own
// (tests/tools/field_store_collectors.py), so the images show where each piece stands and in
// which order the layers draw. Also: the board at 0.1 s steps after one scripted hit each on a
// big jewel box, an ice cream and a bookshelf (the box shaking and a jewel leaving it, a ball
// and a book flying off: the store's box and book effects move at a steady speed), each frame
// differing from the one before where the box, the jewel and the book are.
// Compared with tests/data/views-collectors/*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew
// (look at them before committing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/cover/CoverLayer.h"
#include "math/Matrix2D.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"
#include "support/SettledBoardCheck.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-collectors.match3";
constexpr int32_t BoardSize = 20;
constexpr int SettleFrames = 30;

class ViewsCollectorsGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.setStageSize(640, 640);
        harness.start();
        harness.camera().setMinFieldSize(BoardSize, BoardSize);
        random.emplace(SequenceRandom::Golden(65));
        harness.loadGame(Board);
        settle(SettleFrames);
        // Each chip the frames show stands at its cell.
        EXPECT_EQ(testsupport::SettledBoardFaults(harness.field()), std::vector<std::string>{});
    }

    void settle(int frames) {
        for (int i = 0; i < frames; ++i)
            harness.step(1.0 / 60);
    }

    // The main piece of the cover of the layer within the block from (row, column).
    template <class Piece>
    Piece* coverAt(int32_t row, int32_t column, int32_t size, int32_t layer) {
        Field& field = harness.field().requireEngine().field();
        for (int32_t r = row; r < row + size; ++r)
            for (int32_t c = column; c < column + size; ++c)
                if (EngineCell* cell = field.getAnyCell(r, c))
                    if (auto* piece = dynamic_cast<Piece*>(cell->covers.find(layer));
                        piece && piece->isMainPiece())
                        return piece;
        return nullptr;
    }

    // The pixels of the frames that differ (by more than 8 in a channel) within the stage
    // rectangle over the cells from (row, column), rows × columns of them.
    int64_t changedOver(const kestrel::Bitmap& a, const kestrel::Bitmap& b, int32_t row,
                        int32_t column, int32_t rows, int32_t columns) {
        const kestrel::Matrix2D& world = harness.view().content().getGlobalTransform();
        const double cell = harness.field().constants.CellSize;
        kestrel::Point2D from, to;
        world.transformPoint((column - 0.5) * cell, (row - 0.5) * cell, from);
        world.transformPoint((column + columns - 0.5) * cell, (row + rows - 0.5) * cell, to);
        int64_t changed = 0;
        for (int32_t y = std::max(0, static_cast<int32_t>(from.y));
             y < std::min(a.height, static_cast<int32_t>(to.y)); ++y) {
            for (int32_t x = std::max(0, static_cast<int32_t>(from.x));
                 x < std::min(a.width, static_cast<int32_t>(to.x)); ++x) {
                const size_t at = (static_cast<size_t>(y) * a.width + x) * 4;
                for (size_t k = 0; k < 4; ++k) {
                    if (std::abs(a.pixels[at + k] - b.pixels[at + k]) > 8) {
                        ++changed;
                        break;
                    }
                }
            }
        }
        return changed;
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

TEST_F(ViewsCollectorsGpuTest, EveryCollectorOnTheBoard) {
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-collectors/board"));
}

TEST_F(ViewsCollectorsGpuTest, AHitOnABoxAnIceCreamAndAShelfFramedAtTenthsOfASecond) {
    auto* box = coverAt<CoverJewelBoxPiece>(0, 0, 3, CoverLayer::Jewel);
    auto* creamMain = coverAt<CoverIceCreamPiece>(14, 8, 2, CoverLayer::IceCream);
    auto* shelf = coverAt<CoverBookshelfPiece>(16, 2, 2, CoverLayer::Bookshelf);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(creamMain, nullptr);
    ASSERT_NE(shelf, nullptr);
    // The block's right-bottom piece, with the fourth ball.
    Field& field = harness.field().requireEngine().field();
    EngineCell* corner = field.getAnyCell(creamMain->cell->row + 1, creamMain->cell->column + 1);
    ASSERT_NE(corner, nullptr);
    auto* cream = dynamic_cast<CoverIceCreamPiece*>(corner->covers.find(CoverLayer::IceCream));
    ASSERT_NE(cream, nullptr);
    ASSERT_NE(cream->color, nullptr);
    // The engine lowers its counts, then reports.
    --box->count;
    harness.field().onCoverJewelLevelDestroyed(box);
    cream->color = nullptr;
    harness.field().onCoverIceCreamBallDestroyed(cream);
    --shelf->books;
    harness.field().onCoverBookshelfLevelDestroyed(shelf);
    std::vector<kestrel::Bitmap> frames{harness.drawView()};
    for (int step = 1; step <= 3; ++step) {
        settle(6);
        frames.push_back(harness.drawView());
        EXPECT_TRUE(testsupport::MatchesFieldGolden(frames.back(),
                                                    "views-collectors/hit-" + std::to_string(step)))
            << step;
    }
    // Each tenth of a second moves the shaking box and the jewel leaving it (over the box's
    // 3 x 3 block from (0, 0)) and the book leaving the shelf (over its 2 x 2 block from
    // (16, 2) and the two rows above).
    for (size_t k = 1; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(changedOver(frames[k - 1], frames[k], 0, 0, 3, 3), 100);
        EXPECT_GT(changedOver(frames[k - 1], frames[k], 14, 2, 4, 2), 20);
    }
}

}  // namespace
}  // namespace match3

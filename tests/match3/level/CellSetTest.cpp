/*
 * Pins the sparse sets that hold a level's cells, borders and corners by row and column, and the
 * gravity rules read from them. The sets share one scheme: a position is turned into a spiral key,
 * find returns null where get would create a record, and iteration follows ascending keys whatever
 * the order of insertion. A border or corner touches several cells, so it is filed under one of
 * them and reached from the others by side. Border gravity falls back on which cells exist, and
 * corner gravity in turn falls back on the borders.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "error/Error.h"
#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellSet.h"
#include "match3/level/CellType.h"
#include "match3/level/CornerSet.h"
#include "match3/level/ICellBorderVisitor.h"
#include "match3/level/ICellCornerVisitor.h"
#include "match3/level/ICellVisitor.h"
#include "match3/level/Side.h"

namespace match3 {
namespace {

using Position = std::pair<int32_t, int32_t>;

std::vector<Position> visitOrder(CellSet& cells) {
    std::vector<Position> order;
    cells.visit([&](int32_t r, int32_t c, Cell&) { order.emplace_back(r, c); });
    return order;
}

TEST(CellSetTest, VisitsInAscendingSpiralOrder) {
    CellSet cells;
    // Cells are made in falling row and column order, so insertion order cannot pass for key
    // order.
    for (int32_t r = 2; r >= 0; --r) {
        for (int32_t c = 2; c >= 0; --c)
            cells.getCell(r, c);
    }
    // Rings come first, by the larger of |row| and |column|; inside a ring cells are sorted by
    // column, then by row. Ring 2 of this board is therefore (2,0), (2,1), (0,2), (1,2), (2,2).
    EXPECT_EQ(visitOrder(cells),
              (std::vector<Position>{
                  {0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
    CellSet around;
    for (int32_t r = -1; r <= 1; ++r) {
        for (int32_t c = -1; c <= 1; ++c)
            around.getCell(r, c);
    }
    EXPECT_EQ(visitOrder(around),
              (std::vector<Position>{
                  {0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}));
}

TEST(CellSetTest, FindGetRemove) {
    CellSet cells;
    EXPECT_EQ(cells.findCell(0, 0), nullptr);
    Cell& a = cells.getCell(-3, 4);
    EXPECT_EQ(&cells.getCell(-3, 4), &a);
    EXPECT_EQ(cells.findCell(-3, 4), &a);
    cells.removeCell(-3, 4);
    cells.removeCell(-3, 4);
    EXPECT_EQ(cells.findCell(-3, 4), nullptr);
    EXPECT_EQ(cells.count(), 0u);
    // Positions beyond the spiral index's range hold nothing and cannot be made.
    EXPECT_EQ(cells.findCell(2147483647, 0), nullptr);
    EXPECT_THROW(cells.getCell(2147483647, 0), kestrel::RangeError);
}

TEST(CellSetTest, VisitSkipsRemovedAndIgnoresAddedCells) {
    CellSet cells;
    cells.getCell(0, 0);
    cells.getCell(1, 0);
    cells.getCell(0, 1);
    std::vector<Position> seen;
    // The walk covers the keys present at its start. (1,0) was among them but is gone when its
    // turn comes, so it is passed over. (-1,-1) sorts right after (0,0), where a walk over the
    // live set would meet it.
    cells.visit([&](int32_t r, int32_t c, Cell&) {
        seen.emplace_back(r, c);
        if (r == 0 && c == 0) {
            cells.removeCell(1, 0);
            cells.getCell(-1, -1);  // a lower key than what is left, added mid-visit
            cells.getCell(5, 5);
        }
    });
    EXPECT_EQ(seen, (std::vector<Position>{{0, 0}, {0, 1}}));
    EXPECT_EQ(cells.count(), 4u);
}

TEST(CellSetTest, FarCellsTakeTheirPlaceInTheSpiralOrder) {
    // (200, 0) and (-300, 7) lie past the flat slots of the board's keys, in outer rings.
    CellSet cells;
    cells.getCell(-300, 7);
    cells.getCell(1, 1);
    Cell& far = cells.getCell(200, 0);
    cells.getCell(0, 0);
    // Ring 200 comes before ring 300, although (-300,7) was made first.
    EXPECT_EQ(visitOrder(cells), (std::vector<Position>{{0, 0}, {1, 1}, {200, 0}, {-300, 7}}));
    EXPECT_EQ(cells.findCell(200, 0), &far);
    EXPECT_EQ(cells.count(), 4u);
    cells.removeCell(200, 0);
    cells.removeCell(1, 1);
    EXPECT_EQ(cells.findCell(200, 0), nullptr);
    EXPECT_EQ(visitOrder(cells), (std::vector<Position>{{0, 0}, {-300, 7}}));
    cells.reset();
    EXPECT_FALSE(cells.hasAny());
    EXPECT_EQ(cells.findCell(-300, 7), nullptr);
    cells.getCell(2, 2);
    EXPECT_EQ(visitOrder(cells), (std::vector<Position>{{2, 2}}));
}

TEST(CellSetTest, NestedVisitsKeepTheirOwnKeyLists) {
    CellSet outer;
    CellSet inner;
    for (int32_t c = 0; c < 40; ++c)
        outer.getCell(0, c);
    for (int32_t c = 0; c < 3; ++c)
        inner.getCell(c, 0);
    size_t outerVisits = 0;
    size_t innerVisits = 0;
    outer.visit([&](int32_t, int32_t, Cell&) {
        ++outerVisits;
        inner.visit([&](int32_t, int32_t, Cell&) { ++innerVisits; });
        // Visits the set that is already being walked; its 40 keys must survive this for the outer
        // walk to end at 40 visits. The inner set adds 40 * 3 = 120.
        outer.visit([&](int32_t, int32_t, Cell&) {});
    });
    EXPECT_EQ(outerVisits, 40u);
    EXPECT_EQ(innerVisits, 120u);
}

class BorderRecorder : public ICellBorderVisitor {
public:
    void visitBorder(int32_t row, int32_t column, const Side& side, CellBorder&) override {
        seen.push_back(std::to_string(row) + "," + std::to_string(column) + "," +
                       std::string(side.id));
    }
    std::vector<std::string> seen;
};

TEST(BorderSetTest, SidesShareRecordsAndStartWithTheirDefaultGravity) {
    CellSet cells;
    BorderSet borders(cells);
    // The left border of (2,3) and the right one of (2,2) are one record. Records are filed by a
    // cell's right or bottom side, so left and top are looked up at the neighbour.
    CellBorder& left = borders.getBorder(2, 3, Side::Left);
    EXPECT_EQ(&borders.getBorder(2, 2, Side::Right), &left);
    EXPECT_EQ(left.gravity, CellBorder::GRAVITY_NONE);
    CellBorder& top = borders.getBorder(2, 3, Side::Top);
    EXPECT_EQ(&borders.getBorder(1, 3, Side::Bottom), &top);
    EXPECT_EQ(top.gravity, CellBorder::GRAVITY_DOWN);
    EXPECT_EQ(borders.findBorder(2, 3, Side::Bottom), nullptr);
    EXPECT_EQ(borders.findBorder(2, 3, Side::RightTop), nullptr);
    // A diagonal side names no border: looking it up gives null, asking for a record throws.
    EXPECT_THROW(borders.getBorder(2, 3, Side::RightTop), kestrel::RangeError);

    BorderRecorder order;
    borders.getBorder(0, 0, Side::Right);
    borders.getBorder(0, 0, Side::Bottom);
    borders.iterate(order);
    // Of one cell's two borders the bottom one comes first; (1,3) lies in an outer ring.
    EXPECT_EQ(order.seen,
              (std::vector<std::string>{"0,0,bottom", "0,0,right", "2,2,right", "1,3,bottom"}));
    borders.removeBorder(2, 3, Side::Top);
    EXPECT_EQ(borders.findBorder(1, 3, Side::Bottom), nullptr);
}

TEST(BorderSetTest, BorderKeysBeyondTheKeyRangeAreRefused) {
    CellSet cells;
    BorderSet borders(cells);
    // The spiral index of this cell fits 32 bits, twice it does not.
    EXPECT_EQ(borders.findBorder(20000, 0, Side::Right), nullptr);
    // The rings inside ring 20000 alone hold 39999 * 39999 = 1599920001 cells, and twice that is
    // more than 2147483647.
    EXPECT_THROW(borders.getBorder(20000, 0, Side::Right), kestrel::RangeError);
    EXPECT_FALSE(borders.hasGravity(20000, 0, Side::Bottom, false));
}

// A column of three cells (0,0), (1,0), (2,0) and a lone cell (0,2).
struct Column {
    // The cells are added after `borders` was built on them, and the gravity tests still count
    // them: the border set works on the live cell set. `cells` therefore has to be declared, and
    // so constructed, first.
    Column() : borders(cells) {
        for (int32_t r = 0; r < 3; ++r)
            cells.getCell(r, 0);
        cells.getCell(0, 2);
    }
    CellSet cells;
    BorderSet borders;
};

TEST(BorderSetTest, DefaultGravityFallsBetweenExistingCells) {
    Column f;
    struct Case {
        int32_t row, column;
        const Side* side;
        bool includeAutoDown;
        bool expected;
    };
    // Without a filed border there is only downward gravity, and it needs a cell below.
    // includeAutoDown drops that need, as the two (2,0) rows show, but opens no other side.
    const Case cases[] = {
        {0, 0, &Side::Bottom, false, true},  {1, 0, &Side::Bottom, false, true},
        {2, 0, &Side::Bottom, false, false},  // nothing below
        {2, 0, &Side::Bottom, true, true},   {0, 2, &Side::Bottom, false, false},
        {1, 0, &Side::Top, true, false},     {1, 0, &Side::Left, true, false},
        {1, 0, &Side::Right, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " " << c.side->id);
        EXPECT_EQ(f.borders.hasGravity(c.row, c.column, *c.side, c.includeAutoDown), c.expected);
    }
    // The masks hold sides as seen from the asked cell: (1,0) sends through its bottom and
    // receives through its top.
    EXPECT_EQ(f.borders.findOutgoingGravity(1, 0, false), Side::Bottom.bit);
    EXPECT_EQ(f.borders.findIngoingGravity(1, 0, false), Side::Top.bit);
    // A blocked cell below counts as a cell.
    f.cells.getCell(2, 0).type = &CellType::Blocked;
    EXPECT_TRUE(f.borders.hasGravity(1, 0, Side::Bottom, false));
    EXPECT_EQ(f.borders.findIngoingGravity(0, 0, false), 0u);
}

TEST(BorderSetTest, FiledBordersDecide) {
    Column f;
    // One record serves both cells, so turning it upward opens the top of (1,0) and closes the
    // bottom of (0,0) at once.
    f.borders.getBorder(0, 0, Side::Bottom).gravity = CellBorder::GRAVITY_UP;
    EXPECT_TRUE(f.borders.hasGravity(1, 0, Side::Top, false));
    EXPECT_FALSE(f.borders.hasGravity(0, 0, Side::Bottom, false));
    EXPECT_EQ(f.borders.findIngoingGravity(0, 0, false), Side::Bottom.bit);
    // Both bits are set: the top from the filed record, the bottom from the default, since (2,0)
    // exists.
    EXPECT_EQ(f.borders.findOutgoingGravity(1, 0, false), Side::Top.bit | Side::Bottom.bit);

    f.borders.getBorder(1, 0, Side::Bottom).gravity = CellBorder::GRAVITY_NONE;
    // A filed GRAVITY_NONE wins over includeAutoDown.
    EXPECT_FALSE(f.borders.hasGravity(1, 0, Side::Bottom, true));
    EXPECT_FALSE(f.borders.hasGravity(2, 0, Side::Top, true));

    // Right borders: 1 carries to the left, 2 to the right, whether or not cells exist.
    f.borders.getBorder(0, 0, Side::Right).gravity = CellBorder::GRAVITY_RIGHT;
    // The left side of (0,2) is filed as the right side of (0,1), which has no cell. Both side
    // borders now lead into that empty position.
    f.borders.getBorder(0, 2, Side::Left).gravity = CellBorder::GRAVITY_LEFT;
    EXPECT_TRUE(f.borders.hasGravity(0, 0, Side::Right, false));
    EXPECT_FALSE(f.borders.hasGravity(0, 1, Side::Left, false));
    EXPECT_TRUE(f.borders.hasGravity(0, 2, Side::Left, false));
    EXPECT_EQ(f.borders.findIngoingGravity(0, 1, false), Side::Left.bit | Side::Right.bit);
}

TEST(BorderSetTest, AutoDiagonals) {
    Column f;
    // Plain downward gravity: slides to the lower left and lower right only.
    EXPECT_EQ(f.borders.findAutoOutgoingDiagonals(1, 0),
              Side::LeftBottom.bit | Side::RightBottom.bit);
    // Without outgoing gravity the slides continue the direction chips enter in.
    f.borders.getBorder(1, 0, Side::Bottom).gravity = CellBorder::GRAVITY_NONE;
    // (1,0) now only receives, from above, and the slides keep that downward direction.
    EXPECT_EQ(f.borders.findAutoOutgoingDiagonals(1, 0),
              Side::LeftBottom.bit | Side::RightBottom.bit);
    // Chips sent upward: slides up-left and up-right.
    f.borders.getBorder(0, 0, Side::Bottom).gravity = CellBorder::GRAVITY_UP;
    // The lower bits are masked out, so this check leaves open whether they are set as well.
    EXPECT_EQ(
        f.borders.findAutoOutgoingDiagonals(1, 0) & ~(Side::LeftBottom.bit | Side::RightBottom.bit),
        Side::LeftTop.bit | Side::RightTop.bit);
}

TEST(CornerSetTest, CornersAreFiledUnderTheCellAboveLeft) {
    CornerSet corners;
    // Four cells meet at a corner. The one between (2,2) and (3,3) is filed under (2,2) and is
    // reached from each of the four by its own diagonal side.
    CellCorner& c = corners.getCorner(3, 3, Side::LeftTop);
    EXPECT_EQ(c.gravity, CellCorner::GRAVITY_AUTO);
    EXPECT_EQ(corners.findCorner(2, 2, Side::RightBottom), &c);
    EXPECT_EQ(corners.findCorner(2, 3, Side::LeftBottom), &c);
    EXPECT_EQ(corners.findCorner(3, 2, Side::RightTop), &c);
    EXPECT_EQ(corners.findCorner(3, 3, Side::Top), nullptr);
    EXPECT_THROW(corners.getCorner(3, 3, Side::Top), kestrel::RangeError);
    corners.removeCorner(2, 2, Side::RightBottom);
    EXPECT_EQ(corners.findCorner(3, 3, Side::LeftTop), nullptr);
}

class CornerRecorder : public ICellCornerVisitor {
public:
    void visitCorner(int32_t row, int32_t column, CellCorner&) override {
        seen.emplace_back(row, column);
    }
    std::vector<Position> seen;
};

TEST(CornerSetTest, IterateReportsTheCellAboveLeft) {
    CornerSet corners;
    corners.getCorner(1, 1, Side::RightBottom);
    // The top left corner of (0,0) is filed under (-1,-1), so keys can lie outside the board. Ring
    // 1 starts with that position and ends with (1,1), whichever was made first.
    corners.getCorner(0, 0, Side::LeftTop);
    CornerRecorder r;
    corners.iterate(r);
    EXPECT_EQ(r.seen, (std::vector<Position>{{-1, -1}, {1, 1}}));
}

TEST(CornerSetTest, DiagonalSlides) {
    CellSet cells;
    BorderSet borders(cells);
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c)
            cells.getCell(r, c);
    }
    CornerSet corners;
    // No corner records: plain downward gravity allows only the downward slides.
    EXPECT_TRUE(corners.hasDiagonal(borders, 1, 1, Side::LeftBottom));
    EXPECT_TRUE(corners.hasDiagonal(borders, 1, 1, Side::RightBottom));
    EXPECT_FALSE(corners.hasDiagonal(borders, 1, 1, Side::LeftTop));
    EXPECT_FALSE(corners.hasDiagonal(borders, 1, 1, Side::RightTop));
    EXPECT_FALSE(corners.hasDiagonal(borders, 1, 1, Side::Bottom));

    // The bit opens one direction only: (1,1) may slide to (2,2), and the way back stays shut.
    corners.getCorner(1, 1, Side::RightBottom).gravity = CellCorner::GRAVITY_RIGHT_BOTTOM_BIT;
    EXPECT_TRUE(corners.hasDiagonal(borders, 1, 1, Side::RightBottom));
    EXPECT_FALSE(corners.hasDiagonal(borders, 2, 2, Side::LeftTop));

    // Gravity 0 allows nothing, whatever the borders say; exactly 16 follows them.
    corners.getCorner(1, 1, Side::LeftBottom).gravity = CellCorner::GRAVITY_NONE;
    EXPECT_FALSE(corners.hasDiagonal(borders, 1, 1, Side::LeftBottom));
    corners.getCorner(1, 1, Side::LeftBottom).gravity = CellCorner::GRAVITY_AUTO;
    EXPECT_TRUE(corners.hasDiagonal(borders, 1, 1, Side::LeftBottom));

    // Each bit answers for its own slide through the corner below right of (0,0).
    struct Case {
        int32_t gravity;
        int32_t row, column;
        const Side* side;
    };
    // The four cells round one corner, each with the slide that leaves it through that corner:
    // (1,1) goes up left to (0,0), (0,1) goes down left to (1,0).
    const Case slides[] = {
        {CellCorner::GRAVITY_LEFT_TOP_BIT, 1, 1, &Side::LeftTop},
        {CellCorner::GRAVITY_LEFT_BOTTOM_BIT, 0, 1, &Side::LeftBottom},
        {CellCorner::GRAVITY_RIGHT_TOP_BIT, 1, 0, &Side::RightTop},
        {CellCorner::GRAVITY_RIGHT_BOTTOM_BIT, 0, 0, &Side::RightBottom},
    };
    for (const Case& on : slides) {
        corners.getCorner(0, 0, Side::RightBottom).gravity = on.gravity;
        for (const Case& probe : slides) {
            SCOPED_TRACE(testing::Message() << on.gravity << " " << probe.side->id);
            // Compares addresses, so both loops have to run by reference over the same array. Of
            // the 16 pairs only the 4 where the bit belongs to the slide are allowed.
            EXPECT_EQ(corners.hasDiagonal(borders, probe.row, probe.column, *probe.side),
                      &probe == &on);
        }
    }
}

}  // namespace
}  // namespace match3

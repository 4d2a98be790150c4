/*
 * Tests how LiquidCellSet picks a flow side for a cell, how liquid records are stored, read and
 * changed, and how PortalSet holds, removes and disposes portals. The flow tests draw a Field, ask
 * flow() about one position and compare the side's id through name(). Gravity on the borders
 * decides before liquid levels do, so a test of the level rules has to rule gravity out first, for
 * instance by drawing a single row or by setting the borders' gravity to 0.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellSet.h"
#include "match3/level/CellType.h"
#include "match3/level/IPortalVisitor.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/LiquidCellSet.h"
#include "match3/level/Portal.h"
#include "match3/level/PortalSet.h"
#include "match3/level/Side.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

struct Liquid {
    int32_t row, column, level, type;
};

// A small field drawn row by row: 'N' a normal cell, 'B' blocked, 'F' fallthrough, '.' no
// cell; liquid records listed apart.
struct Field {
    // A string's position in rows is the row index and a character's position in the string is the
    // column. Liquid records are set independently of the drawing, so one may lie where no cell
    // was drawn.
    Field(std::initializer_list<const char*> rows, std::initializer_list<Liquid> liquids)
        : borders(cells) {
        int32_t r = 0;
        for (const char* row : rows) {
            for (int32_t c = 0; row[c]; ++c) {
                const char k = row[c];
                // The column still advances past a '.', so in "B.N" the N lands in column 2.
                if (k == '.')
                    continue;
                // Any character other than '.', 'B' and 'F' ends up here as a normal cell, so a
                // mistyped letter goes unnoticed.
                cells.getCell(r, c).type = k == 'B'   ? &CellType::Blocked
                                           : k == 'F' ? &CellType::Fallthrough
                                                      : &CellType::Normal;
            }
            ++r;
        }
        for (const Liquid& l : liquids)
            liquid.getCell(l.row, l.column).setLiquidValue(l.level, l.type);
    }
    const Side* flow(int32_t r, int32_t c) const {
        return liquid.getFlowDirection(cells, borders, r, c);
    }
    // Must stay declared before borders: members are initialised in declaration order and borders
    // is constructed from cells.
    CellSet cells;
    BorderSet borders;
    LiquidCellSet liquid;
};

// Turns the null side, which means no flow direction, into "none", so that every expectation can
// be a plain string.
std::string name(const Side* side) {
    return side ? std::string(side->id) : "none";
}

TEST(LiquidFlowTest, GravityDecidesFirst) {
    // A column: the middle cell has cells above and below, the top cell only below.
    Field column({"N", "N", "N"}, {{0, 0, 1, 0}, {1, 0, 1, 0}});
    // The answer is the side the liquid comes from: gravity enters the middle cell from above,
    // hence "top".
    EXPECT_EQ(name(column.flow(1, 0)), "top");
    EXPECT_EQ(name(column.flow(0, 0)), "top");  // from the flipped outgoing gravity
    // Gravity alone decides, record or not.
    EXPECT_EQ(name(column.flow(2, 0)), "top");

    // Chips carried to the right across (0,0)|(0,1): the liquid advances to the left.
    Field row({"NN"}, {});
    // One border serves both cells. For (0,1) it is incoming gravity on the left side; for (0,0)
    // it is outgoing gravity to the right, which is flipped to the left.
    row.borders.getBorder(0, 0, Side::Right).gravity = CellBorder::GRAVITY_RIGHT;
    EXPECT_EQ(name(row.flow(0, 1)), "left");
    EXPECT_EQ(name(row.flow(0, 0)), "left");
}

TEST(LiquidFlowTest, LevelsDecideWhereGravityDoesNot) {
    // Three same-type records on cells without vertical neighbours.
    Field f({"NNN"}, {{0, 0, 1, 0}, {0, 1, 2, 0}, {0, 2, 3, 0}});
    // Level 1 at (0,0) has level 2 beside it on the right, and the higher same-type neighbour is
    // chosen.
    EXPECT_EQ(name(f.flow(0, 0)), "right");
    EXPECT_EQ(name(f.flow(0, 1)), "right");  // its higher neighbour
    // Level 3 has no higher neighbour, and the missing cells around it do not settle the matter.
    // Level 2 on the left is lower, so the opposite side, right, is the answer.
    EXPECT_EQ(name(f.flow(0, 2)), "right");  // walls tie; the lower neighbour, flipped
    // No record and no gravity: none.
    Field empty({"NNN"}, {});
    EXPECT_EQ(name(empty.flow(0, 1)), "none");
}

// Each case asks only about the centre cell (1,1) of a 3x3 drawing; the other cells and records
// are there to compete for its answer.
TEST(LiquidFlowTest, Table) {
    struct Case {
        const char* what;
        std::vector<const char*> rows;
        std::vector<Liquid> liquids;
        bool closeBorders;  // file all four borders of (1,1) with gravity 0
        const char* expected;
    };
    // Worked through for the first case: the centre has level 2, left and right tie at 5, so
    // neither wins. The record below has level 1, which is lower, and flipping bottom gives "top".
    // That record sits at (2,1), where no cell is drawn.
    const std::vector<Case> cases = {
        {"left and right equally higher: the lower neighbour decides",
         {"...", "NNN", "..."},
         {{1, 0, 5, 0}, {1, 1, 2, 0}, {1, 2, 5, 0}, {2, 1, 1, 0}},
         true,
         "top"},
        {"only a blocked left neighbour is a candidate",
         {"NNN", "BNN", "NNN"},
         {{1, 1, 1, 0}},
         true,
         "left"},
        {"a fallthrough neighbour counts as a wall too",
         {"NNN", "NNF", "NNN"},
         {{1, 1, 1, 0}},
         true,
         "right"},
        {"another liquid beats a wall of the same rank by its lower level",
         {"NNN", "NN.", "NNN"},
         {{1, 1, 4, 0}, {0, 1, 9, 1}},
         true,
         "top"},
        {"a same-type higher neighbour outranks other liquids and walls",
         {"NNN", "NN.", "NNN"},
         {{1, 1, 4, 0}, {0, 1, 0, 1}, {2, 1, 7, 0}},
         true,
         "bottom"},
        {"the lower of two higher same-type neighbours",
         {"NNN", "NNN", "NNN"},
         {{1, 1, 1, 0}, {1, 0, 3, 0}, {1, 2, 2, 0}},
         true,
         "right"},
        {"walls all round and nothing lower: none",
         {"...", ".N.", "..."},
         {{1, 1, 1, 0}},
         false,
         "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts empty and is filled by hand, because the rows and liquids of a case are vectors
        // while the constructor takes initializer lists. The letters must keep the same meaning as
        // in Field.
        Field f({}, {});
        for (size_t r = 0; r < c.rows.size(); ++r) {
            for (int32_t col = 0; c.rows[r][col]; ++col) {
                const char k = c.rows[r][col];
                if (k == '.')
                    continue;
                f.cells.getCell(static_cast<int32_t>(r), col).type = k == 'B' ? &CellType::Blocked
                                                                     : k == 'F'
                                                                         ? &CellType::Fallthrough
                                                                         : &CellType::Normal;
            }
        }
        for (const Liquid& l : c.liquids)
            f.liquid.getCell(l.row, l.column).setLiquidValue(l.level, l.type);
        // With cells above or below, gravity would answer before the levels are looked at, as in
        // the column test. Zero on all four borders leaves the choice to the neighbours.
        if (c.closeBorders) {
            for (const Side* side : Side::PrimaryCW)
                f.borders.getBorder(1, 1, *side).gravity = 0;
        }
        EXPECT_EQ(name(f.flow(1, 1)), c.expected);
    }
}

// The records are added with row 1 first, yet row 0 is written first, so the output does not
// follow insertion order.
TEST(LiquidCellSetTest, StoreAndReadKeepTheLastValuesOfAPosition) {
    LiquidCellSet set;
    EXPECT_FALSE(set.hasAny());
    set.getCell(1, 0).setLiquidValue(3, 1);
    set.getCell(0, 0).setLiquidValue(2, 0);
    EXPECT_TRUE(set.hasAny());
    const std::string json = storedJson([&](kestrel::IStore& s) { set.store(s); });
    EXPECT_EQ(json,
              "{\"cells\":[{\"row\":0,\"col\":0,\"level\":2,\"type\":0},"
              "{\"row\":1,\"col\":0,\"level\":3,\"type\":1}]}");

    LiquidCellSet back;
    testing_io::binaryRoundTrip([&](kestrel::IStore& s) { set.store(s); },
                                [&](kestrel::IRead& r) { back.read(r); });
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { back.store(s); }), json);

    // The second record for (4,5) leaves out its type. It replaces the first one entirely: the
    // type becomes 0 instead of staying 1.
    JsonRead twice(
        R"({"cells":[{"row":4,"col":5,"level":1,"type":1},{"row":4,"col":5,"level":7}]})");
    LiquidCellSet read;
    read.read(twice.reader);
    ASSERT_NE(read.findCell(4, 5), nullptr);
    EXPECT_EQ(read.findCell(4, 5)->level, 7);
    EXPECT_EQ(read.findCell(4, 5)->type, 0);
}

// A new cell starts at level 0 and type 0, so setting exactly those values reports no change. A
// change of the type alone or of the level alone is enough for true.
TEST(LiquidCellTest, SetLiquidValueTellsWhetherAnythingChanged) {
    LiquidCell* cell = LiquidCell::Make();
    EXPECT_FALSE(cell->setLiquidValue(0, 0));
    EXPECT_TRUE(cell->setLiquidValue(0, 2));
    EXPECT_TRUE(cell->setLiquidValue(1, 2));
    EXPECT_FALSE(cell->setLiquidValue(1, 2));
    cell->dispose();
}

// Collects the visited portals in iteration order. It only keeps pointers; disposing the portals
// is left to the set.
class PortalRecorder : public IPortalVisitor {
public:
    void visitPortal(Portal& portal) override { seen.push_back(&portal); }
    std::vector<Portal*> seen;
};

TEST(PortalSetTest, RemoveTakesTheFirstEntryOnly) {
    PortalSet set;
    Portal* a = Portal::Make(Portal::TYPE_NORMAL, 0, 0, 5, 5, Side::Bottom, Side::Top);
    Portal* b = Portal::Make(Portal::TYPE_BELT, 1, 1, 2, 2, Side::Right, Side::Left);
    set.add(a);
    set.add(b);
    set.add(a);
    // The list a, b, a becomes b, a. Removing the last entry would give a, b, and removing every
    // match would leave b alone.
    set.remove(a);
    PortalRecorder r;
    set.iterate(r);
    EXPECT_EQ(r.seen, (std::vector<Portal*>{b, a}));
    // Reading a after the removal is valid because the set still holds its second entry.
    EXPECT_EQ(a->targetRow, 5);
    EXPECT_EQ(a->sourceSide, &Side::Bottom);
    EXPECT_EQ(b->type, "belt");
    EXPECT_EQ(set.get_count(), 2);
    set.reset();
    EXPECT_EQ(set.get_count(), 0);
}

// If reset disposed a once per entry, the pool would hold it twice, and two later calls of Make
// could return the same portal to two owners.
TEST(PortalSetTest, APortalHeldTwiceIsDisposedOnce) {
    PortalSet set;
    Portal* a = Portal::Make(Portal::TYPE_NORMAL, 0, 0, 1, 1, Side::Bottom, Side::Top);
    set.add(a);
    set.add(a);
    set.reset();
    // Disposed once: the pool hands it out once, then makes a new one.
    Portal* first = Portal::Make("x", 0, 0, 0, 0, Side::Top, Side::Top);
    // Both portals must be held at the same time here; disposing first before this call could
    // bring the same address back and spoil the comparison.
    Portal* second = Portal::Make("y", 0, 0, 0, 0, Side::Top, Side::Top);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
    first->dispose();
    second->dispose();
}

}  // namespace
}  // namespace match3

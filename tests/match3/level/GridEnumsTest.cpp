/*
 * Checks the fixed values of the grid (sides, directions, colours and cell types) and the shared
 * coordinate objects. Most tests walk a table of expected rows, compare it with the static arrays
 * and then look the same values up by id, number or offset. Results are compared by address, since
 * one value is expected to be one shared object. Side, Direction and CellType lookups and
 * Color::ByID give null for unknown input, while Color::Parse and Color::Exact throw an error that
 * names the index.
 */
#include <gtest/gtest.h>

#include <string>

#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/Coord.h"
#include "match3/level/Direction.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/Side.h"

namespace match3 {
namespace {

// One expected side. The place of a row in the table is also the expected index, and the bit is 1
// shifted by that index: lefttop has index 5 and bit 32. A null direction marks a diagonal.
struct SideRow {
    const Side* side;
    const char* id;
    uint32_t bit;
    int32_t offsetRow;
    int32_t offsetColumn;
    const Direction* direction;
    int32_t straightIndex;
    const Side* opposite;
};

TEST(SideTest, TableOfAllSides) {
    const SideRow rows[] = {
        {&Side::Right, "right", 1, 0, 1, &Direction::Horizontal, 0, &Side::Left},
        {&Side::RightBottom, "rightbottom", 2, 1, 1, nullptr, 0, &Side::LeftTop},
        {&Side::Bottom, "bottom", 4, 1, 0, &Direction::Vertical, 1, &Side::Top},
        {&Side::LeftBottom, "leftbottom", 8, 1, -1, nullptr, 1, &Side::RightTop},
        {&Side::Left, "left", 16, 0, -1, &Direction::Horizontal, 2, &Side::Right},
        {&Side::LeftTop, "lefttop", 32, -1, -1, nullptr, 2, &Side::RightBottom},
        {&Side::Top, "top", 64, -1, 0, &Direction::Vertical, 3, &Side::Bottom},
        {&Side::RightTop, "righttop", 128, -1, 1, nullptr, 3, &Side::LeftBottom},
    };
    for (int i = 0; i < 8; ++i) {
        const SideRow& r = rows[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(Side::CW[i], r.side);
        EXPECT_EQ(r.side->index, i);
        EXPECT_EQ(r.side->id, r.id);
        EXPECT_EQ(r.side->bit, r.bit);
        EXPECT_EQ(r.side->offsetRow, r.offsetRow);
        EXPECT_EQ(r.side->offsetColumn, r.offsetColumn);
        EXPECT_EQ(r.side->straight, r.direction != nullptr);
        EXPECT_EQ(r.side->direction, r.direction);
        // Straight and diagonal sides both give half the index, rounded down: leftbottom has index
        // 3 and gives 1, righttop has index 7 and gives 3.
        EXPECT_EQ(r.side->straightIndex(), r.straightIndex);
        EXPECT_EQ(&Side::Opposite(*r.side), r.opposite);
        EXPECT_EQ(&Side::Opposite(Side::Opposite(*r.side)), r.side);
        EXPECT_EQ(Side::Find(r.id), r.side);
        EXPECT_EQ(Side::ByOffset(r.offsetRow, r.offsetColumn), r.side);
    }
    EXPECT_EQ(Side::PrimaryCW,
              (std::array<const Side*, 4>{&Side::Right, &Side::Bottom, &Side::Left, &Side::Top}));
    // For the four straight sides, the straight index is the position in PrimaryCW.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Side::PrimaryCW[i]->straightIndex(), i);
    // The diagonals stand in falling order of index: 7, 5, 3, 1.
    EXPECT_EQ(Side::DiagonalCW,
              (std::array<const Side*, 4>{&Side::RightTop, &Side::LeftTop, &Side::LeftBottom,
                                          &Side::RightBottom}));
}

TEST(SideTest, LookupsGiveNoneForOtherInput) {
    // Ids are matched with case, and an offset has to be exactly one step in some direction to
    // name a side.
    EXPECT_EQ(Side::Find("Right"), nullptr);
    EXPECT_EQ(Side::Find(""), nullptr);
    EXPECT_EQ(Side::ByOffset(0, 0), nullptr);
    EXPECT_EQ(Side::ByOffset(2, 0), nullptr);
    EXPECT_EQ(Side::ByOffset(0, -2), nullptr);
}

TEST(SideTest, Masks) {
    struct Case {
        uint32_t mask;
        uint32_t mirror;
        uint32_t neighbours;
    };
    // A mirror moves each bit four places round the ring of eight; neighbours sets the bits on
    // both sides of each set bit. For mask 3, bits 0 and 1 mirror to bits 4 and 5, which is 48.
    // Their neighbours are bits 7 and 1, and bits 0 and 2, which is 135.
    const Case cases[] = {
        {1, 16, 130},    // right -> left; rightbottom and righttop
        {3, 48, 135},    // right, rightbottom -> left, lefttop
        {129, 24, 195},  // right, righttop -> left, leftbottom; right, rb, top, rt
        {0, 0, 0},      {255, 255, 255},
        {85, 85, 170},  // the four straight sides -> the four diagonals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Side::MaskMirror(c.mask), c.mirror);
        EXPECT_EQ(Side::MaskToNeighbours(c.mask), c.neighbours);
    }
}

TEST(DirectionTest, ValuesAndLookup) {
    EXPECT_EQ(Direction::Find("horizontal"), &Direction::Horizontal);
    EXPECT_EQ(Direction::Find("vertical"), &Direction::Vertical);
    EXPECT_EQ(Direction::Find("Vertical"), nullptr);
    EXPECT_EQ(&Direction::Horizontal.orthogonal(), &Direction::Vertical);
    EXPECT_EQ(&Direction::Vertical.orthogonal(), &Direction::Horizontal);
    EXPECT_EQ(Direction::Horizontal.offsetRow, 0);
    EXPECT_EQ(Direction::Horizontal.offsetColumn, 1);
    EXPECT_EQ(Direction::Vertical.offsetRow, 1);
    EXPECT_EQ(Direction::Vertical.offsetColumn, 0);
}

TEST(ColorTest, TableOfAllColors) {
    struct Row {
        const Color* color;
        int32_t id;
        const char* name;
        uint32_t rgb;
        bool exact;
    };
    // Rows stand in index order, which is not id order: super has index 1 but id 31, and purple
    // has index 2 but id 1.
    const Row rows[] = {
        {&Color::Colorless, 0, "colorless", 0xFFFFFF, false},
        {&Color::Super, 31, "super", 0x1493FF, false},
        {&Color::Purple, 1, "purple", 0xD725FF, true},
        {&Color::Blue, 2, "blue", 0x209BFF, true},
        {&Color::Green, 3, "green", 0x50E221, true},
        {&Color::Orange, 4, "orange", 0xFF8C06, true},
        {&Color::Red, 5, "red", 0xEC291F, true},
        {&Color::Yellow, 6, "yellow", 0xFFF238, true},
    };
    ASSERT_EQ(Color::Count, 8);
    for (int i = 0; i < 8; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Color::ALL[i], r.color);
        EXPECT_EQ(r.color->get_index(), i);
        EXPECT_EQ(r.color->id, r.id);
        EXPECT_EQ(r.color->getName(), r.name);
        EXPECT_EQ(r.color->rgbValue, r.rgb);
        EXPECT_EQ(r.color->is_exact(), r.exact);
        EXPECT_EQ(Color::ByID(r.id), r.color);
        EXPECT_EQ(&Color::Parse(r.id), r.color);
        // Exact colours have the ids 1 to 6, which map to the exact indices 0 to 5, so yellow is
        // id 6 and index 5.
        if (r.exact) {
            EXPECT_EQ(r.color->exact_index(), r.id - 1);
            EXPECT_EQ(Color::Exacts[r.id - 1], r.color);
            EXPECT_EQ(&Color::Exact(r.id - 1), r.color);
        }
    }
    EXPECT_EQ(Color::ByID(7), nullptr);
    EXPECT_EQ(Color::ByID(-1), nullptr);
}

TEST(ColorTest, FailuresNameTheIndex) {
    struct Case {
        bool parse;
        int32_t arg;
        const char* message;
    };
    // Parse takes an id and Exact takes an index from 0 to 5, so 6 is valid for the first and out
    // of bounds for the second.
    const Case cases[] = {
        {true, 7, "color index '7' is invalid"},
        {true, -1, "color index '-1' is invalid"},
        {true, 30, "color index '30' is invalid"},
        {false, 6, "color index '6' is out of bounds"},
        {false, -1, "color index '-1' is out of bounds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            if (c.parse) {
                Color::Parse(c.arg);
            } else {
                Color::Exact(c.arg);
            }
            // Reached when the call returns normally, so a missing error fails the case.
            ADD_FAILURE() << "no error";
        } catch (const LevelDataError& e) {
            EXPECT_EQ(e.code(), "invalid_color_index");
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(CoordTest, OneSharedInstancePerPair) {
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit a
    // 32-bit int. All pairs of these values are tried, so mixed signs and both extremes occur in
    // rows and columns.
    const int32_t values[] = {0, 1, -1, 7, -7, 511, -512, 600, -600, 2147483647, -2147483647 - 1};
    for (int32_t r : values) {
        for (int32_t c : values) {
            const Coord& a = Coord::Get(r, c);
            EXPECT_EQ(a.row, r);
            EXPECT_EQ(a.column, c);
            EXPECT_EQ(&Coord::Get(r, c), &a);
        }
    }
    // Swapped values must not end up at the same instance.
    EXPECT_NE(&Coord::Get(0, -1), &Coord::Get(-1, 0));
}

TEST(CellTypeTest, Lookup) {
    const char* ids[] = {"normal", "fallthrough", "blocked", "fallaway"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CellType::All[i]->id, ids[i]);
        EXPECT_EQ(CellType::Find(ids[i]), CellType::All[i]);
    }
    EXPECT_EQ(CellType::Find("Normal"), nullptr);
}

}  // namespace
}  // namespace match3

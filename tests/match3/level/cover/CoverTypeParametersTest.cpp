/*
 * Checks that cover types with parameters are shared objects looked up by those parameters. The
 * same parameters must give the same object, so tests compare addresses, and the getters must give
 * back what was asked for. Each type has its own rule for turning arguments into an object: snakes
 * combine five values into a slot, magnets reduce diagonal sides to straight ones, tracks use a
 * pair of sides, and nests use a direction with a bit mask.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverTypeMagnet.h"
#include "match3/level/cover/CoverTypeNest.h"
#include "match3/level/cover/CoverTypeSnake.h"
#include "match3/level/cover/CoverTypeTrack.h"

namespace match3 {
namespace {

using Sides = std::vector<const Side*>;

TEST(CoverTypeParametersTest, SnakePiecesOpenTowardsTheirNeighbours) {
    const struct {
        int32_t type;
        // Mirroring turns the open end of a tail or head to the opposite side. A horizontal tail
        // opens to the Right, and to the Left when mirrored.
        bool mirror;
        const Direction* direction;
        // Compared as a list, so the order of the sides counts: a horizontal body gives Right
        // before Left.
        Sides open;
    } cases[] = {
        {CoverTypeSnake::TYPE_TAIL, false, &Direction::Horizontal, {&Side::Right}},
        {CoverTypeSnake::TYPE_TAIL, true, &Direction::Horizontal, {&Side::Left}},
        {CoverTypeSnake::TYPE_BODY, false, &Direction::Horizontal, {&Side::Right, &Side::Left}},
        {CoverTypeSnake::TYPE_BODY, true, &Direction::Vertical, {&Side::Top, &Side::Bottom}},
        {CoverTypeSnake::TYPE_HEAD, true, &Direction::Vertical, {&Side::Bottom}},
        {CoverTypeSnake::TYPE_HEAD, false, &Direction::Vertical, {&Side::Top}},
        {CoverTypeSnake::TYPE_TAIL, false, &Direction::Vertical, {&Side::Bottom}},
    };
    for (const auto& c : cases) {
        // Flip must not change the open sides, so both values are held to the same expectation.
        for (bool flip : {false, true}) {
            const CoverTypeSnake& snake = CoverTypeSnake::Get(c.type, c.mirror, flip, *c.direction);
            EXPECT_EQ(snake.openSides(), c.open) << c.type << c.mirror << flip;
            // Leaving out the last argument means zero stripes and finds the same object.
            EXPECT_EQ(&snake, &CoverTypeSnake::Get(c.type, c.mirror, flip, *c.direction, 0));
        }
    }
    // The slot depends on all five parameters together. This combination gives 94, and the lowest
    // one, on the next line, gives 0.
    EXPECT_EQ(CoverTypeSnake::Slot(2, true, true, Direction::Horizontal, 2), 94);
    EXPECT_EQ(CoverTypeSnake::Slot(0, false, false, Direction::Vertical, 0), 0);
    const CoverTypeSnake& striped = CoverTypeSnake::Get(2, true, true, Direction::Horizontal, 2);
    EXPECT_EQ(striped.stripes(), 2);
    // Stripes are part of the identity, so changing only them must give another object.
    EXPECT_NE(&striped, &CoverTypeSnake::Get(2, true, true, Direction::Horizontal, 1));
}

TEST(CoverTypeParametersTest, MagnetsAreFoundByStraightIndex) {
    const struct {
        const Side* asked;
        // A diagonal falls back to the straight side just before it in clockwise order:
        // RightBottom gives Right, LeftBottom gives Bottom.
        const Side* given;
    } cases[] = {
        {&Side::Right, &Side::Right},       {&Side::Top, &Side::Top},
        {&Side::RightBottom, &Side::Right}, {&Side::LeftBottom, &Side::Bottom},
        {&Side::LeftTop, &Side::Left},      {&Side::RightTop, &Side::Top},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(&CoverTypeMagnet::Get(*c.asked), &CoverTypeMagnet::Get(*c.given)) << c.asked->id;
        EXPECT_EQ(&CoverTypeMagnet::Get(*c.asked).side(), c.given);
    }
}

TEST(CoverTypeParametersTest, EverySidePairIsItsOwnTrack) {
    std::set<const CoverTypeTrack*> tracks;
    for (const Side* from : Side::PrimaryCW) {
        for (const Side* to : Side::PrimaryCW) {
            const CoverTypeTrack& t = CoverTypeTrack::Get(*from, *to);
            EXPECT_EQ(&t.fromSide(), from);
            EXPECT_EQ(&t.toSide(), to);
            tracks.insert(&t);
        }
    }
    // Four sides paired with four give 16, including pairs where both sides are the same. The set
    // holds addresses, so any two pairs sharing an object would lower the count.
    EXPECT_EQ(tracks.size(), 16u);
}

TEST(CoverTypeParametersTest, NestMaskTellsWhichBirdsArePresent) {
    // Mask 2 is binary 10, so bird 0 is absent and bird 1 is present.
    const CoverTypeNest& nest = CoverTypeNest::Get(Direction::Vertical, 2);
    EXPECT_EQ(nest.getBirdStatus(0), 0);
    EXPECT_EQ(nest.getBirdStatus(1), 1);
    EXPECT_EQ(CoverTypeNest::Get(Direction::Horizontal, CoverTypeNest::FullMask).getBirdStatus(0),
              1);
    EXPECT_NE(&nest, &CoverTypeNest::Get(Direction::Horizontal, 2));
}

}  // namespace
}  // namespace match3

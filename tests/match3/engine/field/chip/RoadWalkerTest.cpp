/*
 * Checks how a walker picks its next side on a small map of road tiles and how it moves along it.
 * Roads are drawn as text and laid by layRoads, then a walker is taken with a cell and two walks.
 * The decide method only reports a side, while step also moves the walker and updates its walks.
 * Walkers come from a pool through a handle, so a reused one must carry nothing over from its last
 * use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/RoadWalker.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Roads from a picture: one hex digit per cell is the road's walk mask (left 1, top 2,
// right 4, bottom 8), '.' a cell without road.
void layRoads(PieceRig& rig, const std::vector<std::string>& rows) {
    // The picture may be smaller than the rig; cells it does not cover stay without road. A '0'
    // differs from '.': it lays a tile whose mask leads nowhere.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            if (ch == '.')
                continue;
            // Expects lower-case hex digits and does not check for others. For 'b' it gives 1 + 10
            // = 11, which is left, top and bottom.
            const int32_t mask = ch <= '9' ? ch - '0' : ch - 'a' + 10;
            rig.cell(static_cast<int32_t>(r), static_cast<int32_t>(c))
                .putTile(RoadTile::Make(rig.field, mask));
        }
    }
}

// Turns a missing side into "none", so that cases without a way compare as text like the others.
std::string nameOf(const Side* side) {
    return side ? std::string(side->id) : "none";
}

struct DecideCase {
    const char* name;
    std::vector<std::string> roads;
    int32_t row, column;
    const Side* lastWalk;
    const Side* nextWalk;
    const char* expected;
};

// Traced for the first case: the walker came in going right, so left is the way back and drops
// out. There is no road to the right, top and bottom remain, and the fixed order takes bottom. A
// next walk is looked at earlier, which is why it can even lead back.
TEST(RoadWalkerTest, DecidesByTheRoadThenNextWalkThenStraightOnThenFixedOrder) {
    // A junction at (1, 1) with roads left, up and down; none ahead to the right.
    const std::vector<std::string> junction = {".8.", "4b.", ".2."};
    const DecideCase cases[] = {
        {"junction reached from the left turns to the bottom", junction, 1, 1, &Side::Right,
         nullptr, "bottom"},
        {"the next walk wins, even back", junction, 1, 1, &Side::Right, &Side::Left, "left"},
        {"a next walk that is no candidate is passed over", junction, 1, 1, &Side::Right,
         &Side::Right, "bottom"},
        {"straight on when the road goes on", junction, 1, 1, &Side::Bottom, nullptr, "bottom"},
        {"no last walk: fixed order without removing a way back", junction, 1, 1, nullptr, nullptr,
         "bottom"},
        {"walking up: straight on to the top", junction, 1, 1, &Side::Top, nullptr, "top"},
        {"a dead end turns back", {"45", ".."}, 0, 1, &Side::Right, nullptr, "left"},
        {"off the road: the first road beside, right before bottom",
         {".4", "1."},
         0,
         0,
         nullptr,
         nullptr,
         "right"},
        {"off the road: bottom before left", {"4..", ".2."}, 0, 1, nullptr, nullptr, "bottom"},
        {"a mask pointing at a cell without road offers nothing",
         {"4."},
         0,
         0,
         nullptr,
         nullptr,
         "none"},
        {"a neighbour whose mask does not point back is still offered",
         {"40"},
         0,
         0,
         nullptr,
         nullptr,
         "right"},
        {"no road here or around", {"...", "...", "..."}, 1, 1, &Side::Right, nullptr, "none"},
    };
    for (const DecideCase& c : cases) {
        SCOPED_TRACE(c.name);
        PieceRig rig(3, 3);
        layRoads(rig, c.roads);
        RoadWalker::Ptr walker = RoadWalker::Take(c.row, c.column, c.lastWalk, c.nextWalk);
        EXPECT_EQ(nameOf(walker->decide(rig.field)), c.expected);
        EXPECT_EQ(walker->lastWalk, c.lastWalk) << "deciding changes nothing";
        EXPECT_EQ(walker->nextWalk, c.nextWalk);
    }
}

TEST(RoadWalkerTest, StepsAlongTheRoadAndTurnsBackAtItsEnd) {
    PieceRig rig(2, 4);
    // Right along row 0, down at its end, and a dead end at (1, 3).
    layRoads(rig, {"4559", "...2"});
    RoadWalker::Ptr walker = RoadWalker::Take(0, 0, nullptr, &Side::Left);
    std::vector<std::string> path;
    // The limit is needed because the road has no final stop: at the dead end (1, 3) the walker
    // turns back and step keeps succeeding. The first step also shows that the unusable next walk
    // to the left is dropped.
    for (int32_t i = 0; i < 6 && walker->step(rig.field); ++i) {
        path.push_back(std::to_string(walker->row) + "," + std::to_string(walker->column) + " " +
                       nameOf(walker->lastWalk));
        EXPECT_EQ(walker->nextWalk, nullptr);
    }
    EXPECT_EQ(path, (std::vector<std::string>{"0,1 right", "0,2 right", "0,3 right", "1,3 bottom",
                                              "0,3 top", "0,2 left"}));
}

// A failed step keeps the next walk, whereas a successful one clears it.
TEST(RoadWalkerTest, WithoutAWayStepChangesNothing) {
    PieceRig rig(1, 3);
    RoadWalker::Ptr walker = RoadWalker::Take(0, 1, &Side::Top, &Side::Bottom);
    EXPECT_FALSE(walker->step(rig.field));
    EXPECT_EQ(walker->row, 0);
    EXPECT_EQ(walker->column, 1);
    EXPECT_EQ(walker->lastWalk, &Side::Top);
    EXPECT_EQ(walker->nextWalk, &Side::Bottom);
}

TEST(RoadWalkerTest, ACharactersWalkerStartsAtItsCellWithItsWalks) {
    PieceRig rig(3, 3);
    layRoads(rig, {".8.", "4b.", ".2."});
    CharacterChip* bear = CharacterChip::Make(rig.field);
    bear->lastWalk = &Side::Right;
    // Without a cell there is no row or column to start from, so taking the walker throws.
    EXPECT_THROW(RoadWalker::TakeForCharacter(*bear), EngineInternalError) << "not in a cell";
    rig.cell(1, 1).putChip(rig.field, bear);
    RoadWalker::Ptr walker = RoadWalker::TakeForCharacter(*bear);
    EXPECT_EQ(walker->row, 1);
    EXPECT_EQ(walker->column, 1);
    EXPECT_EQ(walker->lastWalk, &Side::Right);
    EXPECT_EQ(walker->nextWalk, nullptr);
    EXPECT_EQ(nameOf(walker->decide(rig.field)), "bottom");
    bear->nextWalk = &Side::Top;
    // The next walk is set on the character, and a new walker is taken to pick it up. Top now wins
    // over the bottom chosen above.
    EXPECT_EQ(nameOf(RoadWalker::TakeForCharacter(*bear)->decide(rig.field)), "top");
}

TEST(RoadWalkerTest, AWalkerGoesBackToThePoolWhenItsHandleEnds) {
    // Kept just to compare addresses; after the inner block the walker belongs to the pool again
    // and must not be used through it.
    const RoadWalker* first = nullptr;
    {
        RoadWalker::Ptr walker = RoadWalker::Take(0, 0, nullptr, nullptr);
        first = walker.get();
    }
    // Taken with other values than the first, so fields left over from the earlier use would show.
    RoadWalker::Ptr again = RoadWalker::Take(2, 3, &Side::Left, nullptr);
    EXPECT_EQ(again.get(), first) << "the walker given back is the one taken next";
    EXPECT_EQ(again->row, 2);
    EXPECT_EQ(again->column, 3);
    EXPECT_EQ(again->lastWalk, &Side::Left);
}

}  // namespace

/*
 * Checks how magnet covers travel along tracks. A hit adds fuel, and the magnet spends it to step
 * onto the track ahead, which is destroyed and may turn it, until fuel or track runs out or it
 * meets a magnet facing it. Most tests queue their hits at tick 10, run the rig to times built
 * from the engine constants, and then read the cell, fuel, goals and listener lines.
 */
#include "match3/engine/field/cover/CoverMagnet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// Side values are told apart by address: the cover takes a pointer, and a later check compares it
// with &Side::Bottom, so a side must be one of the shared constants and not a copy.
CoverMagnet* magnet(PieceRig& rig, int32_t row, int32_t column, const Side& side) {
    CoverMagnet* cover = CoverMagnet::Make(rig.field, &side);
    rig.cell(row, column).putCover(rig.field, cover);
    return cover;
}

CoverTrack* track(PieceRig& rig, int32_t row, int32_t column, const Side& a, const Side& b) {
    CoverTrack* cover = CoverTrack::Make(rig.field, &a, &b);
    rig.cell(row, column).putCover(rig.field, cover);
    return cover;
}

TEST(CoverMagnetTest, ThreeHitsMoveItThreeCellsAlongFiveTracksAndItStopsWithoutFuel) {
    PieceRig rig(1, 7);
    CoverMagnet* m = magnet(rig, 0, 0, Side::Right);
    for (int32_t c = 1; c <= 5; ++c)
        track(rig, 0, c, Side::Left, Side::Right);
    EXPECT_EQ(m->getLevels(rig.field), 5);
    rig.at(10, [&] {
        for (int32_t tag = 1; tag <= 3; ++tag)
            rig.hit(0, 0, HitSource::ID_MATCH, tag);
    });
    const EngineConstants& k = rig.constants;
    // Moves run one after another from 11 on, so three of them need three full move times; the
    // last two tracks stay unused for lack of fuel.
    rig.runUntil(11 + 3 * k.MagnetMoveTime + 1);
    EXPECT_EQ(m->cell, &rig.cell(0, 3));
    EXPECT_EQ(m->fuel, 0);
    EXPECT_FALSE(m->isMoving());
    EXPECT_EQ(rig.goals.texts(), (Lines{"goal magnet_moves magnet", "goal magnet_moves magnet",
                                        "goal magnet_moves magnet"}));
    const Lines lines = rig.transcript();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "220 onMagnetTakesHit(CoverMagnet#1, HitSource#1)");
    EXPECT_EQ(lines[3], "goal magnet_moves magnet");
    EXPECT_EQ(lines[4],
              "217 onMagnetMoves(CoverMagnet#1, EngineCell#1, EngineCell#2, right, "
              "CoverTrack#1)");
    EXPECT_EQ(lines[5], "58 onCoverDestroyed(Cover#1, " +
                            std::to_string(11 + k.MagnetTrackDestroyTime) + ")");
}

TEST(CoverMagnetTest, EnteringATrackFromItsLeftEndTurnsTheMagnetToTheOtherEnd) {
    PieceRig rig(2, 2);
    CoverMagnet* m = magnet(rig, 0, 0, Side::Right);
    track(rig, 0, 1, Side::Left, Side::Bottom);
    track(rig, 1, 1, Side::Top, Side::Left);
    track(rig, 1, 0, Side::Right, Side::Top);
    // The walk goes right, down and left: (0, 1) leads out at its bottom, (1, 1) at its left and
    // (1, 0) at its top, which points back to (0, 0). Three tracks are counted and the walk stops
    // instead of circling.
    EXPECT_EQ(m->getLevels(rig.field), 3) << "the closed loop ends at the magnet's own cell";
    rig.at(10, [&] { rig.hit(0, 0, HitSource::ID_MATCH, 1); });
    rig.runUntil(11 + rig.constants.MagnetMoveTime + 1);
    EXPECT_EQ(m->cell, &rig.cell(0, 1));
    EXPECT_EQ(m->side, &Side::Bottom);
}

TEST(CoverMagnetTest, AHoneyOverTheNextTrackIsBumpedAndAnUnconsumedBumpEndsTheAdvance) {
    PieceRig rig(1, 3);
    CoverMagnet* m = magnet(rig, 0, 0, Side::Right);
    track(rig, 0, 1, Side::Left, Side::Right);
    rig.cell(0, 1).putCover(rig.field,
                            CoverBound::Make(rig.field, CoverBound::TYPE_HONEY, 0, false));
    rig.at(10, [&] {
        rig.hit(0, 0, HitSource::ID_MATCH, 1);
        rig.hit(0, 0, HitSource::ID_MATCH, 2);
    });
    const EngineConstants& k = rig.constants;
    rig.runUntil(11 + k.MagnetBumpTime + 1);
    EXPECT_EQ(m->cell, &rig.cell(0, 0)) << "the bump does not move it";
    // Two hits gave two units of fuel, and one bump leaves none, even though that same bump
    // destroys the honey.
    EXPECT_EQ(m->fuel, 0);
    EXPECT_FALSE(m->isMoving());
    EXPECT_EQ(rig.goals.texts(),
              (Lines{"goal cover_layer_destroyed honey", "goal cover_destroyed honey"}));
    bool bumped = false;
    for (const std::string& line : rig.listener.lines())
        bumped = bumped || line == "219 onMagnetBumps(CoverMagnet#1, EngineCell#1)";
    EXPECT_TRUE(bumped);
}

TEST(CoverMagnetTest, TwoMagnetsFacingAcrossOneTrackMeetAndAreCollectedTogether) {
    PieceRig rig(1, 3);
    CoverMagnet* a = magnet(rig, 0, 0, Side::Right);
    track(rig, 0, 1, Side::Left, Side::Right);
    CoverMagnet* b = magnet(rig, 0, 2, Side::Left);
    EXPECT_EQ(a->getLevels(rig.field), 1);
    // LastFacing() takes no magnet, so it is read right after the getLevels() call on a, whose
    // single track leads to b.
    EXPECT_EQ(CoverMagnet::LastFacing(), b);
    // Reports one lock, and that on b's cell in column 2. The path of a has one level, so this
    // lock alone is enough to overtarget it; a null cell counts as unlocked.
    const auto locks = [](const EngineCell* cell) { return cell && cell->column == 2 ? 1 : 0; };
    EXPECT_TRUE(a->isOvertargetedBy(rig.field, locks)) << "the facing magnet's lock counts";
    rig.at(10, [&] { rig.hit(0, 0, HitSource::ID_MATCH, 1); });
    rig.runUntil(11 + 2 * rig.constants.MagnetMoveTime);
    EXPECT_TRUE(a->isDestroyed());
    EXPECT_TRUE(b->isDestroyed());
    EXPECT_EQ(a->decayTimestamp,
              11 + rig.constants.MagnetMoveTime + rig.constants.MagnetDestroyTime)
        << "collected once the moved magnet stopped";
    EXPECT_EQ(b->decayTimestamp, a->decayTimestamp);
    EXPECT_EQ(rig.goals.texts(), (Lines{"goal magnet_moves magnet", "goal cover_destroyed magnet",
                                        "goal cover_destroyed magnet"}));
}

TEST(CoverMagnetTest, OfTwoMagnetsSteppingIntoOneTrackInOneTickTheSecondFindsItEaten) {
    PieceRig rig(1, 3);
    CoverMagnet* a = magnet(rig, 0, 0, Side::Right);
    track(rig, 0, 1, Side::Left, Side::Right);
    CoverMagnet* b = magnet(rig, 0, 2, Side::Left);
    rig.at(10, [&] {
        rig.hit(0, 0, HitSource::ID_MATCH, 1);
        rig.hit(0, 2, HitSource::ID_MATCH, 2);
    });
    rig.runUntil(12);
    EXPECT_EQ(b->fuel, 0) << "the track it wanted is already destroyed";
    EXPECT_FALSE(b->isMoving());
    // a was hit first, so it takes the track and b keeps its place; when a stops beside b, both
    // are collected.
    rig.runUntil(11 + rig.constants.MagnetMoveTime + 1);
    EXPECT_EQ(a->cell, &rig.cell(0, 1));
    EXPECT_TRUE(a->isDestroyed() && b->isDestroyed()) << "then they meet";
}

TEST(CoverMagnetTest, AHitWithoutATrackAheadIsAcceptedAndSpendsItsFuelAtOnce) {
    PieceRig rig(1, 2);
    CoverMagnet* m = magnet(rig, 0, 0, Side::Right);
    // A magnet facing the same way is neither a track nor a partner to meet, so nothing lies ahead
    // that m could use.
    magnet(rig, 0, 1, Side::Right);
    rig.at(10, [&] { rig.hit(0, 0, HitSource::ID_MATCH, 1); });
    rig.runUntil(10);
    rig.runUntil(11);
    EXPECT_EQ(m->fuel, 1);
    rig.runUntil(12);
    EXPECT_EQ(m->fuel, 0);
    EXPECT_FALSE(m->isMoving());
}

TEST(CoverMagnetTest, ATrackTakesNoHitsAndStopsThem) {
    PieceRig rig(1, 1);
    CoverTrack* t = track(rig, 0, 0, Side::Left, Side::Right);
    EXPECT_FALSE(t->willAcceptHit(rig.field, EngineCell::NeutralMatchHit()));
    // The refusal must also hold when a hit really arrives at the cell.
    rig.hit(0, 0);
    EXPECT_FALSE(t->isDestroyed());
}

}  // namespace

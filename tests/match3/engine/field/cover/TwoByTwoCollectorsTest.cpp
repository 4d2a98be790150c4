/*
 * Plays hits against the boomberry, bookshelf and ice cream covers, which stand on two by two
 * cells as four pieces. A test builds a block through the rig, hits it at chosen ticks and
 * compares the listener and goal events with an exact transcript. Counts and doors sit on piece 0
 * at the top left, so a hit on another piece is checked through that main piece, while ice cream
 * balls belong to the single pieces. Expected times come from the rig's constants, and the last
 * test checks the saved keys.
 */
#include "match3/engine/field/cover/TwoByTwoCollectors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/CoverRoundTrip.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/NukePattern.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// The number of active berries goes to piece 0 alone; the other three start at 0. Returns the main
// piece, which the tests ask for the state of the block.
CoverBoomberryPiece* berries(PieceRig& rig, int32_t active, int32_t row = 0, int32_t column = 0) {
    return rig.block<CoverBoomberryPiece>(row, column, [&](int32_t p) {
        return CoverBoomberryPiece::Make(rig.field, p, p == 0 ? active : 0);
    });
}

EngineColor* slot(PieceRig& rig, int32_t i) {
    return rig.field.colorSet().atIndex(i);
}

// Balls by piece index (-1: none); the top-left door shut when `closed`.
CoverIceCreamPiece* iceCream(PieceRig& rig, std::array<int32_t, 4> balls, bool closed,
                             int32_t row = 0, int32_t column = 0) {
    // Piece indexes run down the columns: p % 2 is the row and p / 2 the column, so index 2 is row
    // 0, column 1. An array of balls must be written in that order.
    return rig.block<CoverIceCreamPiece>(row, column, [&](int32_t p) {
        return CoverIceCreamPiece::Make(rig.field, p % 2, p / 2,
                                        balls[p] < 0 ? nullptr : slot(rig, balls[p]),
                                        closed && p == 0);
    });
}

// Records the explosion the boomberry reports.
class BlastProbe : public RecordingListener {
public:
    // Copies the bomb's values during the call, then passes the event on so that the base class
    // handles it as usual.
    void onBoomberryExplosion(CoverBoomberryPiece* cover, BombTrigger* bomb) override {
        flags = bomb->hitFlags;
        source = bomb->hitSourceId;
        pattern = bomb->pattern;
        RecordingListener::onBoomberryExplosion(cover, bomb);
    }
    int32_t flags = 0;
    int32_t source = -1;
    const ExplosionPattern* pattern = nullptr;
};

TEST(TwoByTwoCollectorsTest, TheEighthBerryStartsTheExplosionAndTheBoomberryGoesAfterItsBlast) {
    // The course is the same under both presets; they differ in one flag of the blast, checked
    // below.
    for (bool alternate : {false, true}) {
        PieceRig rig(4, 4, alternate ? alternatePiecesPreset() : EnginePresetRegistry::Ambermoor);
        BlastProbe probe;
        rig.engine.setListener(&probe);
        const EngineConstants& k = rig.constants;
        // Seven of eight berries are active, so one level is left and the next hit completes the
        // block.
        CoverBoomberryPiece* main = berries(rig, 7, 1, 1);
        EXPECT_EQ(main->getLevels(rig.field), 1);
        // Strikes the bottom-right piece of a block whose top-left is at row 1, column 1, so the
        // count on the main piece must rise from a hit elsewhere.
        rig.hit(2, 2, HitSource::ID_DEBUG, 1);
        EXPECT_EQ(rig.goals.texts(), (Lines{"goal boomberry_activated boomberry",
                                            "goal cover_layer_destroyed boomberry"}));
        EXPECT_EQ(probe.lines(),
                  (Lines{"200 onCoverBoomberryLevelDestroyed(CoverBoomberryPiece#1)",
                         "203 onBoomberryLastBerryActivated(CoverBoomberryPiece#1)"}));
        // One hit more than needed: the count stays at 8 and no further goal event is raised.
        rig.hit(1, 1, HitSource::ID_DEBUG, 2);
        EXPECT_EQ(main->numActives, 8);
        EXPECT_EQ(rig.goals.texts().size(), 2u) << "all eight are active";
        probe.clear();
        // The hits came before the clock moved, so the delays count from tick 0. Running one tick
        // past a delay makes sure that the step due on it has happened.
        rig.runUntil(k.BoomberryExplodeDelay + 1);
        EXPECT_TRUE(main->exploding);
        // The exploding state must reach the other pieces too, since cells ask their own piece
        // whether it blocks a jam or accepts a hit.
        EXPECT_TRUE(static_cast<CoverBoomberryPiece*>(rig.cell(2, 2).covers.top)->exploding);
        EXPECT_TRUE(rig.cell(2, 1).covers.top->isTransparentForJam());
        HitSource* late = HitSource::Make(HitSource::ID_DEBUG, 0, 3, 0, nullptr);
        EXPECT_FALSE(rig.cell(2, 1).covers.top->willAcceptHit(rig.field, *late));
        late->dispose();
        rig.runUntil(k.BoomberryWaveDelay + 1);
        EXPECT_EQ(probe.source, HitSource::ID_NUKE);
        // The mask keeps three flags and ignores the rest. FLAG_BOOMBERRY is set under both
        // presets; the alternate one has FLAG_NUCLEAR in place of FLAG_SEPARATE_MULTIHIT.
        EXPECT_EQ(probe.flags & (HitSource::FLAG_BOOMBERRY | HitSource::FLAG_SEPARATE_MULTIHIT |
                                 HitSource::FLAG_NUCLEAR),
                  HitSource::FLAG_BOOMBERRY |
                      (alternate ? HitSource::FLAG_NUCLEAR : HitSource::FLAG_SEPARATE_MULTIHIT))
            << alternate;
        // Compares addresses: the blast must use the very pattern held in the constants, not an
        // equal copy.
        EXPECT_EQ(probe.pattern, &k.Boomberry->topLeft);
        rig.runUntil(k.BoomberryDestroyDelay + 1);
        EXPECT_TRUE(main->isDestroyed());
        EXPECT_EQ(rig.goals.texts().size(), 2u) << "no cover_destroyed goal event";
        // The probe is destroyed before the rig, so the rig's own listener is put back while both
        // still exist.
        rig.engine.setListener(&rig.listener);
    }
}

TEST(TwoByTwoCollectorsTest, AnotherBoomberrysBlastActivatesOneBerryWhereverItReachesTheObject) {
    PieceRig rig(2, 4);
    CoverBoomberryPiece* blasted = berries(rig, 0);
    CoverBoomberryPiece* split = berries(rig, 0, 0, 2);
    const int32_t boomberryBlast = HitSource::FLAG_SEPARATE_MULTIHIT | HitSource::FLAG_BOOMBERRY;
    // Reaches three of the four pieces in both blocks, at (0,0), (1,0) and (0,1), with the second
    // block two columns to the right. The hits differ in FLAG_BOOMBERRY alone: with it the block
    // counts one berry for the whole blast, without it one for each piece reached, so 1 against 3.
    for (int32_t p = 0; p < 3; ++p) {
        rig.hit(p % 2, p / 2, HitSource::ID_NUKE, 5, boomberryBlast);
        rig.hit(p % 2, 2 + p / 2, HitSource::ID_NUKE, 5, HitSource::FLAG_SEPARATE_MULTIHIT);
    }
    EXPECT_EQ(blasted->numActives, 1);
    EXPECT_EQ(split->numActives, 3) << "a separate multihit alone takes a berry per piece";
}

TEST(TwoByTwoCollectorsTest, ABookshelfOpensItsDoorThenLosesABookPerHitAndGoesWithTheLast) {
    PieceRig rig(2, 2);
    const EngineConstants& k = rig.constants;
    // Two books and the closed door, all on piece 0, make the three levels expected below.
    CoverBookshelfPiece* shelf = rig.block<CoverBookshelfPiece>(0, 0, [&](int32_t p) {
        return CoverBookshelfPiece::Make(rig.field, p, p == 0 ? 2 : 0, p == 0);
    });
    EXPECT_EQ(shelf->getLevels(rig.field), 3);
    rig.at(10, [&] { rig.hit(1, 1, HitSource::ID_DEBUG, 1); });
    // One tick after the door opened the shelf is still protected, so this hit must not cost a
    // book.
    rig.at(11, [&] {
        rig.hit(0, 1, HitSource::ID_DEBUG, 2);
        EXPECT_EQ(shelf->books, 2) << "protected";
    });
    // First tick after the protection: the door went at tick 10, and the extra 1 steps past its
    // last protected tick.
    const int32_t open = 10 + k.BookshelfDoorProtectTime + 1;
    rig.at(open, [&] { rig.hit(0, 1, HitSource::ID_DEBUG, 3); });
    // Same tick as the hit before it, but on another piece and with another number, so both hits
    // take a book and the second one empties the shelf.
    rig.at(open, [&] { rig.hit(1, 0, HitSource::ID_DEBUG, 4); });
    rig.runUntil(open + 1);
    const std::string decay = std::to_string(open + k.BookshelfDestroyTime);
    // The door raises a listener event without a goal event; the two books raise both. The four
    // pieces then go with one shared end time, counted from the tick of the last book.
    EXPECT_EQ(rig.transcript(), (Lines{"221 onCoverBookshelfDoorDestroyed(CoverBookshelfPiece#1)",
                                       "222 onCoverBookshelfLevelDestroyed(CoverBookshelfPiece#1)",
                                       "goal cover_layer_destroyed bookshelf",
                                       "222 onCoverBookshelfLevelDestroyed(CoverBookshelfPiece#1)",
                                       "goal cover_layer_destroyed bookshelf",
                                       "58 onCoverDestroyed(Cover#1, " + decay + ")",
                                       "58 onCoverDestroyed(Cover#2, " + decay + ")",
                                       "58 onCoverDestroyed(Cover#3, " + decay + ")",
                                       "58 onCoverDestroyed(Cover#4, " + decay + ")"}));
}

TEST(TwoByTwoCollectorsTest, AnIceCreamDoorTakesAnyHitThenAMatchTakesTheNearestBallOfItsColour) {
    PieceRig rig(2, 3);
    const EngineConstants& k = rig.constants;
    // Balls: top-left red (4), bottom-left blue (1), top-right red (4), bottom-right none.
    CoverIceCreamPiece* main = iceCream(rig, {4, 1, 4, -1}, true);
    EXPECT_EQ(main->getLevels(rig.field), 4);
    // Hits one cell with a match of the given colour that comes from column `fromColumn` of the
    // same row. The nearest ball is judged from that source cell.
    auto match = [&](int32_t row, int32_t column, int32_t colorSlot, int32_t tag,
                     int32_t fromColumn) {
        HitSource* h = HitSource::Make(HitSource::ID_MATCH, slot(rig, colorSlot)->colorMask, tag, 0,
                                       &rig.cell(row, fromColumn));
        const bool taken = rig.field.doSingleCellHit(&rig.cell(row, column), h);
        h->dispose();
        return taken;
    };
    // Slot 2 fits none of the balls, yet the door opens: while it is closed, the colour of the
    // match does not matter.
    rig.at(1, [&] { match(1, 1, 2, 1, 2); });
    // The door went at tick 1, so this is 1 plus the protect time plus one more tick.
    const int32_t later = 2 + k.IceCreamDoorProtectTime;
    // Two red balls fit. Seen from column 2, the top-right one is one column away and the top-left
    // one two, so the top-right ball goes and the main piece keeps its red.
    rig.at(later, [&] { match(0, 1, 4, 2, 2); });
    rig.at(later, [&] { match(0, 1, 2, 3, 2); });
    rig.runUntil(later + 1);
    EXPECT_FALSE(main->closed);
    EXPECT_EQ(main->color, slot(rig, 4)) << "the red ball nearer the match went";
    EXPECT_EQ(main->getBallColor(rig.field, 0, 1), nullptr);
    EXPECT_EQ(main->getBallColor(rig.field, 1, 0), slot(rig, 1));
    // Unlike the bookshelf's, this door does raise a layer goal event. A ball raises that event
    // and a collected event as well.
    EXPECT_EQ(rig.transcript(), (Lines{"227 onCoverIceCreamDoorDestroyed(CoverIceCreamPiece#1)",
                                       "goal cover_layer_destroyed icecream",
                                       "226 onCoverIceCreamBallDestroyed(CoverIceCreamPiece#2)",
                                       "goal cover_layer_destroyed icecream",
                                       "goal icecream_ball_collected icecream"}))
        << "a green match finds no ball";
}

TEST(TwoByTwoCollectorsTest, TwoFittingBallsAtOneDistanceDrawOnceWithBoundTwo) {
    PieceRig rig(2, 2);
    CoverIceCreamPiece* main = iceCream(rig, {-1, 4, -1, 4}, false);
    // A copy of the generator makes the expected draw ahead of the hit, leaving the engine's own
    // untouched. Equal states afterwards prove that the hit drew exactly once and with the same
    // bound.
    EngineRNG expected = rig.engine.rng();
    const int32_t r = expected.nextInt(2);
    // The match comes from row 0, column 0. The balls directly below and diagonally below count as
    // equally far, which is what forces the draw.
    HitSource* h =
        HitSource::Make(HitSource::ID_MATCH, slot(rig, 4)->colorMask, 1, 0, &rig.cell(0, 0));
    rig.field.doSingleCellHit(&rig.cell(0, 0), h);
    h->dispose();
    EXPECT_EQ(rig.engine.rng().stateToString(), expected.stateToString());
    // Visited top-left, top-right, bottom-left, bottom-right: the bottom-right ball replaces
    // the bottom-left one when the draw answers 0.
    EXPECT_EQ(main->getBallColor(rig.field, 1, r == 0 ? 0 : 1), slot(rig, 4))
        << "the draw answered " << r << ": that ball stays";
    // For r = 0 the ball in column 0 stays and column 1 is empty; for r = 1 it is the other way
    // round.
    EXPECT_EQ(main->getBallColor(rig.field, 1, r == 0 ? 1 : 0), nullptr);
}

TEST(TwoByTwoCollectorsTest, TheLastBallRaisesItsEventsWithThePieceThatLostItAndDestroysAll) {
    PieceRig rig(2, 2);
    iceCream(rig, {-1, -1, -1, 3}, false);
    // The only ball lies at the bottom right, while the hit lands at the top left and carries no
    // colour of a match. It still finds the ball, and with it gone the whole block is destroyed.
    rig.hit(0, 0, HitSource::ID_DEBUG, 1);
    // The hit lands at tick 0, so the end time is the destroy time itself.
    const std::string decay = std::to_string(rig.constants.IceCreamDestroyTime);
    // Emptying an ice cream ends with a cover_destroyed goal event, which the boomberry and the
    // bookshelf do not raise.
    EXPECT_EQ(rig.transcript(),
              (Lines{"226 onCoverIceCreamBallDestroyed(CoverIceCreamPiece#1)",
                     "goal cover_layer_destroyed icecream", "goal icecream_ball_collected icecream",
                     "goal cover_destroyed icecream", "58 onCoverDestroyed(Cover#1, " + decay + ")",
                     "58 onCoverDestroyed(Cover#2, " + decay + ")",
                     "58 onCoverDestroyed(Cover#3, " + decay + ")",
                     "58 onCoverDestroyed(Cover#4, " + decay + ")"}));
}

TEST(TwoByTwoCollectorsTest, SnapshotKeysRoundTrip) {
    PieceRig rig;
    // Pairs a cover with the exact text that it must save. Values at their default are left out:
    // the last ice cream has no ball and no door, so just its piece index remains, 3 for row 1,
    // column 1. The piece index is written even when it is 0.
    const struct {
        Cover* cover;
        const char* keys;
    } cases[] = {
        {CoverBoomberryPiece::Make(rig.field, 0, 5), "{\n\t\"piece\":0,\n\t\"numActives\":5\n}"},
        {CoverBookshelfPiece::Make(rig.field, 0, 3, true),
         "{\n\t\"piece\":0,\n\t\"books\":3,\n\t\"closed\":true\n}"},
        {CoverIceCreamPiece::Make(rig.field, 0, 0, slot(rig, 2), true),
         "{\n\t\"piece\":0,\n\t\"color\":2,\n\t\"closed\":true\n}"},
        {CoverIceCreamPiece::Make(rig.field, 1, 1, nullptr, false), "{\n\t\"piece\":3\n}"},
    };
    for (const auto& c : cases) {
        std::string keys;
        Cover* back = CoverRoundTrip(rig, *c.cover, &keys);
        ASSERT_NE(back, nullptr) << c.keys;
        EXPECT_EQ(keys, c.keys);
        std::string again;
        // Saving the copy again shows that reading lost nothing: a value dropped on the way in
        // would be missing from the second text.
        Cover* twice = CoverRoundTrip(rig, *back, &again);
        EXPECT_EQ(again, keys);
        twice->dispose();
        back->dispose();
        c.cover->dispose();
    }
}

}  // namespace

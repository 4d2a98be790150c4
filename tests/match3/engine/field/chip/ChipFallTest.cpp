/*
 * Pins down how a chip moves between cells: the ticks of a fall, its velocity, the slots it holds
 * in both cells, and the covers that go with it. startFall() fixes the ticks and the arrival
 * velocity at once, while the cell change and the end happen later as events on the engine.
 * runUntil(t) stops before the events of tick t, so tests run to t + 1 to see them. The remaining
 * tests break a precondition or take the chip out midway and check the error or the state left
 * behind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/EventChipFall.h"
#include "match3/engine/field/chip/IChipCapture.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/support/CellSlots.h"
#include "match3/level/cover/CoverLayer.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The fall table of the game's constants (tests/tools/engine_constants_golden.py): from rest
// a fall takes 2078 ticks, changes cell after 1412 and arrives at 84664; from 50000 it takes
// 1369, changes after 779 and arrives at 92182.
constexpr int32_t RestT = 2078, RestHalf = 1412, RestV = 84664;
constexpr int32_t FastT = 1369, FastHalf = 779, FastV = 92182;

// The cell holds the chip from here on. A test disposes of it only if it extracts the chip and
// doesn't put it back.
NormalChip* chipIn(ChipRig& rig, int32_t row, int32_t column) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(1));
    rig.cell(row, column)->putChip(rig.field, chip);
    return chip;
}

TEST(ChipFallTest, AFallChangesCellHalfWayAndEndsWithTheArrivalVelocity) {
    ChipRig rig(3, 1);
    EngineCell* from = rig.cell(0, 0);
    EngineCell* to = rig.cell(1, 0);
    NormalChip* chip = chipIn(rig, 0, 0);
    chip->startFall(rig.field, *to);
    EXPECT_TRUE(chip->isFalling());
    // A chip on its way keeps the active frame from being left until the fall has ended.
    EXPECT_FALSE(chip->canLeaveActiveFrame());
    EXPECT_EQ(chip->changeCellTimestamp, RestHalf);
    EXPECT_EQ(chip->fallEndTimestamp, RestT);
    EXPECT_EQ(chip->velocityEnd, RestV);
    // The target is stamped with the tick of arrival, which still lies ahead, and not with the
    // tick at which the fall begins.
    EXPECT_EQ(to->lastMovedTimestamp, RestT);
    EXPECT_EQ(to->lastMovedType, EngineCell::LAST_MOVED_FALL);
    // The first slot marks the cell the chip is bound for, the second the one it is currently in,
    // the third the one it is leaving. At the start the old cell has the last two and the target
    // only the first.
    EXPECT_EQ(slots(from), (Slots{nullptr, chip, chip}));
    EXPECT_EQ(slots(to), (Slots{chip, nullptr, nullptr}));
    EXPECT_EQ(chip->sourceCell, from);

    rig.runUntil(RestHalf);
    EXPECT_EQ(chip->currentCell, from) << "not changed before the half-way tick";
    rig.runUntil(RestHalf + 1);
    EXPECT_EQ(chip->currentCell, to);
    // The change moves only the second slot. The old cell stays marked as being left until the
    // fall ends, and a chip at rest holds the first two slots of its cell.
    EXPECT_EQ(slots(from), (Slots{nullptr, nullptr, chip}));
    EXPECT_EQ(slots(to), (Slots{chip, chip, nullptr}));
    rig.runUntil(RestT + 1);
    EXPECT_FALSE(chip->isFalling());
    EXPECT_EQ(chip->sourceCell, nullptr);
    EXPECT_EQ(slots(from), (Slots{nullptr, nullptr, nullptr}));
    EXPECT_EQ(slots(to), (Slots{chip, chip, nullptr}));
    EXPECT_EQ(rig.lines(),
              (std::vector<std::string>{"204 onChipMoved(Chip#1, EngineCell#1, EngineCell#2)",
                                        "9 onChipFallEnds(Chip#1)"}));
}

TEST(ChipFallTest, AFallBetweenTwoInactiveCellsIsInstantAndEndsAtRest) {
    ChipRig rig(3, 1);
    // Only row 2 is active, so both the start and the target of the fall lie outside the frame.
    rig.field.setActiveFrame(2, 0, 2, 0);
    NormalChip* chip = chipIn(rig, 0, 0);
    // A starting velocity other than 0 makes the 0 at the end a result of the fall and not a
    // leftover.
    chip->velocityBegin = chip->velocityEnd = 50000;
    rig.at(100, [&] {
        chip->startFall(rig.field, *rig.cell(1, 0));
        EXPECT_EQ(chip->currentCell, nullptr) << "shown nowhere until the change";
        EXPECT_EQ(chip->sourceCell, nullptr);
        EXPECT_EQ(rig.cell(0, 0)->outgoingChip(), nullptr);
    });
    // Change and end are both due at tick 100 but still run as events after the action that
    // started the fall, which is why the chip is in no cell in between.
    rig.runUntil(101);
    EXPECT_FALSE(chip->isFalling());
    EXPECT_EQ(chip->fallEndTimestamp, 100);
    EXPECT_EQ(chip->changeCellTimestamp, 100);
    EXPECT_EQ(chip->velocityEnd, 0);
    EXPECT_EQ(slots(rig.cell(1, 0)), (Slots{chip, chip, nullptr}));
    // The source was already cleared when the change ran, so the report names none as the cell it
    // came from.
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"204 onChipMoved(Chip#1, none, EngineCell#1)",
                                                     "9 onChipFallEnds(Chip#1)"}))
        << "the change runs before the end of the same tick";
}

// A leader falls from row 1 to row 2 from tick 0; the follower starts into row 1 at tick 500.
struct LeaderCase {
    const char* name;
    bool followerFromInactive;
    int32_t followerVelocity;
    // Expected ticks and arrival velocity of the follower, counted from the start of the run and
    // not from its own start at 500.
    int32_t change, end, velocity;
};

TEST(ChipFallTest, AFollowerNeverOvertakesTheChipLeavingItsTarget) {
    const LeaderCase cases[] = {
        // Own ticks 1279 and 1869 come before the leader's: it waits for them and takes the
        // leader's arrival velocity.
        {"fast follower", false, 50000, RestHalf, RestT, RestV},
        // Own ticks 1912 and 2578 come after the leader's: it keeps its own.
        {"slow follower", false, 0, 500 + RestHalf, 500 + RestT, RestV},
        // Entering the frame behind the leader it moves in step with it.
        {"from inactive", true, 50000, RestHalf, RestT, RestV},
    };
    for (const LeaderCase& c : cases) {
        ChipRig rig(3, 1);
        // Row 0 is now outside the frame and row 1 inside, so the follower crosses the border
        // while the leader stays within.
        if (c.followerFromInactive)
            rig.field.setActiveFrame(1, 0, 2, 0);
        NormalChip* leader = chipIn(rig, 1, 0);
        NormalChip* follower = chipIn(rig, 0, 0);
        leader->startFall(rig.field, *rig.cell(2, 0));
        // Set before the fall starts, since the ticks are worked out inside startFall(). Alone, a
        // follower from 50000 would change at 500 + 779 = 1279, ahead of the leader's 1412.
        follower->velocityBegin = follower->velocityEnd = c.followerVelocity;
        rig.at(500, [&] { follower->startFall(rig.field, *rig.cell(1, 0)); });
        // One tick past the start is enough, because the follower's values are final as soon as
        // startFall() has run.
        rig.runUntil(501);
        EXPECT_EQ(follower->changeCellTimestamp, c.change) << c.name;
        EXPECT_EQ(follower->fallEndTimestamp, c.end) << c.name;
        EXPECT_EQ(follower->velocityEnd, c.velocity) << c.name;
        rig.finish();
        // Sharing the same ticks must not mix up the slots: each chip ends alone in its own
        // target.
        EXPECT_EQ(slots(rig.cell(1, 0)), (Slots{follower, follower, nullptr})) << c.name;
        EXPECT_EQ(slots(rig.cell(2, 0)), (Slots{leader, leader, nullptr})) << c.name;
    }
    // The counterpart without a leader: the same velocity of 50000 gives the fast values, so the
    // waiting above comes from the chip ahead.
    ChipRig rig(3, 1);
    NormalChip* chip = chipIn(rig, 0, 0);
    chip->velocityBegin = chip->velocityEnd = 50000;
    chip->startFall(rig.field, *rig.cell(1, 0));
    EXPECT_EQ(chip->fallEndTimestamp, FastT);
    EXPECT_EQ(chip->changeCellTimestamp, FastHalf);
    EXPECT_EQ(chip->velocityEnd, FastV);
}

TEST(ChipFallTest, ArrivalVelocityCarriesOnlyIntoAFallStartedAtTheSameTick) {
    ChipRig rig(3, 1);
    NormalChip* chip = chipIn(rig, 0, 0);
    chip->startFall(rig.field, *rig.cell(1, 0));
    // At the very tick of arrival the velocity survives a reset, so a fall that follows at once
    // goes on from 84664. One tick later the chip counts as resting and both values drop to 0.
    rig.at(RestT, [&] {
        chip->resetVelocity(rig.field);
        EXPECT_EQ(chip->velocityEnd, RestV);
    });
    rig.at(RestT + 1, [&] {
        chip->resetVelocity(rig.field);
        EXPECT_EQ(chip->velocityBegin, 0);
        EXPECT_EQ(chip->velocityEnd, 0);
    });
    rig.finish();
}

TEST(ChipFallTest, TakingAFallingChipOutCancelsItsFallSilently) {
    ChipRig rig(3, 1);
    NormalChip* chip = chipIn(rig, 0, 0);
    chip->startFall(rig.field, *rig.cell(1, 0));
    // The chip is taken from the cell it is bound for, although it is still currently in row 0.
    // Both cells have to be cleared by this one call.
    Chip* out = rig.cell(1, 0)->extractChip(rig.field);
    EXPECT_EQ(out, chip);
    EXPECT_FALSE(chip->isFalling());
    // The pending change and end must leave the chip's event list too, or they would act on a chip
    // that is in no cell.
    EXPECT_EQ(chip->firstEvent, nullptr);
    EXPECT_EQ(slots(rig.cell(0, 0)), (Slots{nullptr, nullptr, nullptr}));
    EXPECT_EQ(slots(rig.cell(1, 0)), (Slots{nullptr, nullptr, nullptr}));
    rig.finish();
    // Checked only after the engine has run out, so a cancelled event that still fired would show
    // up here.
    EXPECT_EQ(rig.lines(), std::vector<std::string>{});
    chip->dispose();
}

class CountingCapture : public IChipCapture {
public:
    void onChipDestroyed(Chip*) override {}
    // Counts every announced change of cell, even one that would end where it began.
    void onChipChangesCell(Chip*, EngineCell*, EngineCell*) override { ++moves; }
    int moves = 0;
};

TEST(ChipFallTest, PuttingAChipIntoItsOwnCellChangesNothing) {
    ChipRig rig;
    NormalChip* chip = chipIn(rig, 0, 0);
    CountingCapture capture;
    chip->addCapture(&capture);
    // Both ways in are tried, through the chip and through the cell. The precondition that no
    // target is set must not trip when the target is the chip's own cell.
    chip->putInto(rig.field, *rig.cell(0, 0));
    rig.cell(0, 0)->putChip(rig.field, chip);
    EXPECT_EQ(capture.moves, 0);
    // The capture lives on the stack and must be taken off before it goes out of scope, as the
    // chip lives on in the rig.
    chip->removeCapture(&capture);
}

TEST(ChipFallTest, AnInPlaceMoveEndsAfterItsTimeWithoutAVelocityChange) {
    ChipRig rig;
    NormalChip* chip = chipIn(rig, 0, 1);
    chip->velocityEnd = 1234;
    // Started at 100 for 700 ticks, it ends at 800: still moving at 799, done once the run to 801
    // has included tick 800.
    rig.at(100, [&] { chip->startMoveFrameInplace(rig.field, 700); });
    rig.at(799, [&] { EXPECT_TRUE(chip->isFalling()); });
    rig.runUntil(801);
    EXPECT_FALSE(chip->isFalling());
    EXPECT_EQ(chip->fallBeginTimestamp, 100);
    EXPECT_EQ(chip->fallEndTimestamp, 800);
    EXPECT_EQ(chip->velocityEnd, 1234);
    EXPECT_EQ(rig.cell(0, 1)->lastMovedTimestamp, 800);
    // The cell records this as a swap and not as a fall, though isFalling() is true while it
    // lasts.
    EXPECT_EQ(rig.cell(0, 1)->lastMovedType, EngineCell::LAST_MOVED_SWAP);
    EXPECT_EQ(slots(rig.cell(0, 1)), (Slots{chip, chip, nullptr}));
}

TEST(ChipFallTest, BrokenFallPreconditionsStopTheEngine) {
    struct Case {
        const char* message;
        std::function<void(ChipRig&, NormalChip*)> act;
    };
    const Case cases[] = {
        {"chip must not fall",
         [](ChipRig& rig, NormalChip* chip) {
             chip->startFall(rig.field, *rig.cell(0, 1));
             // The second target is a different, empty cell, so the error can only come from the
             // chip already falling.
             chip->startFall(rig.field, *rig.cell(0, 2));
         }},
        {"chip must not fall",
         [](ChipRig& rig, NormalChip* chip) {
             chip->startMoveFrameInplace(rig.field, 10);
             chip->startMoveFrameInplace(rig.field, 10);
         }},
        {"target cell must not be set",
         [](ChipRig& rig, NormalChip* chip) { chip->putInto(rig.field, *rig.cell(0, 2)); }},
        {"should be falling", [](ChipRig& rig, NormalChip* chip) { chip->fallFinish(rig.field); }},
        {"should be falling (before change)",
         [](ChipRig& rig, NormalChip* chip) { chip->fallChangeCell(rig.field); }},
        {"incoming chip must not be set",
         [](ChipRig& rig, NormalChip* chip) {
             // The neighbour's own chip already fills the slot for an arriving chip, so the fall
             // is refused although the falling chip itself is in order.
             chipIn(rig, 0, 1);
             chip->startFall(rig.field, *rig.cell(0, 1));
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a new rig, because the error leaves the previous one in the middle of an
        // operation.
        ChipRig rig;
        NormalChip* chip = chipIn(rig, 0, 0);
        try {
            c.act(rig, chip);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EngineInternalError& e) {
            // The full message is compared, so a case that trips over a different precondition
            // than the intended one fails as well.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

class TravellingCover : public FakeCover {
public:
    using FakeCover::FakeCover;
    bool isAttachable() const override { return attachable; }
    // Off by default, so a test must switch it on before the chip leaves its cell.
    bool attachable = false;
};

TEST(ChipFallTest, AFrozenCoverFollowsItsChipAtTheCellChange) {
    ChipRig rig(3, 1);
    // The cover is left unattachable, so it is its layer, Frozen, that makes it travel.
    auto* frozen = new TravellingCover(CoverLayer::Frozen);
    rig.cell(0, 0)->putCover(rig.field, frozen);
    NormalChip* chip = chipIn(rig, 0, 0);
    chip->startFall(rig.field, *rig.cell(1, 0));
    rig.finish();
    EXPECT_EQ(rig.cell(0, 0)->covers.top, nullptr);
    EXPECT_EQ(rig.cell(1, 0)->covers.top, frozen);
    EXPECT_EQ(rig.count("onCoverMovedWithChip"), 1);
    // The cover goes straight from one cell to the other at the change and is never without a
    // cell, unlike attached covers of an extracted chip.
    EXPECT_TRUE(rig.heard("132 onCoverMovedWithChip(Chip#1, Cover#1, EngineCell#1, EngineCell#2)"));
}

TEST(ChipFallTest, AttachedCoversLeaveWithTheChipAndDropOneByOne) {
    ChipRig rig;
    auto* upper = new TravellingCover(5);
    auto* lower = new TravellingCover(6);
    auto* fixed = new TravellingCover(4);
    // The third cover stays unattachable and serves as the check that covers belonging to the cell
    // are left behind.
    upper->attachable = lower->attachable = true;
    for (Cover* c :
         {static_cast<Cover*>(upper), static_cast<Cover*>(lower), static_cast<Cover*>(fixed)})
        rig.cell(0, 0)->putCover(rig.field, c);
    NormalChip* chip = chipIn(rig, 0, 0);
    Chip* out = rig.cell(0, 0)->extractChip(rig.field);
    EXPECT_EQ(rig.cell(0, 0)->covers.top, fixed);
    // The chip's own covers form a stack: layer 5 was taken first and layer 6 put on top of it, so
    // the head is the lower one.
    EXPECT_EQ(chip->own_covers, lower);
    // Putting the chip down empties that stack from its head, so the covers return in reverse:
    // they left as #1, #2 and arrive as #2, #1. Each still ends up on its own layer.
    rig.cell(0, 2)->putChip(rig.field, out);
    EXPECT_EQ(chip->own_covers, nullptr);
    EXPECT_EQ(rig.cell(0, 2)->covers.find(5), upper);
    EXPECT_EQ(rig.cell(0, 2)->covers.find(6), lower);
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{
                               "132 onCoverMovedWithChip(Chip#1, Cover#1, EngineCell#1, none)",
                               "132 onCoverMovedWithChip(Chip#1, Cover#2, EngineCell#1, none)",
                               "132 onCoverMovedWithChip(Chip#1, Cover#2, none, EngineCell#2)",
                               "132 onCoverMovedWithChip(Chip#1, Cover#1, none, EngineCell#2)"}));
}

}  // namespace

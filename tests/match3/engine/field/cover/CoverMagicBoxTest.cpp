/*
 * Exercises the magic box cover on small PieceRig boards, where hits raise a box's counter and a
 * third count fires shots that turn plain chips into magic ones. The shots draw on a pool that
 * MagicBoxManager keeps for all boxes of the field, so a box can fire chips stored in another.
 * Boards are built first and then passed to validate(), which settles from the pool whether boxes
 * are active. Results are read from the listener's transcript, the counters and the target cells.
 */
#include "match3/engine/field/cover/CoverMagicBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/field/chip/ChipRegistry.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/supply/MagicBoxManager.h"
#include "match3/engine/support/PieceRig.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

CoverMagicBox* box(PieceRig& rig, int32_t row, int32_t column, int32_t chips) {
    CoverMagicBox* cover = CoverMagicBox::Make(rig.field, chips);
    rig.cell(row, column).putCover(rig.field, cover);
    return cover;
}

void plainChip(PieceRig& rig, int32_t row, int32_t column) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(0));
    rig.cell(row, column).putChip(rig.field, chip);
}

// The slot names of the listener's lines, in order, without tick reports.
Lines slots(const PieceRig& rig) {
    Lines out;
    for (const std::string& line : rig.transcript()) {
        // Goal reports have no slot name and are skipped. From other lines the text between the
        // first space and the first bracket is kept: in "219 onMagnetBumps(CoverMagnet#1" the
        // space is at 3 and the bracket at 17, so 13 characters from index 4 give onMagnetBumps.
        if (line.rfind("goal ", 0) != 0)
            out.push_back(line.substr(line.find(' ') + 1, line.find('(') - line.find(' ') - 1));
    }
    return out;
}

TEST(CoverMagicBoxTest, ADestroyingHitCountsThreeTimesAndFiresOnTheThird) {
    struct Case {
        int32_t hitsBefore;
        int32_t chips;
        Lines calls;
        int32_t hitsAfter;
    };
    // A destroying hit is worth three counts, and a count that finds the counter at 2 fires
    // instead of reporting an increase. From 0 that gives two increases and then the volley; from
    // 2 the volley comes first and the remaining two counts bring the fresh counter back to 2.
    const Case cases[] = {
        {0,
         2,
         {"onMagicBoxIncreaseHitCount", "onMagicBoxIncreaseHitCount", "onMagicBoxTriggerBegin",
          "onMagicBoxSpawnsTrigger", "onMagicBoxSpawnsTrigger", "onMagicBoxTriggerEnd"},
         0},
        {2,
         5,
         {"onMagicBoxTriggerBegin", "onMagicBoxSpawnsTrigger", "onMagicBoxSpawnsTrigger",
          "onMagicBoxTriggerEnd", "onMagicBoxIncreaseHitCount", "onMagicBoxIncreaseHitCount"},
         2},
        // The pool runs empty in the volley: the rest of the hit is dropped.
        {2, 1, {"onMagicBoxTriggerBegin", "onMagicBoxSpawnsTrigger", "onMagicBoxTriggerEnd"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitsBefore * 10 + c.chips);
        PieceRig rig(1, 3);
        CoverMagicBox* b = box(rig, 0, 0, c.chips);
        plainChip(rig, 0, 1);
        plainChip(rig, 0, 2);
        rig.field.magicBoxManager().validate();
        EXPECT_TRUE(b->isActive());
        b->hitCount = c.hitsBefore;
        rig.clear();
        rig.hit(0, 0, HitSource::ID_DEBUG, 1, HitSource::FLAG_DESTROY);
        EXPECT_EQ(slots(rig), c.calls);
        EXPECT_EQ(b->hitCount, c.hitsAfter);
    }
}

TEST(CoverMagicBoxTest, AShotReplacesTheChipOfItsCellWithAMagicChipOnArrival) {
    PieceRig rig(1, 2);
    box(rig, 0, 0, 1);
    plainChip(rig, 0, 1);
    rig.field.magicBoxManager().validate();
    CoverMagicBox* b = static_cast<CoverMagicBox*>(rig.cell(0, 0).covers.top);
    // One count short of firing, so the single match hit below is enough for a volley. The box
    // holds one chip and so sends one shot.
    b->hitCount = 2;
    rig.at(10, [&] { rig.hit(0, 0, HitSource::ID_MATCH, 1); });
    rig.runUntil(11);
    EXPECT_TRUE(rig.cell(0, 1).isLocked()) << "the target stays locked during the flight";
    rig.runUntil(11 + rig.constants.MagicBoxFlightTime);
    auto* magic = dynamic_cast<MagicChip*>(rig.cell(0, 1).currentChip);
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(magic->getColor(), rig.engine.colors().getMagicColor());
    EXPECT_EQ(b->chips, 0);
}

TEST(CoverMagicBoxTest,
     ShotsAlwaysTakeFromTheTopLeftBoxAndAnEmptyPoolSwitchesBoxesOffAtValidation) {
    PieceRig rig(2, 3);
    // The lower box is placed first and lies further left, yet the upper one must give first: the
    // row decides before the column, and the order of placement plays no part.
    CoverMagicBox* lower = box(rig, 1, 0, 1);
    CoverMagicBox* upper = box(rig, 0, 2, 1);
    MagicBoxManager& manager = rig.field.magicBoxManager();
    manager.validate();
    EXPECT_EQ(manager.totalChips(), 2);
    EXPECT_EQ(manager.takeChip(nullptr), 1);
    EXPECT_EQ(upper->chips, 0);
    EXPECT_EQ(manager.takeChip(nullptr), 1);
    EXPECT_EQ(lower->chips, 0);
    // takeChip() returns how many chips it got, so an empty pool answers 0 rather than failing.
    EXPECT_EQ(manager.takeChip(nullptr), 0);
    lower->hitCount = 1;
    EXPECT_TRUE(lower->isActive()) << "boxes keep their state until the next validation";
    manager.validate();
    EXPECT_FALSE(lower->isActive());
    EXPECT_FALSE(upper->isActive());
    EXPECT_EQ(lower->hitCount, 0);
}

TEST(CoverMagicBoxTest, AnInactiveBoxAndTheSecondDrillArrowCountNothing) {
    PieceRig rig(1, 2);
    CoverMagicBox* empty = box(rig, 0, 0, 0);
    rig.field.magicBoxManager().validate();
    EXPECT_FALSE(empty->isActive());
    rig.hit(0, 0);
    EXPECT_EQ(empty->hitCount, 0);
    // The second box brings the pool from 0 to 3, and validation then switches on both boxes,
    // including the one with no chips of its own.
    CoverMagicBox* full = box(rig, 0, 1, 3);
    rig.field.magicBoxManager().validate();
    EXPECT_TRUE(full->isActive());
    EXPECT_TRUE(empty->isActive()) << "an empty box shoots while the pool holds chips";
    rig.hit(0, 1, HitSource::ID_LINE_ARROW, 1, HitSource::FLAG_DRILL_SECOND);
    EXPECT_EQ(full->hitCount, 0);
    rig.hit(0, 1, HitSource::ID_LINE_ARROW, 2);
    EXPECT_EQ(full->hitCount, 1);
}

TEST(CoverMagicBoxTest, HitsThatWouldFireDuringAnUltimateLockAreHeldBackAndReplayedAtItsEnd) {
    PieceRig rig(1, 3);
    CoverMagicBox* b = box(rig, 0, 0, 5);
    plainChip(rig, 0, 1);
    plainChip(rig, 0, 2);
    rig.field.magicBoxManager().validate();
    rig.at(10, [&] {
        // The lock runs from 10 to 1010. The first two hits raise the counter to 2; the third and
        // fourth would meet a counter that is ready to fire, so they go to extraHits() and leave
        // it at 2.
        rig.field.lockUltimate(1000);
        for (int32_t tag = 1; tag <= 4; ++tag)
            rig.hit(0, 0, HitSource::ID_MATCH, tag);
    });
    rig.clear();
    rig.runUntil(1009);
    EXPECT_EQ(slots(rig), (Lines{"onMagicBoxIncreaseHitCount", "onMagicBoxIncreaseHitCount",
                                 "onMagicBoxIncreaseHitCount", "onMagicBoxIncreaseHitCount"}))
        << "the two that bring it to 2 count, the next two are held back";
    EXPECT_EQ(b->hitCount, 2);
    EXPECT_EQ(b->extraHits(), 2);
    rig.clear();
    rig.runUntil(1011);
    // At the end of the lock the first held hit fires the volley and sets the counter to 0, then
    // the second one raises it to 1.
    EXPECT_EQ(slots(rig),
              (Lines{"onMagicBoxTriggerBegin", "onMagicBoxSpawnsTrigger", "onMagicBoxSpawnsTrigger",
                     "onMagicBoxTriggerEnd", "onMagicBoxIncreaseHitCount"}));
    EXPECT_EQ(b->hitCount, 1);
    EXPECT_EQ(b->extraHits(), 0);
}

TEST(CoverMagicBoxTest, AMagicChipKeepsItsColourThroughTheChipRegistry) {
    PieceRig rig;
    MagicChip* chip = MagicChip::Make(rig.field, rig.engine.colors().getMagicColor());
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    chip->save(store);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    Chip* back = engine::ChipRegistry::Make(rig.engine, chip->getID(), reader);
    reader.finalize();
    auto* magic = dynamic_cast<MagicChip*>(back);
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(magic->getColor(), chip->getColor());
    EXPECT_TRUE(magic->canReshuffle(false));
    // Neither chip was put into a cell, so the test disposes of both itself.
    chip->dispose();
    back->dispose();
}

}  // namespace

/*
 * Tests the line chip from activation to decay: which arrows it fires alone or melded with a mine,
 * another line or a bomb, when it fires, and which cells it locks. Helpers place chips, perform
 * melds and turn running arrows and listener reports into short texts that can be compared as
 * lists. Most checks are actions scheduled at exact ticks, and since actions run before the chip
 * timers of their tick, a check at the firing tick still sees nothing fired. Expected ticks are
 * computed from the engine constants instead of being written out.
 */
#include "match3/engine/field/chip/LineChip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/MissileRecords.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The time an arrow takes for its step k, counted from 0; summing the steps gives its arrival
// times.
int32_t sample(int32_t k) {
    return gameConstants().LineArrowDragEq.getSample(k);
}

// The direction is fixed when the chip is made, and the colour is set before it enters the cell.
LineChip* lineIn(ChipRig& rig, int32_t row, int32_t column, int32_t color,
                 const Direction& direction) {
    LineChip* line = LineChip::Make(rig.field, direction);
    line->withColor(rig.engine.colors().atIndex(color));
    rig.cell(row, column)->putChip(rig.field, line);
    return line;
}

// A template so that the pointer keeps its concrete type, which the three meld methods need to
// accept it.
template <class Partner>
Partner* partnerIn(ChipRig& rig, Partner* partner, int32_t row, int32_t column, int32_t color) {
    partner->withColor(rig.engine.colors().atIndex(color));
    rig.cell(row, column)->putChip(rig.field, partner);
    return partner;
}

// Melds the line with a partner of colour 3 in the cell, which is empty again afterwards.
void meld(ChipRig& rig, LineChip& line, int32_t type, int32_t row = 2, int32_t column = 3) {
    // A plain line matches none of the types and returns before a partner is placed or a cell is
    // touched.
    if (type == LineChip::TYPE_WINGED)
        line.meldWithMine(*partnerIn(rig, MineChip::Make(rig.field), row, column, 3));
    else if (type == LineChip::TYPE_CROSS)
        line.meldWithLine(
            *partnerIn(rig, LineChip::Make(rig.field, Direction::Vertical), row, column, 3));
    else if (type == LineChip::TYPE_LARGE)
        line.meldWithBomb(*partnerIn(rig, BombChip::Make(rig.field), row, column, 3));
    else
        return;
    // The partner only lends its kind, colour and cell to the meld, so it is taken out and
    // disposed of at once.
    rig.cell(row, column)->extractChip(rig.field)->dispose();
}

// The running arrows, in spawn order: side, type, centre tag and the side lanes' tags, colour
// mask and flags; tags are named relative to the line's tag t.
std::vector<std::string> arrowsOf(const ChipRig& rig, int32_t t) {
    // Real tag numbers depend on what ran before, so they are shown as distances: with t = 40, tag
    // 42 becomes "t+2".
    const auto name = [t](int32_t tag) {
        return tag == t ? std::string("t") : "t+" + std::to_string(tag - t);
    };
    std::vector<std::string> out;
    for (Trigger* trigger : rig.field.runningTriggers()) {
        // Missiles are running triggers too, and the cast leaves them out.
        auto* arrow = dynamic_cast<ArrowTrigger*>(trigger);
        if (!arrow)
            continue;
        out.push_back(std::string(arrow->side->id) + (arrow->isLarge() ? " large " : " normal ") +
                      name(arrow->tag) + " " + name(arrow->tag_left) + " " +
                      name(arrow->tag_right) + " mask " + std::to_string(arrow->colorMask) +
                      " flags " + std::to_string(arrow->hitSource->flags) +
                      (arrow->hardLock ? " hard" : ""));
    }
    return out;
}

// The chip's own reports and the ticks they fell on.
std::vector<std::string> chipLines(const ChipRig& rig) {
    // A timestamp is held back until a kept report follows it, so ticks at which the chip reported
    // nothing leave no line.
    std::vector<std::string> out;
    std::string tick;
    for (const std::string& line : rig.listener.lines()) {
        if (line.rfind("4 onTimestamp", 0) == 0) {
            tick = line;
            continue;
        }
        // The space after each number matters: without it "24" would also match a report numbered
        // 240.
        static const char* const kept[] = {"23 ", "24 ", "27 ", "28 ", "43 ", "44 "};
        bool keep = false;
        for (const char* prefix : kept)
            keep = keep || line.rfind(prefix, 0) == 0;
        if (!keep)
            continue;
        // Clearing the tick after its first use lets all reports of one tick share a single
        // timestamp line.
        if (!tick.empty()) {
            out.push_back(tick);
            tick.clear();
        }
        out.push_back(line);
    }
    return out;
}

// The checks sit on both sides of the firing: at the explode tick nothing runs yet, and one tick
// later every arrow does.
TEST(LineChipTest, EachMeldFiresItsArrowsInOrderAtItsExplodeTime) {
    const EngineConstants& c = gameConstants();
    // A meld type with the axis of the line, the delay it must use and its arrows in spawn order.
    struct Case {
        int32_t type;
        const Direction* direction;
        int32_t explodeTime;
        std::vector<std::string> arrows;
    };
    // The line has colour slot 0, mask 1, and the partner slot 3, mask 8. Melds with a line or a
    // bomb fire with both, 1 + 8 = 9, while the mine meld keeps 1 for its arrows. The line's own
    // axis fires first, then the crossing one. Only melds carry the hard lock here, and only the
    // bomb meld makes large arrows with separate lane tags.
    const Case cases[] = {
        {LineChip::TYPE_NORMAL,
         &Direction::Horizontal,
         c.LineExplodeTime,
         {"left normal t t t mask 1 flags 0", "right normal t t t mask 1 flags 0"}},
        {LineChip::TYPE_NORMAL,
         &Direction::Vertical,
         c.LineExplodeTime,
         {"top normal t t t mask 1 flags 0", "bottom normal t t t mask 1 flags 0"}},
        {LineChip::TYPE_WINGED,
         &Direction::Horizontal,
         c.LineMineLineExplodeTime,
         {"left normal t t t mask 1 flags 0 hard", "right normal t t t mask 1 flags 0 hard"}},
        {LineChip::TYPE_CROSS,
         &Direction::Vertical,
         c.LineLineExplodeTime,
         {"top normal t t t mask 9 flags 0 hard", "bottom normal t t t mask 9 flags 0 hard",
          "left normal t t t mask 9 flags 0 hard", "right normal t t t mask 9 flags 0 hard"}},
        // Lane tags A (t+1) and B (t+2), crosswise on the second pair.
        {LineChip::TYPE_LARGE,
         &Direction::Horizontal,
         c.BombLineExplodeTime,
         {"left large t t+1 t+2 mask 9 flags 0 hard", "right large t t+1 t+2 mask 9 flags 0 hard",
          "top large t t+2 t+1 mask 9 flags 0 hard", "bottom large t t+2 t+1 mask 9 flags 0 hard"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + " " + std::string(k.direction->id));
        ChipRig rig(5, 5);
        LineChip* line = lineIn(rig, 2, 2, 0, *k.direction);
        meld(rig, *line, k.type);
        EXPECT_EQ(line->type(), k.type);
        int32_t tag = 0;
        rig.at(100, [&] {
            // The tag exists only once the line is activated, so it is stored for the check after
            // the firing.
            EXPECT_TRUE(line->activate(rig.field, 0, HitSource::ID_COMBO, 0));
            tag = line->explosionTag();
        });
        // The delay counts from the activation at 100, and this action still runs ahead of the
        // line's own timer.
        rig.at(100 + k.explodeTime, [&] {
            EXPECT_EQ(line->explodeTime(), k.explodeTime);
            EXPECT_TRUE(rig.field.runningTriggers().empty()) << "not fired yet";
        });
        rig.at(100 + k.explodeTime + 1, [&] {
            EXPECT_NE(tag, 0);
            EXPECT_EQ(arrowsOf(rig, tag), k.arrows);
            EXPECT_TRUE(line->isDecaying());
            // Decay starts in the tick of the firing, so the chip leaves LineDecayTime after that
            // tick.
            EXPECT_EQ(line->getDecayTimestamp(), 100 + k.explodeTime + c.LineDecayTime);
        });
        rig.finish();
        // After everything has run, no chip may still be on its way into the line's cell.
        EXPECT_EQ(rig.cell(2, 2)->incomingChip, nullptr);
    }
}

// Follows one unmelded line through its whole life and checks the order of reports and their ticks
// separately.
TEST(LineChipTest, APlainLineTimelineFromActivationToDecay) {
    // A horizontal line in the middle of a row of three: each arrow steps into its neighbour
    // and then out of the frame.
    ChipRig rig(1, 3);
    const int32_t e = rig.constants.LineExplodeTime;
    LineChip* line = lineIn(rig, 0, 1, 2, Direction::Horizontal);
    rig.at(100, [&] {
        // The line is set off by an ordinary match hit on its cell here, not by a direct call to
        // activate.
        HitSource* hit = HitSource::Make(HitSource::ID_MATCH, 0, 5, 0, rig.cell(0, 1));
        rig.field.doSingleCellHit(rig.cell(0, 1), hit);
        hit->dispose();
    });
    rig.at(101, [&] {
        // An activated line is out of play: it can't match, fall, leave the frame or be activated
        // again while it waits to fire.
        EXPECT_EQ(line->state(), LineChip::STATE_ACTIVATED);
        EXPECT_FALSE(line->hardLock());
        EXPECT_FALSE(line->isReactive());
        EXPECT_FALSE(line->canMatch());
        EXPECT_FALSE(line->isReadyToFall());
        EXPECT_FALSE(line->canLeaveActiveFrame());
        EXPECT_FALSE(line->activate(rig.field, 0, HitSource::ID_MATCH, 0)) << "only once";
        // A plain match gives no hard lock, so neither the neighbouring cell nor the clams are
        // held back.
        EXPECT_EQ(rig.cell(0, 0)->releaseTimestamp, 0) << "no hard lock: no ray lock";
        EXPECT_EQ(rig.field.clamManager().delayedUntil(), 0);
    });
    rig.finish();
    const int32_t fire = 100 + e;
    // Each arrow takes two steps, into the neighbour and then out of the frame, so the arrows end
    // at fire + sample(0) + sample(1).
    const int32_t end1 = fire + sample(0);
    const int32_t end2 = end1 + sample(1);
    std::vector<std::string> lines;
    for (const std::string& l : rig.lines())
        lines.push_back(l);
    // The arrows advance in turn, the left one ahead of the right one at each step. A step outside
    // the frame is reported with no cell, and the arrow decays right after it. The line is
    // destroyed in its decay event but leaves the board last.
    const std::vector<std::string> expected = {
        "166 onApplyChipHitBegin(Chip#1, HitQueue#1)",
        "43 onChipProcs(Chip#1)",
        "167 onApplyChipHitEnd(Chip#1, HitQueue#1)",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:prelineExplosion))",
        "24 onChipTriggersEventEnd()",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:lineExplosion))",
        "28 onChipSpawnsArrow(Chip#1, EngineCell#1, ArrowTrigger#1)",
        "28 onChipSpawnsArrow(Chip#1, EngineCell#1, ArrowTrigger#2)",
        "24 onChipTriggersEventEnd()",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:lineDecay))",
        "44 onChipDestroyed(Chip#1, line)",
        "24 onChipTriggersEventEnd()",
        "29 onArrowPropagateBegin(ArrowTrigger#1, EngineCell#2)",
        "30 onArrowPropagateEnd()",
        "29 onArrowPropagateBegin(ArrowTrigger#2, EngineCell#3)",
        "30 onArrowPropagateEnd()",
        "29 onArrowPropagateBegin(ArrowTrigger#1, none)",
        "30 onArrowPropagateEnd()",
        "33 onArrowDecays(ArrowTrigger#1)",
        "29 onArrowPropagateBegin(ArrowTrigger#2, none)",
        "30 onArrowPropagateEnd()",
        "33 onArrowDecays(ArrowTrigger#2)",
        "27 onChipDecays(Chip#1)",
    };
    EXPECT_EQ(lines, expected);
    // The ticks: activation and pre-explosion at 100, the fire and the decay start at 100 + E,
    // the arrows' step middles and ends, the unlock of the line's cell ArrowLockTime after the
    // fire, and the chip leaves LineDecayTime after its decay began.
    std::vector<int32_t> ticks;
    // The prefix is 14 characters long, so the number starts there.
    for (const std::string& l : rig.listener.lines())
        if (l.rfind("4 onTimestamp(", 0) == 0)
            ticks.push_back(std::stoi(l.substr(14)));
    // Both arrows move in the same ticks, so each tick stands once. Tick 101 is the one at which
    // the checks above run. The list follows time order, so changed constants that move the unlock
    // or the decay past a neighbouring entry would also change its order.
    const std::vector<int32_t> expectedTicks = {100,
                                                101,
                                                fire,
                                                (fire + end1) / 2,
                                                fire + rig.constants.ArrowLockTime,
                                                end1,
                                                (end1 + end2) / 2,
                                                end2,
                                                fire + rig.constants.LineDecayTime};
    EXPECT_EQ(ticks, expectedTicks);
}

TEST(LineChipTest, AHardLockLocksTheRaysOfEveryAxisItFiresAlong) {
    // Chips all around: the ray lock holds each cell until the arrow gets there.
    struct Case {
        // The row and column flags tell which of the two axes through the line must be locked.
        const char* name;
        int32_t source;
        int32_t type;
        bool row, column;
    };
    // The source decides for a plain line: a match locks nothing and a swap match locks its row. A
    // meld with another line fires along both axes, so it locks both.
    const Case cases[] = {
        {"match", HitSource::ID_MATCH, LineChip::TYPE_NORMAL, false, false},
        {"swap match", HitSource::ID_SWAP_MATCH, LineChip::TYPE_NORMAL, true, false},
        {"line meld", HitSource::ID_COMBO, LineChip::TYPE_CROSS, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ChipRig rig(5, 5);
        const EngineConstants& c = rig.constants;
        LineChip* line = lineIn(rig, 2, 2, 0, Direction::Horizontal);
        // The partner stands in the corner and is gone again before the loop below fills that cell
        // with a normal chip.
        meld(rig, *line, k.type, 0, 0);
        for (int32_t r = 0; r < 5; ++r) {
            for (int32_t col = 0; col < 5; ++col) {
                if (r == 2 && col == 2)
                    continue;
                NormalChip* chip = NormalChip::Make(rig.field);
                // Slots run from 1 to 5 and differ between neighbours, so nothing matches by
                // itself and none shares the line's slot 0. Row 2 reads 3, 4, the line, 1, 2.
                chip->withColor(rig.engine.colors().atIndex((r + col) % 5 + 1));
                rig.cell(r, col)->putChip(rig.field, chip);
            }
        }
        rig.at(100, [&] { EXPECT_TRUE(line->activate(rig.field, 0, k.source, 0)); });
        rig.at(101, [&] {
            // Cells one step away are held until near, and cells two steps away for sample(1)
            // longer. An axis that is not locked expects 0.
            const int32_t near = 100 + c.LineExplodeTime + c.ArrowLockTime + sample(0);
            const int32_t far = near + sample(1);
            const int32_t r0 = k.row ? near : 0, r1 = k.row ? far : 0;
            const int32_t c0 = k.column ? near : 0, c1 = k.column ? far : 0;
            EXPECT_EQ(rig.cell(2, 1)->releaseTimestamp, r0);
            EXPECT_EQ(rig.cell(2, 3)->releaseTimestamp, r0);
            EXPECT_EQ(rig.cell(2, 0)->releaseTimestamp, r1);
            EXPECT_EQ(rig.cell(1, 2)->releaseTimestamp, c0);
            EXPECT_EQ(rig.cell(4, 2)->releaseTimestamp, c1);
            // A diagonal cell lies on neither axis and must stay unlocked in every case.
            EXPECT_EQ(rig.cell(1, 1)->releaseTimestamp, 0);
            EXPECT_EQ(line->hardLock(), k.row);
            // Clams wait only for a hard lock, and then for the explosion, the longest possible
            // arrow flight and an extra margin.
            EXPECT_EQ(rig.field.clamManager().delayedUntil(),
                      k.row ? 100 + line->explodeTime() +
                                  ArrowTrigger::ComputeMaxFlightTime(rig.field) +
                                  c.ClamLineExtraLockTime
                            : 0);
        });
        rig.finish();
    }
}

TEST(LineChipTest, ALineWithAMineFiresArrowsThenMissilesWithTheJamFlagOfItsCell) {
    // The mine's time is the later one: arrows first, then the two missiles, then the decay.
    auto constants = parseGameConstants();
    // The gap of 1500 ticks keeps the two firings apart, so the arrows can be checked on their own
    // before the missiles start.
    constants->LineMineMineExplodeTime = constants->LineMineLineExplodeTime + 1500;
    ChipRig rig(5, 5, *constants);
    LineChip* line = lineIn(rig, 2, 2, 0, Direction::Horizontal);
    auto* jam = new FakeTile(Tile::LayerJam);
    // The jam is in the line's cell before the activation, and both arrows and missiles are
    // expected to carry its flag.
    jam->jam = true;
    rig.cell(2, 2)->putTile(jam);
    meld(rig, *line, LineChip::TYPE_WINGED);
    // The meld remembers the partner's cell and colour, although the partner itself has been
    // disposed of by now.
    EXPECT_EQ(line->fusedCell(), rig.cell(2, 3));
    EXPECT_EQ(line->secondColor(), rig.engine.colors().atIndex(3));
    const int32_t arrowsAt = 100 + constants->LineMineLineExplodeTime;
    const int32_t missilesAt = 100 + constants->LineMineMineExplodeTime;
    int32_t tag = 0;
    rig.at(100, [&] {
        EXPECT_TRUE(line->activate(rig.field, 0, HitSource::ID_COMBO, 0));
        tag = line->explosionTag();
        // With two firings the later one sets the explode time.
        EXPECT_EQ(line->explodeTime(), constants->LineMineMineExplodeTime);
        // Each firing has its own end: the arrows need their flight and one margin, the missiles
        // only the other margin. The clams wait for the later end.
        EXPECT_EQ(rig.field.clamManager().delayedUntil(),
                  std::max(arrowsAt + ArrowTrigger::ComputeMaxFlightTime(rig.field) +
                               constants->ClamLineExtraLockTime,
                           missilesAt + constants->ClamMineExtraLockTime));
    });
    rig.at(arrowsAt + 1, [&] {
        // The flags are 1, where the same meld without a jam gives 0. The mask stays 1, the line's
        // own colour.
        EXPECT_EQ(arrowsOf(rig, tag),
                  (std::vector<std::string>{"left normal t t t mask 1 flags 1 hard",
                                            "right normal t t t mask 1 flags 1 hard"}));
        EXPECT_TRUE(runningMissiles(rig.field).empty());
        // The line must hold on until the missiles have fired as well.
        EXPECT_FALSE(line->isDecaying());
    });
    rig.at(missilesAt + 1, [&] {
        // Two missiles leave the line's cell in the partner's colour, slot 3, while the arrows
        // kept the line's.
        EXPECT_EQ(missileLines(rig.field),
                  (std::vector<std::string>{
                      "cell 2,2 type 0 colour 3 order 0/2 hit 10/8/17 origin 2,2 from match",
                      "cell 2,2 type 0 colour 3 order 1/2 hit 10/8/17 origin 2,2 from match",
                  }));
        // Arrows and missiles belong to one explosion and share its tag.
        for (const MissileTrigger* m : runningMissiles(rig.field))
            EXPECT_EQ(m->hitSource->tag, tag);
    });
    rig.finish();
    std::vector<std::string> events;
    // Keeps timestamps and event starts only. The last timestamp then stands alone, because the
    // report it was kept for, the chip leaving, is dropped here.
    for (const std::string& l : chipLines(rig))
        if (l.rfind("23 ", 0) == 0 || l.rfind("4 ", 0) == 0)
            events.push_back(l);
    const std::vector<std::string> expected = {
        "4 onTimestamp(100)",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:prelineExplosion))",
        "4 onTimestamp(" + std::to_string(arrowsAt) + ")",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:lineExplosion))",
        "4 onTimestamp(" + std::to_string(missilesAt) + ")",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:lineMineExplosion))",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:lineDecay))",
        "4 onTimestamp(" + std::to_string(missilesAt + constants->LineDecayTime) + ")",
    };
    EXPECT_EQ(events, expected);
}

// Covers the case where the line is set off in mid-fall, so that the delay counts from the landing
// and not from the activation.
TEST(LineChipTest, ALineActivatedWhileFallingFiresItsExplodeTimeAfterLanding) {
    ChipRig rig(1, 4);
    const int32_t e = rig.constants.LineExplodeTime;
    LineChip* line = lineIn(rig, 0, 0, 1, Direction::Horizontal);
    line->startFall(rig.field, *rig.cell(0, 1));
    // Read before the run, as all the ticks below are measured from it.
    const int32_t landing = line->fallEndTimestamp;
    ASSERT_GT(landing, 0);
    EXPECT_TRUE(line->activate(rig.field, 0, HitSource::ID_MATCH, 0));
    // The target cell is locked past the landing up to the firing, so the line stays there until
    // it explodes.
    EXPECT_EQ(rig.cell(0, 1)->releaseTimestamp, landing + e) << "held until the fire";
    rig.at(landing + e, [&] { EXPECT_TRUE(rig.field.runningTriggers().empty()); });
    rig.at(landing + e + 1, [&] {
        // One arrow for each end of the horizontal line, fired from the cell it landed in.
        EXPECT_EQ(rig.field.runningTriggers().size(), 2u);
        EXPECT_EQ(line->currentCell, rig.cell(0, 1));
    });
    rig.finish();
    std::vector<std::string> events;
    for (const std::string& l : chipLines(rig))
        if (l.rfind("23 ", 0) == 0 || l.rfind("4 ", 0) == 0)
            events.push_back(l);
    // Even the pre-explosion event waits for the landing, although activate had already succeeded
    // before the clock started.
    const std::vector<std::string> expected = {
        "4 onTimestamp(" + std::to_string(landing) + ")",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:prelineExplosion))",
        "4 onTimestamp(" + std::to_string(landing + e) + ")",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:lineExplosion))",
        "23 onChipTriggersEventBegin(Chip#1, (chipevent:lineDecay))",
        "4 onTimestamp(" + std::to_string(landing + e + rig.constants.LineDecayTime) + ")",
    };
    EXPECT_EQ(events, expected);
}

}  // namespace

/*
 * Sends hits through HitQueue and ExplosionWave on small boards and compares the order in which
 * pieces are reached with an expected log. Simple cases use hitOnce(). Tests with several targets,
 * or with interest in the activation time, open a queue with Begin(), add targets, call apply()
 * and close it with end(). Callbacks on the fakes start further hits in the middle of a walk,
 * which checks that an inner queue keeps its results apart from the outer one. The number after
 * the slash is the source id; a hit passed on to a neighbour shows up as 26 and a supercharge
 * splash as 8.
 */
#include "match3/engine/hit/HitQueue.h"

#include <gtest/gtest.h>

#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/hit/ExplosionWave.h"
#include "match3/engine/hit/HitFakes.h"
#include "match3/engine/hit/HitRig.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Log = std::vector<std::string>;

// Applies one hit to the cell through a fresh queue; whether a piece consumed it.
bool hitOnce(Field& field, EngineCell& cell, int32_t id, int32_t tag, int32_t flags = 0) {
    // The tag marks the pieces that take the hit, and a piece carrying it refuses a second hit
    // with the same tag. Tag 0 leaves no mark, so tests that hit a piece repeatedly with one
    // source use 0.
    HitSource* hit = HitSource::Make(id, 0, tag, flags, nullptr);
    const bool consumed = field.doSingleCellHit(&cell, hit);
    hit->dispose();
    return consumed;
}

TEST(HitQueueTest, WalksCoversChipPlatesNeighboursThenTilesAndTagsWhatTookTheHit) {
    HitRig rig;
    Log log;
    Field& f = rig.field;
    EngineCell& centre = rig.at(1, 1);
    RecordingCover* a = RecordingCover::Make(f, log, "A", 1);
    RecordingCover* b = RecordingCover::Make(f, log, "B", 3);
    a->passes = b->passes = true;
    // B on layer 3 goes in before A on layer 1, and the tiles are added in reverse too. The log
    // therefore shows that the walk follows the layer number, lowest first, and not the order of
    // insertion.
    centre.putCover(f, b);
    centre.putCover(f, a);
    RecordingChip* chip = RecordingChip::Make(log, "K");
    centre.putChip(f, chip);
    centre.putTile(RecordingTile::Make(f, log, "t2", 2));
    centre.putTile(RecordingTile::Make(f, log, "t0", 0));
    f.borderSet.makeBorder(1, 1, Side::Right)->putPlate(f, new RecordingPlate(log, "plate"));
    RecordingCover* above = RecordingCover::Make(f, log, "N", 2);
    above->neighbourHits = true;
    rig.at(0, 1).putCover(f, above);
    // S leaves neighbourHits at false and so is absent from all three logs, which shows that a
    // cover beside the hit has to agree to it.
    rig.at(2, 1).putCover(f, RecordingCover::Make(f, log, "S", 2));

    hitOnce(f, centre, HitSource::ID_BOMB, 5);
    EXPECT_EQ(log, (Log{"A:pre/1", "A:hit/1", "B:pre/1", "B:hit/1", "K:pre/1", "K:hit/1",
                        "plate:cellhit/1", "N:pre/26", "N:hit/26", "t0:hit/1", "t2:hit/1"}));
    EXPECT_NE(std::find(rig.events.begin(), rig.events.end(), "onChipDestroyed(obj,obj)"),
              rig.events.end());
    EXPECT_TRUE(chip->isDecaying());
    // Two locks meet on this cell, one from the explosion and one from the decaying chip, and the
    // later time wins.
    const int32_t lockedFor =
        std::max(rig.constants().ExplosionLockTime, rig.constants().ChipHitDecayTime);
    EXPECT_EQ(centre.releaseTimestamp, lockedFor);

    log.clear();
    // The same tag again: preHit() is still called on covers and chip, but applyHit() is not. The
    // plate keeps no tag and reports again, and the tiles vanish from the log because they have no
    // "pre" line.
    hitOnce(f, centre, HitSource::ID_BOMB, 5);
    EXPECT_EQ(log, (Log{"A:pre/1", "B:pre/1", "K:pre/1", "plate:cellhit/1", "N:pre/26"}))
        << "every piece that took tag 5 is passed over";
    log.clear();
    hitOnce(f, centre, HitSource::ID_BOMB, 5, HitSource::FLAG_BYPASS_TAG);
    EXPECT_EQ(log, (Log{"A:pre/1", "A:hit/1", "B:pre/1", "B:hit/1", "K:pre/1", "plate:cellhit/1",
                        "N:pre/26", "N:hit/26", "t0:hit/1", "t2:hit/1"}))
        << "the decaying chip refuses; the rest ignore their tags";
}

// The neighbour gets a cover that lets the hit through, a chip, a tile, a plate on its left border
// and a covered neighbour of its own. Only the first two are reached, so a hit passed on to a
// neighbour does not travel any further across the board.
TEST(HitQueueTest, ANeighbourHitStopsAfterTheNeighboursChip) {
    HitRig rig;
    Log log;
    Field& f = rig.field;
    EngineCell& neighbour = rig.at(0, 1);
    RecordingCover* n = RecordingCover::Make(f, log, "N", 2);
    n->passes = n->neighbourHits = true;
    neighbour.putCover(f, n);
    neighbour.putChip(f, RecordingChip::Make(log, "NK"));
    neighbour.putTile(RecordingTile::Make(f, log, "NT", 2));
    // This border lies between (0,0) and (0,1), so it touches the neighbour and not the cell that
    // is hit.
    f.borderSet.makeBorder(0, 0, Side::Right)->putPlate(f, new RecordingPlate(log, "plate"));
    RecordingCover* beyond = RecordingCover::Make(f, log, "M", 2);
    beyond->neighbourHits = true;
    rig.at(0, 0).putCover(f, beyond);

    hitOnce(f, rig.at(1, 1), HitSource::ID_MATCH, 3);
    EXPECT_EQ(log, (Log{"N:pre/26", "N:hit/26", "NK:pre/26", "NK:hit/26"}));
}

TEST(HitQueueTest, EveryCoveredNeighbourInsideTheFrameTakesTheHitAtEdgesAndCorners) {
    ForEachNeighbourOn3x3([](int32_t row, int32_t column, int32_t r, int32_t c) {
        // A fresh board for each pair, so no tag, lock or log line carries over from one position
        // to the next.
        HitRig rig;
        Log log;
        RecordingCover* n = RecordingCover::Make(rig.field, log, "N", 2);
        n->neighbourHits = true;
        rig.at(r, c).putCover(rig.field, n);
        hitOnce(rig.field, rig.at(row, column), HitSource::ID_MATCH, 3);
        EXPECT_EQ(log, (Log{"N:pre/26", "N:hit/26"}))
            << "hit at " << row << "," << column << ", cover at " << r << "," << c;
    });
    // A cell outside the active frame still hits its covered neighbour inside it.
    HitRig rig;
    Log log;
    EngineCell* outside = rig.field.makeCell(0, 3);
    RecordingCover* n = RecordingCover::Make(rig.field, log, "N", 2);
    n->neighbourHits = true;
    rig.at(0, 2).putCover(rig.field, n);
    hitOnce(rig.field, *outside, HitSource::ID_MATCH, 3);
    EXPECT_EQ(log, (Log{"N:pre/26", "N:hit/26"}));
}

TEST(HitQueueTest, ABadGuyStopsTheHitBeforePlatesNeighboursAndTiles) {
    HitRig rig;
    Log log;
    Field& f = rig.field;
    EngineCell& centre = rig.at(1, 1);
    RecordingChip* chip = RecordingChip::Make(log, "K");
    // The chip still takes the hit; the walk ends after it. Plate, neighbour and tile are set up
    // as in the first test, where all three were reached, so their absence comes from this flag.
    chip->badGuy = true;
    centre.putChip(f, chip);
    centre.putTile(RecordingTile::Make(f, log, "T", 2));
    f.borderSet.makeBorder(1, 1, Side::Right)->putPlate(f, new RecordingPlate(log, "plate"));
    RecordingCover* above = RecordingCover::Make(f, log, "N", 2);
    above->neighbourHits = true;
    rig.at(0, 1).putCover(f, above);

    hitOnce(f, centre, HitSource::ID_MATCH, 3);
    EXPECT_EQ(log, (Log{"K:pre/0", "K:hit/0"}));
}

TEST(HitQueueTest, NestedHitsAndNestedSpreadsLeaveTheOuterWalkIntact) {
    HitRig rig;
    Log log;
    Field& f = rig.field;
    // Outer targets (0,0) and (0,2); X at (0,0) starts a line hit on (2,2), whose object Y
    // spreads to the layer L over its piece at (2,1); L starts a hit on (1,0), whose object W
    // spreads to Q over its piece at (1,1).
    RecordingCover* x = RecordingCover::Make(f, log, "X", 1);
    RecordingCover* z = RecordingCover::Make(f, log, "Z", 1);
    rig.at(0, 0).putCover(f, x);
    rig.at(0, 2).putCover(f, z);
    std::vector<Cover*> yPieces, wPieces;
    RecordingCover* y = RecordingCover::Make(f, log, "Y", 5);
    RecordingCover* y2 = RecordingCover::Make(f, log, "Y2", 5);
    RecordingCover* w = RecordingCover::Make(f, log, "W", 5);
    RecordingCover* w2 = RecordingCover::Make(f, log, "W2", 5);
    // Both pieces point at the same vector, which is complete before the first hit, so a spread
    // starting at either piece finds the whole object.
    for (RecordingCover* piece : {y, y2}) {
        piece->multipiece = true;
        piece->group = &yPieces;
        yPieces.push_back(piece);
    }
    for (RecordingCover* piece : {w, w2}) {
        piece->multipiece = true;
        piece->group = &wPieces;
        wPieces.push_back(piece);
    }
    rig.at(2, 2).putCover(f, y);
    rig.at(2, 1).putCover(f, y2);
    rig.at(1, 0).putCover(f, w);
    rig.at(1, 1).putCover(f, w2);
    RecordingCover* l = RecordingCover::Make(f, log, "L", 1);
    RecordingCover* q = RecordingCover::Make(f, log, "Q", 1);
    // Layer 1 lies above the piece on layer 5 in the same cell, so a spread to that piece meets
    // this cover first.
    rig.at(2, 1).putCover(f, l);
    rig.at(1, 1).putCover(f, q);

    bool innerConsumed = false;
    x->onHit = [&](HitQueue& queue, HitSource& hit) {
        // The 300 is reported to the outer queue, then a separate hit with its own tag is run to
        // its end before the outer walk goes on.
        queue.resolveHitActivateCover(x, hit, 300);
        HitSource* line = HitSource::Make(HitSource::ID_LINE_ARROW, 0, 9, 0, nullptr);
        innerConsumed = f.doSingleCellHit(&rig.at(2, 2), line);
        line->dispose();
    };
    l->onHit = [&](HitQueue& queue, HitSource& hit) {
        // Both reports go to the queue passed in, which is the inner one. That is why
        // innerConsumed becomes true while the outer apply() returns false, and why the 900 does
        // not reach the outer maximum.
        queue.resolveHitConsume();
        queue.resolveHitActivateCover(l, hit, 900);
        // The copy keeps the source id, as the "/2" on Q shows, and whoever makes it also has to
        // dispose of it.
        HitSource* again = hit.copy();
        f.doSingleCellHit(&rig.at(1, 0), again);
        again->dispose();
    };

    HitQueue* queue = HitQueue::Begin(f);
    HitSource* outer = HitSource::Make(HitSource::ID_MATCH, 0, 7, 0, nullptr);
    queue->addCell(&rig.at(0, 0), outer);
    queue->addCell(&rig.at(0, 2), outer);
    EXPECT_FALSE(queue->apply()) << "the inner queue's consumption stays its own";
    EXPECT_EQ(queue->getMaxActivationTime(), 300);
    queue->end();
    outer->dispose();

    EXPECT_TRUE(innerConsumed);
    // The "spread" line is written once the layer that absorbed the hit is done, so the nesting
    // reads from the inside out: Q, then W's spread, then Y's. Z is the second outer target and
    // comes last, which shows that the outer list survived both inner walks.
    EXPECT_EQ(log, (Log{"X:pre/0", "X:hit/0", "L:pre/2", "L:hit/2", "Q:pre/2", "Q:hit/2",
                        "W:spread/2", "Y:spread/2", "Z:pre/0", "Z:hit/0"}));
    EXPECT_EQ(rig.at(0, 0).releaseTimestamp, 300);
    // Z activated nothing itself; the lock uses the largest time of the queue and is applied to
    // each cell target.
    EXPECT_EQ(rig.at(0, 2).releaseTimestamp, 300);
    EXPECT_EQ(rig.at(2, 2).releaseTimestamp, 900) << "the inner queue locks its own targets";
}

TEST(HitQueueTest, ADrillGoesOnBelowWhatItDestroyedAndThroughEveryTile) {
    // The two runs differ in the flag alone.
    for (const bool drill : {false, true}) {
        HitRig rig(1, 1);
        Log log;
        Field& f = rig.field;
        EngineCell& cell = rig.at(0, 0);
        for (int32_t layer : {1, 2}) {
            RecordingCover* c = RecordingCover::Make(f, log, "C" + std::to_string(layer), layer);
            // Each cover destroys itself when hit. The pointer is captured by value, because the
            // loop variable is gone by the time the callback runs.
            c->onHit = [c, &f](HitQueue&, HitSource&) { c->destroy(f, 100); };
            cell.putCover(f, c);
        }
        cell.putChip(f, RecordingChip::Make(log, "K"));
        for (int32_t layer : {1, 2}) {
            RecordingTile* t = RecordingTile::Make(f, log, "T" + std::to_string(layer), layer);
            // A blocking tile would normally end the walk, so reaching T2 below T1 depends on the
            // drill flag.
            t->passes = false;
            cell.putTile(t);
        }
        hitOnce(f, cell, HitSource::ID_DRILL, 2, drill ? HitSource::FLAG_DRILL_PENETRATING : 0);
        if (drill) {
            EXPECT_EQ(log, (Log{"C1:pre/22", "C1:hit/22", "C2:pre/22", "C2:hit/22", "K:pre/22",
                                "K:hit/22", "T1:hit/22", "T2:hit/22"}));
        } else {
            // Without the flag the walk stops at C1, even though C1 was destroyed by this very
            // hit.
            EXPECT_EQ(log, (Log{"C1:pre/22", "C1:hit/22"}));
        }
    }
}

TEST(HitQueueTest, TheSpreadOverAMultiCellCoverTakesTwoPasses) {
    struct Case {
        const char* name;
        // The hit falls on P0 in column 0, so the nearer layer lies over P1 in column 1 and the
        // far one over P2 in column 2.
        bool layerOverNearer, nearerAccepts, farAccepts, passThroughOverNearer;
        int32_t tag;
        Log expected;
    };
    // The first pass looks for a layer that accepts, nearest piece first. If none does, the second
    // pass starts again and the first blocking layer ends it. In the second row A1 and A2 both
    // refuse, then A1 is met again and absorbs the hit, so A1 logs "pre" twice and neither logs
    // "hit". In the last row T has no tag to stop it and lets the hit through, so it is hit once
    // per pass and A2 ends the second.
    const Case cases[] = {
        {"the first accepting layer takes it",
         true,
         false,
         true,
         false,
         4,
         {"A1:pre/0", "A2:pre/0", "A2:hit/0", "P0:spread/0"}},
        {"with none accepting the nearest blocking layer absorbs it",
         true,
         false,
         false,
         false,
         4,
         {"A1:pre/0", "A2:pre/0", "A1:pre/0", "P0:spread/0"}},
        {"no layers: the piece itself takes it",
         false,
         false,
         false,
         false,
         4,
         {"P0:pre/0", "P0:hit/0"}},
        {"an untagged pass-through layer is hit in both passes",
         false,
         false,
         false,
         true,
         0,
         {"T:pre/0", "T:hit/0", "A2:pre/0", "T:pre/0", "T:hit/0", "A2:pre/0", "P0:spread/0"}},
    };
    for (const Case& c : cases) {
        HitRig rig(1, 3);
        Log log;
        Field& f = rig.field;
        std::vector<Cover*> pieces;
        for (int32_t column = 0; column < 3; ++column) {
            RecordingCover* p = RecordingCover::Make(f, log, "P" + std::to_string(column), 5);
            // The three covers form one object across the row, on layer 5, so anything on layer 1
            // lies above it.
            p->multipiece = true;
            p->group = &pieces;
            pieces.push_back(p);
            rig.at(0, column).putCover(f, p);
        }
        if (c.layerOverNearer) {
            RecordingCover* a1 = RecordingCover::Make(f, log, "A1", 1);
            a1->accepts = c.nearerAccepts;
            rig.at(0, 1).putCover(f, a1);
        }
        if (c.passThroughOverNearer) {
            RecordingCover* t = RecordingCover::Make(f, log, "T", 1);
            t->passes = true;
            rig.at(0, 1).putCover(f, t);
        }
        // A2 is added whenever there is a layer over the nearer piece; the third row therefore has
        // no layers at all and the hit lands on P0 itself.
        if (c.layerOverNearer || c.passThroughOverNearer) {
            RecordingCover* a2 = RecordingCover::Make(f, log, "A2", 1);
            a2->accepts = c.farAccepts;
            rig.at(0, 2).putCover(f, a2);
        }
        hitOnce(f, rig.at(0, 0), HitSource::ID_MATCH, c.tag);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST(HitQueueTest, ObjectsShieldingEachOtherEndTheirSpreadInsteadOfRecursing) {
    // Object A lies at (0,0) on layer 5 and at (0,1) on layer 1; object B at (0,0) on layer 3
    // and at (0,1) on layer 4: each has a piece above one of the other's.
    HitRig rig(1, 2);
    Log log;
    Field& f = rig.field;
    std::vector<Cover*> a, b;
    // A lower layer number is nearer the top: b1 covers a1 in column 0, and a2 covers b2 in column
    // 1.
    const struct {
        const char* name;
        std::vector<Cover*>* group;
        int32_t column, layer;
    } pieces[] = {{"a1", &a, 0, 5}, {"a2", &a, 1, 1}, {"b1", &b, 0, 3}, {"b2", &b, 1, 4}};
    for (const auto& p : pieces) {
        RecordingCover* c = RecordingCover::Make(f, log, p.name, p.layer);
        c->multipiece = true;
        c->group = p.group;
        p.group->push_back(c);
        rig.at(0, p.column).putCover(f, c);
    }
    // The hit meets b1 first and starts B's spread. Its piece b2 lies under a2, so A's spread
    // starts, and A's piece a1 lies under b1. B is already spreading, so b1 takes the hit directly
    // and the chain ends; the two "spread" lines then follow from the inside out.
    hitOnce(f, rig.at(0, 0), HitSource::ID_MATCH, 6);
    EXPECT_EQ(log, (Log{"b1:pre/0", "b1:hit/0", "a2:spread/0", "b1:spread/0"}))
        << "A's spread meets b1 again, whose spread is under way, and b1 takes the hit";
}

TEST(HitQueueTest, EquallyNearPiecesAreOrderedByTheCellsSemirandomOrder) {
    HitRig rig(1, 3);
    Log log;
    Field& f = rig.field;
    std::vector<Cover*> pieces;
    for (int32_t column = 0; column < 3; ++column) {
        RecordingCover* p = RecordingCover::Make(f, log, "P" + std::to_string(column), 5);
        p->multipiece = true;
        p->group = &pieces;
        pieces.push_back(p);
        rig.at(0, column).putCover(f, p);
    }
    // The hit falls on the middle column, so both outer pieces are one cell away and distance
    // cannot order them. With 20 against 10, column 2 is tried before column 0, and the second
    // pass returns to column 2 first.
    rig.at(0, 0).randomOrder = 10;
    rig.at(0, 2).randomOrder = 20;
    for (int32_t column : {0, 2}) {
        RecordingCover* a = RecordingCover::Make(f, log, "A" + std::to_string(column), 1);
        a->accepts = false;
        rig.at(0, column).putCover(f, a);
    }
    hitOnce(f, rig.at(0, 1), HitSource::ID_MATCH, 4);
    EXPECT_EQ(log, (Log{"A2:pre/0", "A0:pre/0", "A2:pre/0", "P1:spread/0"}))
        << "the higher random order first";
}

TEST(HitQueueTest, DoCoverHitSpreadsOrHitsTheOneCover) {
    HitRig rig(1, 2);
    Log log;
    Field& f = rig.field;
    RecordingCover* plain = RecordingCover::Make(f, log, "C", 2);
    rig.at(0, 0).putCover(f, plain);
    HitQueue* queue = HitQueue::Begin(f);
    HitSource* hit = HitSource::Make(HitSource::ID_MATCH, 0, 3, 0, nullptr);
    EXPECT_TRUE(queue->doCoverHit(rig.at(0, 0), *plain, *hit)) << "a cover blocks";
    EXPECT_TRUE(Tagged::ContainsTag(plain->tagged, 3));
    // The cover already carries tag 3, so the second call logs "pre" alone. The result changes to
    // false because the cover now lets hits through.
    plain->passes = true;
    EXPECT_FALSE(queue->doCoverHit(rig.at(0, 0), *plain, *hit));
    queue->end();
    hit->dispose();
    EXPECT_EQ(log, (Log{"C:pre/0", "C:hit/0", "C:pre/0"}));
}

TEST(HitQueueTest, ApplyLocksOnlyCellTargetsAndReportsConsumptionFromPreHit) {
    HitRig rig;
    Log log;
    Field& f = rig.field;
    RecordingCover* c = RecordingCover::Make(f, log, "C", 1);
    c->accepts = false;
    rig.at(0, 0).putCover(f, c);
    EngineBorder* border = f.borderSet.makeBorder(0, 0, Side::Right);
    // The border lies between (0,0) and (0,1); the last part of the test checks that neither of
    // these cells gets locked through it.
    border->putPlate(f, new RecordingPlate(log, "plate"));

    HitQueue* queue = HitQueue::Begin(f);
    // Tag 0 lets one source serve all three queues in turn, without marks from an earlier one
    // making a piece refuse.
    HitSource* hit = HitSource::Make(HitSource::ID_MATCH, 0, 0, 0, nullptr);
    queue->addCell(&rig.at(0, 0), hit);
    queue->addBorder(border, hit);
    // Null targets are ignored, as the log shows: one line for the cell and one for the border.
    queue->addCell(nullptr, hit);
    queue->addBorder(nullptr, hit);
    EXPECT_FALSE(queue->apply()) << "nothing reported";
    EXPECT_EQ(rig.at(0, 0).releaseTimestamp, 0) << "no activation, no lock";
    queue->end();

    // The cover refused after preHit(). The plate logs "hit" and not "cellhit", because its border
    // was a target in its own right.
    EXPECT_EQ(log, (Log{"C:pre/0", "plate:hit/0"}));

    c->consumeInPreHit = true;
    // The previous queue was closed with end(), so its pointer is not used again; a new one comes
    // from Begin().
    queue = HitQueue::Begin(f);
    queue->addCell(&rig.at(0, 0), hit);
    EXPECT_TRUE(queue->apply()) << "consumed in preHit, then refused";
    queue->end();

    // An activation locks the cell targets, never the cells beside a border target.
    RecordingCover* active = RecordingCover::Make(f, log, "A", 1);
    // The activation is reported to the queue passed into the callback, so it counts for the queue
    // that is running.
    active->onHit = [active](HitQueue& q, HitSource& h) {
        q.resolveHitActivateCover(active, h, 700);
    };
    rig.at(2, 2).putCover(f, active);
    queue = HitQueue::Begin(f);
    queue->addBorder(border, hit);
    queue->addCell(&rig.at(2, 2), hit);
    queue->apply();
    EXPECT_EQ(queue->getMaxActivationTime(), 700);
    queue->end();
    EXPECT_EQ(rig.at(2, 2).releaseTimestamp, 700);
    EXPECT_EQ(rig.at(0, 0).releaseTimestamp, 0);
    EXPECT_EQ(rig.at(0, 1).releaseTimestamp, 0);
    hit->dispose();
}

TEST(HitQueueTest, ASwapLockedCellTakesNoHitAndStaysValid) {
    HitRig rig(1, 1);
    Log log;
    Field& f = rig.field;
    EngineCell& cell = rig.at(0, 0);
    cell.putCover(f, RecordingCover::Make(f, log, "C", 1));
    // Putting the cover in may leave the cell marked as changed. Validating first makes the later
    // checks show what the hit itself does.
    f.validateFlow();
    cell.swapLocked = true;
    hitOnce(f, cell, HitSource::ID_MATCH, 2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(f.hasInvalidatedCells());
    cell.swapLocked = false;
    // The same tag works here, because the hit on the locked cell never reached the cover and left
    // no mark on it.
    hitOnce(f, cell, HitSource::ID_MATCH, 2);
    EXPECT_EQ(log, (Log{"C:pre/0", "C:hit/0"}));
    EXPECT_TRUE(f.hasInvalidatedCells());
}

TEST(HitQueueTest, BombNukeAndArrowHitsLockASettledChipsCellEvenBehindACover) {
    const struct {
        int32_t id;
        bool locks;
        bool arrow;
    } rows[] = {{HitSource::ID_BOMB, true, false},
                {HitSource::ID_NUKE, true, false},
                {HitSource::ID_LINE_ARROW, true, true},
                {HitSource::ID_MATCH, false, false},
                {HitSource::ID_MISSILE, false, false}};
    for (const auto& row : rows) {
        HitRig rig(1, 1);
        Log log;
        Field& f = rig.field;
        EngineCell& cell = rig.at(0, 0);
        RecordingCover* c = RecordingCover::Make(f, log, "C", 1);
        // The cover reports that it did not take the hit, yet it still blocks the way, so K never
        // appears in the log. Any lock on the cell thus comes from the hit's source id and not
        // from the chip being hit.
        c->takes = false;
        cell.putCover(f, c);
        cell.putChip(f, RecordingChip::Make(log, "K"));
        hitOnce(f, cell, row.id, 2);
        // Arrows lock for their own time, bombs and nukes for the explosion time, and the other
        // sources in the table leave the timestamp at 0.
        const int32_t expected = !row.locks  ? 0
                                 : row.arrow ? rig.constants().ArrowLockTime
                                             : rig.constants().ExplosionLockTime;
        EXPECT_EQ(cell.releaseTimestamp, expected) << row.id;
        EXPECT_EQ(log, (Log{"C:pre/" + std::to_string(row.id), "C:hit/" + std::to_string(row.id)}));
    }
}

TEST(HitQueueTest, SuperchargeSplashAtACornerHitsItsRespondingNeighboursOnly) {
    HitRig rig;
    Log log;
    Field& f = rig.field;
    RecordingChip* right = RecordingChip::Make(log, "R");
    RecordingChip* below = RecordingChip::Make(log, "B");
    RecordingChip* mute = RecordingChip::Make(log, "M");
    right->respondsSplash = below->respondsSplash = true;
    rig.at(0, 1).putChip(f, right);
    rig.at(1, 0).putChip(f, below);
    rig.at(1, 1).putChip(f, mute);
    // This chip would respond as well, so what keeps it out of the log is its place: (1,1) is
    // diagonal to the corner (0,0).
    mute->respondsSplash = true;
    // The last argument is the tag the splash leaves on the chips it hits, checked below. The
    // corner has neighbours below and to the right, which are reached in that order.
    f.applySuperchargeSplash(&rig.at(0, 0), 4, 11);
    EXPECT_EQ(log, (Log{"B:pre/8", "B:hit/8", "R:pre/8", "R:hit/8"}));
    EXPECT_TRUE(Tagged::ContainsTag(right->tagged, 11));
}

TEST(HitQueueTest, ADestroyedSuperchargeCarrierSplashesWithAFreshTag) {
    HitRig rig;
    Log log;
    Field& f = rig.field;
    // Fixes the next tag the field gives out, so the test can expect exactly 20.
    f.setNextTag(20);
    RecordingChip* carrier = RecordingChip::Make(log, "C");
    carrier->superchargeCarrier = true;
    rig.at(1, 1).putChip(f, carrier);
    RecordingChip* above = RecordingChip::Make(log, "U");
    above->respondsSplash = true;
    rig.at(0, 1).putChip(f, above);
    hitOnce(f, rig.at(1, 1), HitSource::ID_MATCH, 3);
    EXPECT_EQ(log, (Log{"C:pre/0", "C:hit/0", "U:pre/8", "U:hit/8"}));
    // The neighbour carries 20 and not just the 3 of the hit that destroyed the carrier, so the
    // splash is a hit of its own, also seen in the id changing from 0 to 8.
    EXPECT_TRUE(Tagged::ContainsTag(above->tagged, 20));
    EXPECT_EQ(carrier->ownTag, 20);
}

// Counts the events that contain the text anywhere, so a bare name matches whatever the arguments
// are, while a longer text can also pin the arguments. An event that contains it twice counts
// once.
int countOf(const std::vector<std::string>& events, const std::string& part) {
    int n = 0;
    for (const std::string& e : events)
        n += e.find(part) != std::string::npos;
    return n;
}

TEST(HitQueueTest, AJamHitOffersItsJamToEachTileItReachesBeforeHittingIt) {
    HitRig rig;
    Log log;
    Field& f = rig.field;
    EngineCell& cell = rig.at(1, 1);
    RecordingTile* taker = RecordingTile::Make(f, log, "t2", 2);
    taker->takesJam = true;
    cell.putTile(taker);
    RecordingTile* open = RecordingTile::Make(f, log, "t0", 0);
    // The upper tile does not take jam but lets it through, so the offer goes on to t2 below.
    open->jamPasses = true;
    cell.putTile(open);
    hitOnce(f, cell, HitSource::ID_MATCH, 0, HitSource::FLAG_JAM);
    EXPECT_EQ(log, (Log{"t0:hit/0", "t2:jam", "t2:hit/0"}));
    EXPECT_NE(cell.tiles.find(Tile::LayerJam), nullptr);
    EXPECT_EQ(countOf(rig.events, "onJamFlows"), 1)
        << "the tile's jam tile is reported once; the spread after the walk finds it there";

    log.clear();
    // Both lists start empty again, so the count below belongs to the second hit alone.
    rig.events.clear();
    hitOnce(f, rig.at(1, 2), HitSource::ID_MATCH, 0, HitSource::FLAG_JAM);
    EXPECT_EQ(countOf(rig.events, "onJamFlows"), 1) << "a bare cell takes jam by the spread";
}

TEST(HitQueueTest, TheFieldsJamSpreadOffersTheJamDownToTheFirstTileThatTakesOrStopsIt) {
    struct Case {
        const char* name;
        bool topPasses;
        Log offers;
    };
    const Case cases[] = {
        {"a jam-tight tile stops the offer", false, {}},
        {"a jam-transparent tile lets it on; the first taker ends it", true, {"t2:jam"}},
    };
    for (const Case& c : cases) {
        HitRig rig;
        Log log;
        Field& f = rig.field;
        EngineCell& cell = rig.at(1, 1);
        RecordingTile* deepest = RecordingTile::Make(f, log, "t4", 4);
        // This tile would take the jam too, but the offer ends at t2 above it, even though t2 is
        // itself transparent. "t4:jam" therefore appears in neither row.
        deepest->takesJam = true;
        cell.putTile(deepest);
        RecordingTile* taker = RecordingTile::Make(f, log, "t2", 2);
        taker->takesJam = true;
        taker->jamPasses = true;
        cell.putTile(taker);
        RecordingTile* top = RecordingTile::Make(f, log, "t0", 0);
        top->jamPasses = c.topPasses;
        cell.putTile(top);
        f.spreadJam(cell, true);
        EXPECT_EQ(log, c.offers) << c.name;
        // The cell gets its jam tile in both rows, so a tile that stops the offer does not keep
        // spreadJam() from laying jam.
        EXPECT_NE(cell.tiles.find(Tile::LayerJam), nullptr) << c.name;
        EXPECT_EQ(countOf(rig.events, "onJamFlows(obj,obj,true)"), 1)
            << c.name << ": the receiver flag reaches the observer";
    }
}

TEST(HitQueueTest, TryingToSpreadJamRespectsACellThatRefusesItAndRevalidatesWhatItSpreads) {
    HitRig rig;
    Field& f = rig.field;
    Log log;
    EngineCell& refusing = rig.at(1, 1);
    // The tile neither takes jam nor lets it through. trySpreadJam() heeds that and changes
    // nothing, whereas spreadJam() in the test above laid jam despite such a tile.
    refusing.putTile(RecordingTile::Make(f, log, "t0", 0));
    f.trySpreadJam(refusing);
    EXPECT_EQ(refusing.tiles.find(Tile::LayerJam), nullptr) << "a tile that refuses jam";
    EXPECT_EQ(countOf(rig.events, "onJamFlows"), 0);

    EngineCell& open = rig.at(0, 0);
    f.trySpreadJam(open);
    EXPECT_NE(open.tiles.find(Tile::LayerJam), nullptr);
    rig.events.clear();
    // A direct call on a cell that already has jam sends no second event, so repeated spreads do
    // not flood the observer.
    f.spreadJam(open);
    EXPECT_EQ(countOf(rig.events, "onJamFlows"), 0) << "jam already there: nothing new";
}

}  // namespace

namespace {

// Writes arrivals into the same log as the covers, so hits and arrivals can be compared in one
// sequence. The column is enough to name a cell on a board with one row.
class WaveSource : public IExplosionWaveSource {
public:
    explicit WaveSource(std::vector<std::string>& log) : log(log) {}
    void onChipEnteredExplosionWave(ExplosionWave&, Field&, EngineCell& cell, Chip&) override {
        log.push_back("chip@" + std::to_string(cell.column));
    }
    void onCoverEnteredExplosionWave(ExplosionWave&, Field&, EngineCell& cell, Cover&) override {
        log.push_back("cover@" + std::to_string(cell.column));
    }
    std::vector<std::string>& log;
};

TEST(ExplosionWaveTest, HitsItsCellsAndReportsArrivalsUntilCleared) {
    std::vector<std::string> log;
    HitRig rig(1, 3);
    Field& f = rig.field;
    WaveSource source(log);
    // The wave reports to the source it is given, which is a local here, so the wave is disposed
    // before the test leaves its scope.
    ExplosionWave* wave = ExplosionWave::Make(&source);
    wave->add(&rig.at(0, 0));
    // A null cell is skipped and does not disturb the cells added after it.
    wave->add(nullptr);
    wave->add(&rig.at(0, 2));
    // Covers put in before hit() are hit by the wave but leave no "cover@" line.
    rig.at(0, 0).putCover(f, RecordingCover::Make(f, log, "A", 1));
    rig.at(0, 2).putCover(f, RecordingCover::Make(f, log, "B", 1));
    HitSource* hit = HitSource::Make(HitSource::ID_BOMB, 0, 3, 0, nullptr);
    wave->hit(f, *hit);
    // The triggers are called directly to play an arrival. Column 2 belongs to the wave and is
    // reported; column 1 was not added, so the next call leaves no line.
    rig.at(0, 2).notifyCellCoverTriggers(f, rig.at(0, 2).covers.top);
    rig.at(0, 1).notifyCellCoverTriggers(f, rig.at(0, 2).covers.top);
    // After clearing, the same call on column 0 reports nothing, and the cell's triggerNode is
    // null again, so no link to the wave is left behind when it is disposed.
    wave->clear();
    rig.at(0, 0).notifyCellCoverTriggers(f, rig.at(0, 0).covers.top);
    EXPECT_EQ(log,
              (std::vector<std::string>{"A:pre/1", "A:hit/1", "B:pre/1", "B:hit/1", "cover@2"}));
    EXPECT_EQ(rig.at(0, 0).triggerNode, nullptr);
    wave->dispose();
    hit->dispose();
}

}  // namespace

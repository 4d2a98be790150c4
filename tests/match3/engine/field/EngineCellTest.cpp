/*
 * Pins down the rules of a single cell and of the containers that hold cells. Most tests use a
 * fixture with a started engine, put fake chips, covers and tiles into a cell and then read its
 * three chip slots or its predicates. In a fall the chip is first announced as incoming on the
 * target, then marked outgoing on the source, and only then departs, arrives and leaves the
 * outgoing slot. The last tests need no engine and check order, duplicates and lookups across
 * growth and reset.
 */
#include "match3/engine/field/EngineCell.h"

#include <gtest/gtest.h>

#include <functional>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/event/EventNode.h"
#include "match3/engine/field/EngineCellSet.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellType.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Only compared with none by the cell, so any distinct address stands in for a colour and a
// match group.
const int colourToken = 0;
// Must not be dereferenced, because only an int lives at this address. The same goes for
// SomeGroup.
const EngineColor* const SomeColour = reinterpret_cast<const EngineColor*>(&colourToken);
const int groupToken = 0;
MatchGroup* const SomeGroup = reinterpret_cast<MatchGroup*>(const_cast<int*>(&groupToken));

// Starts the engine before each test. field is null until SetUp has run and points into rig, so it
// is valid only as long as rig is.
struct CellFixture : ::testing::Test {
    KernelRig rig;
    Field* field = nullptr;
    void SetUp() override {
        rig.start();
        field = &rig.engine.field();
    }
    // Returns a coloured chip at rest. putChip fills the incoming and the current slot together,
    // so the cell then reads {chip, chip, null}.
    FakeChip* restingChip(EngineCell& cell) {
        FakeChip* chip = FakeChip::Make();
        chip->setColor(SomeColour);
        cell.putChip(*field, chip);
        return chip;
    }
};

// Snapshot of the three slots, compared by address, used to show that a refused call left the cell
// as it was.
struct SlotState {
    Chip* incoming;
    Chip* current;
    Chip* outgoing;
    bool operator==(const SlotState& o) const {
        return incoming == o.incoming && current == o.current && outgoing == o.outgoing;
    }
};

SlotState slots(const EngineCell& c) {
    return {c.incomingChip, c.currentChip, c.outgoingChip()};
}

TEST_F(CellFixture, BrokenSlotPreconditionsRaiseTheirMessagesAndChangeNothing) {
    EngineCell* full = field->makeCell(0, 0);
    EngineCell* empty = field->makeCell(0, 1);
    EngineCell* leaving = field->makeCell(0, 2);
    EngineCell* onlyCurrent = field->makeCell(0, 3);
    restingChip(*full);
    FakeChip* stray = FakeChip::Make();
    FakeChip* leaver = FakeChip::Make();
    leaving->putChip(*field, leaver);
    // Leaves the cell at {null, leaver, leaver}: the incoming slot is free again while the
    // outgoing one is still taken.
    leaving->incomingChipBeginFall();
    // Written directly, with the incoming slot left empty, so that putChip gets past its check of
    // the incoming chip and fails on the current one.
    onlyCurrent->currentChip = leaver;

    struct Row {
        const char* message;
        EngineCell* cell;
        std::function<void()> call;
    };
    const std::vector<Row> rows = {
        {"must not have incoming chip", full, [&] { full->putChip(*field, stray); }},
        {"must not have current chip", onlyCurrent, [&] { onlyCurrent->putChip(*field, stray); }},
        {"incoming chip must not be set", full, [&] { full->setIncomingChip(stray); }},
        {"incoming chip must be set", empty, [&] { empty->incomingChipBeginFall(); }},
        {"outgoing chip must not be set", leaving,
         [&] {
             // Fills the incoming slot first, so that the occupied outgoing slot is the only rule
             // left to break.
             leaving->setIncomingChip(stray);
             leaving->incomingChipBeginFall();
         }},
        {"outgoing chip must be current", empty, [&] { empty->departOutgoingChip(); }},
        {"current chip must not be set", full, [&] { full->arriveIncomingChip(); }},
        {"incoming chip must be set", empty, [&] { empty->arriveIncomingChip(); }},
        {"current chip must be set", empty, [&] { empty->removeCurrentChip(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const SlotState before = slots(*row.cell);
        try {
            row.call();
            ADD_FAILURE() << "no assertion";
        } catch (const EngineInternalError& e) {
            EXPECT_EQ(e.code(), "assertion_failed");
            EXPECT_EQ(e.why(), row.message);
        }
        // This row put stray into the incoming slot before the failing call. It has to come out
        // again, or the comparison would blame the failure for the test's own change.
        if (row.cell == leaving)
            leaving->removeIncomingChip();
        EXPECT_TRUE(slots(*row.cell) == before);
    }
    // Two cells still point to leaver, so their slots are emptied before the chips are disposed
    // and no cell is left with a dangling pointer.
    onlyCurrent->currentChip = nullptr;
    leaving->removeOutgoingChip();
    leaving->currentChip = nullptr;
    stray->dispose();
    leaver->dispose();
}

TEST_F(CellFixture, PutChipOfTheOwnedChipOrOfNoneOnAnEmptyCellChangesNothing) {
    EngineCell* cell = field->makeCell(1, 1);
    cell->putChip(*field, nullptr);
    EXPECT_TRUE(slots(*cell) == (SlotState{nullptr, nullptr, nullptr}));
    FakeChip* chip = restingChip(*cell);
    // Putting the held chip again is accepted, although any other chip would break the rule that
    // the cell must not have an incoming chip.
    cell->putChip(*field, chip);
    EXPECT_TRUE(slots(*cell) == (SlotState{chip, chip, nullptr}));
    EXPECT_EQ(chip->currentCell, cell);
}

TEST_F(CellFixture, AFallWalksTheSlotsOfBothCells) {
    EngineCell* s = field->makeCell(0, 0);
    EngineCell* t = field->makeCell(1, 0);
    FakeChip* chip = restingChip(*s);
    // The target takes the chip before the source lets go, so for a while both cells hold it: t as
    // incoming, s as current and outgoing.
    t->setIncomingChip(chip);
    s->incomingChipBeginFall();
    chip->falling = true;
    EXPECT_TRUE(slots(*s) == (SlotState{nullptr, chip, chip}));
    EXPECT_TRUE(slots(*t) == (SlotState{chip, nullptr, nullptr}));
    EXPECT_TRUE(s->isReadyToAcceptChip(*field)) << "the incoming slot is free at once";
    EXPECT_FALSE(s->canSwap(*field)) << "decided by the leaving, falling chip";
    EXPECT_FALSE(t->canSwap(*field)) << "an empty cell with a chip on its way in";
    // Departure clears only the current slot of s. The outgoing slot keeps the chip even after t
    // has received it, until removeOutgoingChip is called.
    s->departOutgoingChip();
    t->arriveIncomingChip();
    EXPECT_TRUE(slots(*s) == (SlotState{nullptr, nullptr, chip}));
    EXPECT_TRUE(slots(*t) == (SlotState{chip, chip, nullptr}));
    s->removeOutgoingChip();
    chip->falling = false;
    EXPECT_TRUE(slots(*s) == (SlotState{nullptr, nullptr, nullptr}));
    EXPECT_TRUE(s->canSwap(*field)) << "an empty, unlocked cell without covers";
}

// Columns: isBlocked, canMatch, canSwap, canReshuffle, willAcceptHit, willAcceptJam,
// isJamSource, isCoveringFossil, isReadyToAcceptChip, isReadyToSendChip.
TEST_F(CellFixture, PredicateMatrix) {
    // expected holds one digit for each column named above, in that order. For example 0010110010
    // for the empty cell means it can swap, accepts hits and jam, and is ready to take a chip,
    // while everything else is refused.
    struct Row {
        const char* name;
        std::function<void(EngineCell&)> setup;
        const char* expected;
    };
    // f adjusts the cover before it is put, so the cell never sees it half set up.
    const auto cover = [this](EngineCell& c, std::function<void(FakeCover&)> f) {
        auto* cv = new FakeCover(3);
        f(*cv);
        c.putCover(*field, cv);
    };
    const auto tile = [](EngineCell& c, int32_t layer, std::function<void(FakeTile&)> f) {
        auto* t = new FakeTile(layer);
        f(*t);
        c.putTile(t);
    };
    const std::vector<Row> rows = {
        {"empty", [](EngineCell&) {}, "0010110010"},
        {"resting chip", [this](EngineCell& c) { restingChip(c); }, "0111110001"},
        {"solidifier chip", [this](EngineCell& c) { restingChip(c)->solid = true; }, "1111110000"},
        {"disabled", [](EngineCell& c) { c.disabled = true; }, "1010110000"},
        {"blocked type", [](EngineCell& c) { c.type = &CellType::Blocked; }, "1010110000"},
        {"blocker cover over a chip",
         [&](EngineCell& c) {
             // The cover takes matching and swapping away from the chip but leaves reshuffling.
             // The eighth digit is 1 in all four cover rows, though no setup here asks for it.
             restingChip(c);
             cover(c, [](FakeCover& v) { v.blocker = true; });
         },
         "1001110100"},
        {"cover that holds and takes hits, no action through",
         [&](EngineCell& c) {
             restingChip(c);
             // hitPasses alone would refuse the hit, as the 0 in the fifth digit of the next row
             // shows. acceptsHit makes the cover take the hit itself, so the digit is 1 here.
             // Matching, swapping and reshuffling are lost, yet the chip may still be sent.
             cover(c, [](FakeCover& v) {
                 v.actThrough = false;
                 v.hitPasses = false;
                 v.acceptsHit = true;
             });
         },
         "0000110101"},
        {"cover that stops hits over an empty cell",
         [&](EngineCell& c) { cover(c, [](FakeCover& v) { v.hitPasses = false; }); }, "0010010110"},
        {"cover opaque to jam",
         [&](EngineCell& c) { cover(c, [](FakeCover& v) { v.jamTransparent = false; }); },
         "0010100110"},
        {"locked cell with a chip",
         [this](EngineCell& c) {
             restingChip(c);
             // A lock costs the cell swapping and sending, while matching and reshuffling stay
             // possible.
             c.lock(*field, 100);
         },
         "0101110000"},
        {"chip claimed by a match group",
         [this](EngineCell& c) {
             restingChip(c);
             // Compared with the resting chip only the last digit changes: a claimed chip can
             // still match and swap but is not sent away.
             c.match = SomeGroup;
         },
         "0111110000"},
        {"falling chip on its way", [this](EngineCell& c) { restingChip(c)->falling = true; },
         "0101110000"},
        {"chip that refuses hits and is not jam-transparent",
         [this](EngineCell& c) {
             FakeChip* chip = restingChip(c);
             chip->acceptsHit = false;
             chip->jamTransparent = false;
         },
         "0111000001"},
        {"bad guy on a jam tile",
         [&](EngineCell& c) {
             // The same tile without a chip is a jam source in the next row. With this chip on top
             // the seventh digit is 0.
             restingChip(c)->badGuy = true;
             tile(c, Tile::LayerJam, [](FakeTile& t) { t.jam = true; });
         },
         "0111110001"},
        {"jam tile, empty",
         [&](EngineCell& c) { tile(c, Tile::LayerJam, [](FakeTile& t) { t.jam = true; }); },
         "0010111010"},
        {"closed tile above a jam tile",
         [&](EngineCell& c) {
             // The upper tile shuts off the jam tile below it. The cell neither accepts jam nor is
             // a source of it, although the jam tile alone gives 1 for both.
             tile(c, Tile::LayerGum, [](FakeTile& t) {
                 t.actThrough = false;
                 t.acceptsJam = false;
             });
             tile(c, Tile::LayerJam, [](FakeTile& t) { t.jam = true; });
         },
         "0010100010"},
        {"tile over a fossil",
         [&](EngineCell& c) { tile(c, 4, [](FakeTile& t) { t.coversFossil = true; }); },
         "0010110110"},
        {"chip over a fossil", [this](EngineCell& c) { restingChip(c)->coversFossil = true; },
         "0111110101"},
        {"chip that cannot be reshuffled or swapped",
         [this](EngineCell& c) {
             FakeChip* chip = restingChip(c);
             chip->reshufflable = false;
             chip->swappable = false;
         },
         "0100110001"},
    };
    int32_t column = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh cell, so no setup can influence the next one.
        EngineCell* c = field->makeCell(10, column++);
        row.setup(*c);
        const HitSource& hit = EngineCell::NeutralMatchHit();
        std::string got;
        for (bool b :
             {c->isBlocked(*field), c->canMatch(*field), c->canSwap(*field),
              c->canReshuffle(*field), c->willAcceptHit(*field, hit), c->willAcceptJam(*field),
              c->isJamSource(*field), c->isCoveringFossil(*field), c->isReadyToAcceptChip(*field),
              c->isReadyToSendChip(*field)})
            got += b ? '1' : '0';
        EXPECT_EQ(got, row.expected);
        // SomeGroup is not a real group, so the claim is dropped before later code could follow
        // the pointer.
        c->match = nullptr;
    }
}

TEST_F(CellFixture, GrowthPredicatesLookAtTheStartingFrameAndTheStacks) {
    EngineCell* inside = field->makeCell(0, 0);
    EngineCell* outside = field->makeCell(0, 5);
    // (0, 0) and (1, 1) lie inside this frame and (0, 5) lies outside. Gum shows the rule: both
    // cells hold a chip, but only the inner one answers 1.
    field->startingFrame.setFrom(0, 0, 2, 2);
    restingChip(*inside)->chocolate = 1;
    restingChip(*outside);
    EXPECT_EQ(inside->willAcceptChocolate(*field), 1);
    EXPECT_EQ(outside->willAcceptChocolate(*field), 0);
    EXPECT_EQ(outside->willAcceptGrass(*field), 0);
    EXPECT_EQ(outside->willAcceptGumTile(*field), 0);
    EXPECT_EQ(inside->willAcceptGumTile(*field), 1);
    // Grass refuses a second layer of grass but does not stop gum. Gum is refused only once a tile
    // lies on its own layer.
    inside->putTile(new FakeTile(Tile::LayerGrass));
    EXPECT_EQ(inside->willAcceptGrass(*field), 0);
    EXPECT_EQ(inside->willAcceptGumTile(*field), 1);
    inside->putTile(new FakeTile(Tile::LayerGum));
    EXPECT_EQ(inside->willAcceptGumTile(*field), 0);
    EngineCell* emptyCell = field->makeCell(1, 1);
    EXPECT_EQ(emptyCell->willAcceptChocolate(*field), 0)
        << "an empty cell refuses while the preset does not grow into empty cells";
}

TEST_F(CellFixture, ALongerLockReplacesTheEventAShorterOneLeavesIt) {
    EngineCell* cell = field->makeCell(0, 0);
    cell->lock(*field, 100);
    // Kept so that the address tells whether a later lock replaced the event or left it.
    EventCellUnlock* first = cell->unlockEvent.get();
    ASSERT_NE(first, nullptr);
    cell->lock(*field, 50);
    EXPECT_EQ(cell->releaseTimestamp, 100);
    EXPECT_EQ(cell->unlockEvent.get(), first);
    EXPECT_EQ(rig.engine.queue().getEventsUnordered().size(), 1u);
    // A later end wins. The queue still holds a single event, so the one for 100 was taken out and
    // cannot unlock the cell too early.
    cell->lock(*field, 300);
    EXPECT_EQ(cell->releaseTimestamp, 300);
    EXPECT_EQ(rig.engine.queue().getEventsUnordered().size(), 1u);
    EXPECT_EQ(rig.engine.queue().getMin()->timestamp, 300);
    rig.runToEnd();
    EXPECT_FALSE(cell->isLocked());
}

TEST_F(CellFixture, CompareSemirandomNeverAnswersZero) {
    EngineCell* a = field->makeCell(2, 3);
    EngineCell* b = field->makeCell(2, 4);
    // Equal random orders force the decision onto the position. Even then a cell compared with
    // itself gives -1, so callers cannot use 0 as a sign of equality.
    a->randomOrder = b->randomOrder = 7;
    EXPECT_EQ(a->compareSemirandom(*a), -1);
    EXPECT_EQ(a->compareSemirandom(*b), 1) << "larger column first";
    EXPECT_EQ(b->compareSemirandom(*a), -1);
    // The random order outranks the column: 8 against 7 gives -1, where the tie above gave 1.
    a->randomOrder = 8;
    EXPECT_EQ(a->compareSemirandom(*b), -1);
}

TEST_F(CellFixture, ColourWeightsAreSharedByReference) {
    EngineCell* cell = field->makeCell(0, 0);
    CellColorWeight* w1 = CellColorWeight::Make();
    CellColorWeight* w2 = CellColorWeight::Make();
    // The test's own references keep both objects alive after the cell lets go of them, so refs
    // can still be read. Setting w1 twice leaves the count at 2, one for the test and one for the
    // cell.
    w1->addRef();
    w2->addRef();
    cell->setColorWeight(w1);
    cell->setColorWeight(w1);
    EXPECT_EQ(w1->refs(), 2);
    cell->setColorWeight(w2);
    EXPECT_EQ(w1->refs(), 1);
    EXPECT_EQ(w2->refs(), 2);
    cell->setColorWeight(nullptr);
    EXPECT_EQ(w2->refs(), 1);
    w1->removeRef();
    w2->removeRef();
}

TEST(FieldRegionTest, KeepsFirstInsertionOrderWithoutDuplicates) {
    FieldRegion region;
    region.add(1, 2);
    region.add(-3, 0);
    region.add(1, 2);
    EXPECT_EQ(region.coords.size(), 2u);
    EXPECT_TRUE(region.has(-3, 0));
    EXPECT_FALSE(region.has(2, 1));
    FieldRegion copy;
    // Gives copy a coordinate of its own, so that the comparison below fails if copyFrom appends
    // instead of replacing.
    copy.add(9, 9);
    copy.copyFrom(region);
    EXPECT_EQ(copy.coords, region.coords);
    region.clear();
    EXPECT_TRUE(region.empty());
}

TEST(EngineCellSetTest, LookupsByPositionAndCreationOrder) {
    EngineCellSet set;
    EngineCell* a = set.makeCell(-2, -5);
    EngineCell* b = set.makeCell(0, 0);
    EXPECT_EQ(set.getCell(-2, -5), a);
    EXPECT_EQ(set.getCell(0, 0), b);
    EXPECT_EQ(set.getCell(0, 1), nullptr);
    // Extreme coordinates are a plain miss for a lookup, while making a cell at INT32_MAX throws.
    EXPECT_EQ(set.getCell(INT32_MAX, INT32_MIN), nullptr);
    EXPECT_EQ(set.allCells(), (std::vector<EngineCell*>{a, b}));
    EXPECT_THROW(set.makeCell(INT32_MAX, 0), EngineInternalError);
    set.reset();
    EXPECT_TRUE(set.allCells().empty());
    EXPECT_EQ(set.getCell(0, 0), nullptr);
}

TEST(EngineCellSetTest, CellsFarApartAndCellsMadeAgainAreFound) {
    // A board made upward from its bottom row regrows the grid again and again; the cell 400
    // rows below still fits the grid's side limit, the two farther ones do not.
    EngineCellSet set;
    // Will hold 900 cells, rows 0 to -29 with columns -15 to 14, in the order they were made.
    std::vector<EngineCell*> made;
    for (int32_t r = 0; r > -30; --r)
        for (int32_t c = 0; c < 30; ++c)
            made.push_back(set.makeCell(r, c - 15));
    EngineCell* far = set.makeCell(20000, 20000);
    EngineCell* below = set.makeCell(400, 0);
    EngineCell* farBelow = set.makeCell(600, 0);
    // (0, 0) exists already. Lookups find the newer cell from now on, but the older one stays
    // listed, so the total below is 900 + 4 = 904.
    EngineCell* again = set.makeCell(0, 0);
    for (size_t i = 0; i < made.size(); ++i) {
        // Recovers the position from the index: i = 64 gives row -2 and column 4 - 15 = -11.
        const int32_t r = -static_cast<int32_t>(i / 30);
        const int32_t c = static_cast<int32_t>(i % 30) - 15;
        EXPECT_EQ(set.getCell(r, c), r == 0 && c == 0 ? again : made[i]) << r << "," << c;
    }
    EXPECT_EQ(set.getCell(20000, 20000), far);
    EXPECT_EQ(set.getCell(400, 0), below);
    EXPECT_EQ(set.getCell(600, 0), farBelow);
    // Near misses: rows 399 and 1 lie in the gap between the board and the cell at 400, and row
    // -30 is one step beyond the board's last row.
    EXPECT_EQ(set.getCell(399, 0), nullptr);
    EXPECT_EQ(set.getCell(1, 0), nullptr);
    EXPECT_EQ(set.getCell(-30, 0), nullptr);
    EXPECT_EQ(set.allCells().size(), made.size() + 4);
    set.reset();
    EXPECT_EQ(set.getCell(20000, 20000), nullptr);
    EXPECT_EQ(set.getCell(-1, -1), nullptr);
    // A cell made after reset has to be found, while the old cells at (0, 0) must not show
    // through.
    EngineCell* first = set.makeCell(-1, -1);
    EXPECT_EQ(set.getCell(-1, -1), first);
    EXPECT_EQ(set.getCell(0, 0), nullptr);
}

}  // namespace

/*
 * Checks that a border between two cells is one object whichever neighbour names it, and that
 * plates and cell triggers keep their rules on a live field. The border set tests make borders
 * through one cell, look them up through the cell on the other side, and repeat the work after a
 * reset, when the set has already grown once. The plate and trigger tests run on a started kernel
 * rig. The fakes write into counters and logs owned by the test body, so these have to outlive
 * them.
 */
#include "match3/engine/field/EngineBorder.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorderSet.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/ICellTrigger.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Counts disposals in an int of the test, because a plate that has deleted itself can no longer be
// asked. It must be made with new, since dispose ends in delete this.
class FakePlate : public Plate {
public:
    explicit FakePlate(int* disposed) : disposed_(disposed) {}
    void dispose() override {
        ++*disposed_;
        delete this;
    }

private:
    int* disposed_;
};

TEST(EngineBorderSetTest, EitherNeighbourNamesTheSameBorder) {
    EngineBorderSet set;
    // A left side is stored as the right side of the cell one column lower, and a top side as the
    // bottom of the cell one row lower. So (4, -2) Left becomes (4, -3) Right, and (4, -2) Top
    // becomes (3, -2) Bottom.
    EngineBorder* left = set.getOrCreateBorder(4, -2, Side::Left);
    EngineBorder* top = set.getOrCreateBorder(4, -2, Side::Top);
    EXPECT_EQ(set.getBorder(4, -3, Side::Right), left);
    EXPECT_EQ(set.getBorder(3, -2, Side::Bottom), top);
    EXPECT_EQ(left->row(), 4);
    EXPECT_EQ(left->column(), -3);
    EXPECT_TRUE(left->vertical());
    EXPECT_EQ(&left->side(), &Side::Right);
    EXPECT_EQ(top->row(), 3);
    EXPECT_FALSE(top->vertical());
    EXPECT_EQ(&top->side(), &Side::Bottom);
    EXPECT_EQ(set.getOrCreateBorder(4, -3, Side::Right), left);
    EXPECT_EQ(set.allBorders().size(), 2u);
    EXPECT_EQ(set.getBorder(9, 9, Side::Left), nullptr);
}

TEST(EngineBorderSetTest, KeyParityIsVerticalEvenHorizontalOdd) {
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{-3, 5}, std::pair{7, -1}}) {
        // k is the spiral index of the cell that owns the border. Doubling it leaves the lowest
        // bit free for the direction, so the vertical border 2k and the horizontal border 2k + 1
        // of one cell cannot collide.
        const int64_t k = kestrel::MathExt::NormalToSpiral(row, column);
        int64_t key = -1;
        ASSERT_TRUE(EngineBorderSet::Key(row, column, Side::Right, key));
        EXPECT_EQ(key, 2 * k);
        ASSERT_TRUE(EngineBorderSet::Key(row, column, Side::Bottom, key));
        EXPECT_EQ(key, 2 * k + 1);
        ASSERT_TRUE(EngineBorderSet::Key(row, column + 1, Side::Left, key));
        EXPECT_EQ(key, 2 * k);
        ASSERT_TRUE(EngineBorderSet::Key(row + 1, column, Side::Top, key));
        EXPECT_EQ(key, 2 * k + 1);
    }
    int64_t key = 0;
    // The owner of this top side would be in row INT32_MIN - 1, which int32_t cannot hold, so Key
    // has to answer false.
    EXPECT_FALSE(EngineBorderSet::Key(INT32_MIN, 0, Side::Top, key));
}

TEST(EngineBorderSetTest, ASecondMakeBorderLeavesTwoEntriesAndResetReleasesBoth) {
    EngineBorderSet set;
    // makeBorder does not look for an existing border. The second call adds another entry that
    // lookups then find, while the first stays listed so that reset can still reach it.
    EngineBorder* first = set.makeBorder(0, 0, Side::Right);
    EngineBorder* second = set.makeBorder(0, 0, Side::Right);
    EXPECT_NE(first, second);
    EXPECT_EQ(set.getBorder(0, 0, Side::Right), second);
    EXPECT_EQ(set.allBorders().size(), 2u);
    set.reset();
    EXPECT_TRUE(set.allBorders().empty());
}

TEST(EngineBorderSetTest, BordersFarApartAndBehindTheGridAreFoundAfterEveryGrowth) {
    EngineBorderSet set;
    // The second lies past the grid's side limit and is kept apart; the later ones grow the
    // grid up and left of the first, and the last one reaches as far as the limit allows.
    const int32_t far = static_cast<int32_t>(EngineBorderSet::GridSideLimit) + 40;
    const std::vector<std::pair<int32_t, int32_t>> places = {{0, 0},   {0, far},  {-20, -3},
                                                             {5, -30}, {-100, 7}, {0, 400}};
    std::vector<EngineBorder*> made;
    // The second round repeats everything after reset, so entries left over from the first round
    // would show up as wrong pointers.
    for (int round = 0; round < 2; ++round) {
        made.clear();
        for (const auto& [row, column] : places) {
            made.push_back(set.makeBorder(row, column, Side::Left));
            made.push_back(set.makeBorder(row, column, Side::Top));
            // All earlier borders are looked up again after each new place, so a growth that loses
            // an old entry fails at the step that caused it. made alternates left and top: place i
            // / 2 belongs to made[i] and made[i + 1].
            for (size_t i = 0; i < made.size(); i += 2) {
                const auto& [r, c] = places[i / 2];
                EXPECT_EQ(set.getBorder(r, c - 1, Side::Right), made[i]);
                EXPECT_EQ(set.getBorder(r - 1, c, Side::Bottom), made[i + 1]);
            }
        }
        // The left side of (0, far) is stored as the right side of (0, far - 1), so the right side
        // of (0, far) is a different border that was not made. In the same way the top of (1, 0)
        // is the bottom of (0, 0), not its top.
        EXPECT_EQ(set.getBorder(0, far, Side::Right), nullptr);
        EXPECT_EQ(set.getBorder(1, 0, Side::Top), nullptr);
        set.reset();
        EXPECT_EQ(set.getBorder(0, 0, Side::Left), nullptr);
        EXPECT_EQ(set.getBorder(0, far, Side::Left), nullptr);
    }
}

TEST(EngineBorderSetTest, CellBordersAreTheFourSidesMadeInOrder) {
    // A board with a hole, a cell far past the grid's side limit and cells at the edge of the
    // spiral index's range; the second round finds the grid the first one grew.
    const int32_t edge = kestrel::MathExt::SpiralMaxCoordinate;
    const int32_t far = static_cast<int32_t>(EngineBorderSet::GridSideLimit) + 40;
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t row = 0; row < 4; ++row) {
        for (int32_t column = 0; column < 5; ++column) {
            if (row != 2 || column != 3)
                cells.emplace_back(row, column);
        }
    }
    cells.insert(cells.end(), {{-2, 1}, {far, 0}, {1, -far}, {edge, 3}, {-edge, -edge}});
    // Lists borders by position and direction in the order the set holds them. Each set makes its
    // own objects, so pointers could not be compared between the two.
    const auto made = [](const EngineBorderSet& set) {
        std::vector<std::tuple<int32_t, int32_t, bool>> borders;
        for (const EngineBorder* border : set.allBorders())
            borders.emplace_back(border->row(), border->column(), border->vertical());
        return borders;
    };
    EngineBorderSet bySide;
    EngineBorderSet byCell;
    for (int round = 0; round < 2; ++round) {
        for (const auto& [row, column] : cells) {
            // This is the order getOrCreateCellBorders has to reproduce. Cells share borders:
            // after (0, 0), the cell (0, 1) finds its left side already made and adds only three.
            for (const Side* side : {&Side::Left, &Side::Top, &Side::Right, &Side::Bottom})
                bySide.getOrCreateBorder(row, column, *side);
            byCell.getOrCreateCellBorders(row, column);
        }
        ASSERT_EQ(made(byCell), made(bySide));
        for (const auto& [row, column] : cells) {
            for (const Side* side : {&Side::Left, &Side::Top, &Side::Right, &Side::Bottom}) {
                const EngineBorder* border = byCell.getBorder(row, column, *side);
                const EngineBorder* expected = bySide.getBorder(row, column, *side);
                // The sets have to agree on a missing border as well, so null is compared before
                // any position is read.
                ASSERT_EQ(border != nullptr, expected != nullptr);
                if (border) {
                    EXPECT_EQ(std::pair(border->row(), border->column()),
                              std::pair(expected->row(), expected->column()));
                }
            }
        }
        bySide.reset();
        byCell.reset();
    }
}

TEST(EngineBorderTest, PutPlateKeepsReplacesAndRefusesAForeignPlate) {
    KernelRig rig;
    rig.start();
    Field& field = rig.engine.field();
    EngineBorder* border = field.borderSet.getOrCreateBorder(0, 0, Side::Right);
    EngineBorder* other = field.borderSet.getOrCreateBorder(0, 0, Side::Bottom);
    int disposed = 0;
    auto* a = new FakePlate(&disposed);
    auto* b = new FakePlate(&disposed);
    border->putPlate(field, a);
    EXPECT_TRUE(field.anyPlateAdded());
    EXPECT_EQ(a->border, border);
    // Clears what the first put reported, so that the next check sees only the effect of putting
    // the same plate again.
    field.forgetAddedPlates();
    border->putPlate(field, a);
    EXPECT_FALSE(field.anyPlateAdded()) << "the held plate again tells the field nothing";
    border->putPlate(field, b);
    EXPECT_EQ(border->plate(), b);
    EXPECT_EQ(a->border, nullptr);
    EXPECT_EQ(disposed, 0) << "the replaced plate is detached, not disposed";
    try {
        // b still belongs to border, so the call has to throw before it changes either side: other
        // stays empty and b keeps its border.
        other->putPlate(field, b);
        ADD_FAILURE();
    } catch (const EngineInternalError& e) {
        EXPECT_EQ(e.why(), "must not be in border");
    }
    EXPECT_EQ(other->plate(), nullptr);
    EXPECT_EQ(b->border, border);
    // Putting null detaches b without disposing it, which is why b can be put back below.
    border->putPlate(field, nullptr);
    EXPECT_EQ(b->border, nullptr);
    border->putPlate(field, b);
    // The replacement detached a, so the test has to free it. A plain delete does not touch the
    // counter, and the 1 expected below is b alone.
    delete a;
    field.reset();
    EXPECT_EQ(disposed, 1) << "the border disposes its plate";
}

// Writes its name and the kind of call into a log shared by several triggers, so their order can
// be compared as one list. With takesChip it also removes and disposes the chip in the middle of
// the round, which ends the round for the triggers after it.
class OrderTrigger : public ICellTrigger {
public:
    OrderTrigger(std::vector<std::string>& log, std::string name, bool takesChip = false)
        : log_(log), name_(std::move(name)), takesChip_(takesChip) {}
    void onChipArrived(Field& field, EngineCell& cell, Chip&) override {
        log_.push_back(name_ + ":chip");
        if (takesChip_) {
            Chip* chip = cell.extractChip(field);
            chip->dispose();
        }
    }
    void onCoverArrived(Field&, EngineCell&, Cover&) override { log_.push_back(name_ + ":cover"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool takesChip_;
};

TEST(CellTriggerTest, NewestFirstStopsWhenTheChipIsGoneAndRemovesEveryRegistration) {
    KernelRig rig;
    rig.start();
    Field& field = rig.engine.field();
    EngineCell* cell = field.makeCell(0, 0);
    std::vector<std::string> log;
    OrderTrigger first(log, "first"), second(log, "second", true), third(log, "third"),
        absent(log, "x");
    // first is registered twice, so newest first the order is first, third, second, first. second
    // takes the chip, and the oldest entry therefore gets no chip call.
    cell->addTrigger(&first);
    cell->addTrigger(&second);
    cell->addTrigger(&third);
    cell->addTrigger(&first);
    cell->notifyCellTriggers(field);
    EXPECT_TRUE(log.empty()) << "no current chip, no call";
    cell->putChip(field, FakeChip::Make());
    cell->notifyCellTriggers(field);
    EXPECT_EQ(log, (std::vector<std::string>{"first:chip", "third:chip", "second:chip"}));
    log.clear();
    FakeCover cover(2);
    // A null cover reaches no trigger. The real one reaches all four entries, including the
    // repeated first, as nothing cuts this round short.
    cell->notifyCellCoverTriggers(field, nullptr);
    cell->notifyCellCoverTriggers(field, &cover);
    EXPECT_EQ(log, (std::vector<std::string>{"first:cover", "third:cover", "second:cover",
                                             "first:cover"}));
    cell->removeTrigger(&absent);
    // One call drops both registrations of first. The removal of absent before it, which was never
    // added, changes nothing.
    cell->removeTrigger(&first);
    log.clear();
    cell->notifyCellCoverTriggers(field, &cover);
    EXPECT_EQ(log, (std::vector<std::string>{"third:cover", "second:cover"}));
    cell->removeTrigger(&second);
    cell->removeTrigger(&third);
    EXPECT_EQ(cell->triggerNode, nullptr);
}

}  // namespace

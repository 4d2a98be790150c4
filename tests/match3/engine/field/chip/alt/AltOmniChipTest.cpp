/*
 * Compares the alternate omni's activation with fixed schedules and with the random draws behind
 * them. A test places the omni and some coloured chips, fires at tick 100, and expects a
 * SingularityTrigger on the field OmniExplodeTime later; its actions are timed from that start.
 * The schedule tables hold only for the matching board, the seed and the game's constants, so
 * these must change together. Further tests cover melds with a line, a mine, a bomb and a second
 * omni, the scaling of the link times, and the delays caused by swaps, the splash and the ultimate
 * lock.
 */
#include "match3/engine/field/chip/alt/AltOmniChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineRNG.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/support/SingularitySpy.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/NukePattern.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

// One bounded draw of the engine generator: its bound and the value it gave.
struct Draw {
    int32_t bound;
    int32_t value;
};

// From tests/tools/singularity_golden.py (seed 99, the game's constants). Boards of 2x4 with
// the alternate omni at 0,0; it fires at tick 100, so the schedule starts at
// 100 + OmniExplodeTime. The draws of one build: the colour choice, then n x nextInt(n) for
// the explosion order, then n x nextInt(2) for the row and column tags.
// colour 0; captured cells in scanline order: []
// draws:
const Scheduled kAltOmniNone[] = {
    {-1, 3300, 65536, 0},
    {-1, 3800, 8192, 0},
    {-2, 5300, 1048576, 0},
    {-2, 6800, 64, 2500},
};
// This board logs no draws, so this is also the first value the freshly seeded generator gives.
const int32_t kAltOmniNoneNext = 51227;  // the generator's next nextInt(65536)

// colour 2; captured cells in scanline order: [(0, 2), (1, 0), (1, 2)]
// draws: colour:5=0 colour:2=0 order:3=0 order:3=0 order:3=2 tag:2=0 tag:2=1 tag:2=0
const Draw kAltOmniThreeDraws[] = {{5, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 2}, {2, 0}, {2, 1}, {2, 0}};
// There are three rows to a target. The middle one comes first in time, at 1500, 3000 and 4408,
// and the other two 800 later, at 2300, 3800 and 5208. In the third row the time plus the last
// number is the same for the three targets: 2300 + 4408 = 3800 + 2908 = 5208 + 1500 = 6708. The
// omni's own rows follow from the last target, the first of them at 4408 + 1800 = 6208.
const Scheduled kAltOmniThree[] = {
    {0, 2300, 32768, 5408}, {0, 1500, 512, 800}, {0, 2300, 2097280, 4408},
    {1, 3800, 32768, 3908}, {1, 3000, 512, 800}, {1, 3800, 2097280, 2908},
    {2, 5208, 32768, 2500}, {2, 4408, 512, 800}, {2, 5208, 4194432, 1500},
    {-1, 6208, 65536, 0},   {-1, 6708, 8192, 0}, {-2, 8208, 1048576, 0},
    {-2, 9708, 64, 2500},
};
const int32_t kAltOmniThreeNext = 48849;  // the generator's next nextInt(65536)

// colour 2; captured cells in scanline order: [(0, 1), (0, 3), (1, 1)]
// draws: colour:3=2 order:3=0 order:3=0 order:3=0 tag:2=0 tag:2=0 tag:2=1
const Draw kAltOmniRegularDraws[] = {{3, 2}, {3, 0}, {3, 0}, {3, 0}, {2, 0}, {2, 0}, {2, 1}};
// Has the times of the three-target board above, plus one extra row for target 0 at 6708: the
// bonus for the chip the omni was swapped with.
const Scheduled kAltOmniRegular[] = {
    {0, 2300, 32768, 5408}, {0, 1500, 512, 800},  {0, 2300, 4194432, 4408},
    {1, 3800, 32768, 3908}, {1, 3000, 512, 800},  {1, 3800, 2097280, 2908},
    {2, 5208, 32768, 2500}, {2, 4408, 512, 800},  {2, 5208, 4194432, 1500},
    {0, 6708, 2048, 0},     {-1, 6208, 65536, 0}, {-1, 6708, 8192, 0},
    {-2, 8208, 1048576, 0}, {-2, 9708, 64, 2500},
};
const int32_t kAltOmniRegularNext = 12591;  // the generator's next nextInt(65536)

// colour 2; captured cells in scanline order: [(0, 2), (0, 3), (1, 0), (1, 2)]
// draws: colour:4=3 order:4=0 order:4=2 order:4=3 order:4=0 tag:2=0 tag:2=1 tag:2=0 tag:2=1
const Draw kAltOmniLineDraws[] = {{4, 3}, {4, 0}, {4, 2}, {4, 3}, {4, 0},
                                  {2, 0}, {2, 1}, {2, 0}, {2, 1}};
// Starts at 3000 instead of 1500 because of the meld. Here the third rows do not end together:
// 3800 + 6924 = 10724, 5300 + 6511 = 11811, 6708 + 6078 = 12786 and 8024 + 1500 = 9524, so the
// last target comes first.
const Scheduled kAltOmniLine[] = {
    {0, 3800, 32768, 7924}, {0, 3000, 512, 800}, {0, 3800, 2363520, 6924},
    {1, 5300, 32768, 7511}, {1, 4500, 512, 800}, {1, 5300, 4460672, 6511},
    {2, 6708, 32768, 7078}, {2, 5908, 512, 800}, {2, 6708, 2363520, 6078},
    {3, 8024, 32768, 2500}, {3, 7224, 512, 800}, {3, 8024, 4460672, 1500},
    {-1, 9024, 65536, 0},   {-1, 9524, 8192, 0}, {-2, 11024, 1048576, 0},
    {-2, 12524, 64, 2500},
};
const int32_t kAltOmniLineNext = 41798;  // the generator's next nextInt(65536)

// Links for a budget of 2000. The unscaled steps are 1500 and 1408, together 2908, so the scale is
// 20 / 29: 1500 becomes 1034 and 1408 becomes 971, giving 1500, 1500 + 1034 = 2534 and 2534 + 971
// = 3505.
const int32_t kAltScaledLinks[] = {1500, 2534, 3505};
// The first end lies 1800 after the last link, 3505 + 1800 = 5305; the others follow at steps of
// 500, 1500 and 1500. The two further tables of ends keep the same distances.
const int32_t kAltScaledEnds[] = {5305, 5805, 7305, 8805};
// With the budget counted as 0 the steps shrink to nothing, so the three links share one tick.
const int32_t kAltNegativeBudgetLinks[] = {1500, 1500, 1500};
const int32_t kAltNegativeBudgetEnds[] = {3300, 3800, 5300, 6800};
// Steps of 50 and 45 add up to 95, under 100, so they stay as they are: 1500, 1550, 1595.
const int32_t kAltSumUnder100Links[] = {1500, 1550, 1595};
const int32_t kAltSumUnder100Ends[] = {3395, 3895, 5395, 6895};

// The tables were made with this seed; another value needs new tables.
constexpr int32_t kSeed = 99;
constexpr int32_t kFireTick = 100;

// A place on the board and a colour index. The index is also the bit in a colour mask, so colour 2
// is matched by 1 << 2 = 4.
struct Cell {
    int32_t row;
    int32_t column;
    int32_t color;
};

NormalChip* plainAt(ChipRig& rig, const Cell& at) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(at.color));
    rig.cell(at.row, at.column)->putChip(rig.field, chip);
    return chip;
}

AltOmniChip* omniAt(ChipRig& rig, int32_t row, int32_t column) {
    AltOmniChip* omni = AltOmniChip::Make(rig.field);
    rig.cell(row, column)->putChip(rig.field, omni);
    return omni;
}

// The tag is always 3 and the source a line arrow; the tests vary only the colour mask, which is 0
// for a hit without colour.
void hitCell(ChipRig& rig, EngineCell* cell, int32_t colorMask) {
    HitSource* hit = HitSource::Make(HitSource::ID_LINE_ARROW, colorMask, 3, 0, cell);
    rig.field.doSingleCellHit(cell, hit);
    hit->dispose();
}

// Collects the chips in the order of the given cells. It has to run before the omni fires, since
// the cells are emptied or hold converted chips later on.
std::vector<Chip*> chipsOf(ChipRig& rig, const std::vector<Cell>& cells) {
    std::vector<Chip*> out;
    for (const Cell& c : cells)
        out.push_back(rig.cell(c.row, c.column)->currentChip);
    return out;
}

// The arrows chips spawn, as "chip cell side type mask tag hit-id".
struct ArrowSpy : SingularitySpy {
    using SingularitySpy::SingularitySpy;
    void onChipSpawnsArrow(Chip* chip, EngineCell* cell, ArrowTrigger* arrow) override {
        SingularitySpy::onChipSpawnsArrow(chip, cell, arrow);
        // The prefix tells the omni's own arrows from those of the converted lines by comparing
        // the chip's address. The chip is known only during the callback, so the arrow is sorted
        // here.
        arrows.push_back((chip == watched ? "omni " : "other ") + std::to_string(cell->row) + "," +
                         std::to_string(cell->column) + " " + std::string(arrow->side->id) + " " +
                         std::to_string(arrow->type) + " " + std::to_string(arrow->colorMask) +
                         " " + std::to_string(arrow->hitSource->tag) + " " +
                         std::to_string(arrow->hitSource->sourceId));
    }
    // Has to be set before the omni fires; while it is null, arrows from any chip are noted as
    // "other".
    Chip* watched = nullptr;
    std::vector<std::string> arrows;
};

enum class Fire { Hit, Swap, LineMeld };

// Checks one build of the schedule in three ways: the generator's state shows which draws were
// made, the trigger shows its type, colour and tag sharing, and the spy compares captures and runs
// with the table.
TEST(AltOmniChipTest, OneBuildDrawsInItsOrderAndSchedulesEveryTarget) {
    struct Case {
        const char* name;
        std::vector<Cell> board;
        // The captured cells in scanline order.
        std::vector<Cell> captured;
        Fire fire;
        std::vector<Draw> draws;
        std::vector<Scheduled> rows;
        // The value the generator must give after the logged draws, a second check besides its
        // state.
        int32_t next;
        // The colour the trigger should take, as a bit. The empty board expects 1, which is 1 << 0
        // for the colour at index 0.
        int32_t colorMask;
    };
    const std::vector<Case> cases = {
        // No colour on the board: the colour at index 0, only the omni's own four actions.
        {"none", {}, {}, Fire::Hit, {}, rowsOf(kAltOmniNone), kAltOmniNoneNext, 1},
        {"three",
         {{0, 1, 4}, {0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 2}},
         {{0, 2, 2}, {1, 0, 2}, {1, 2, 2}},
         Fire::Hit,
         {std::begin(kAltOmniThreeDraws), std::end(kAltOmniThreeDraws)},
         rowsOf(kAltOmniThree),
         kAltOmniThreeNext,
         1 << 2},
        // Swapped with a red chip at 0,1: red is preferred, the red chip's cell comes first
        // and takes a bonus scan at the last explosion.
        {"regular",
         {{0, 1, 2}, {0, 3, 2}, {1, 1, 2}, {1, 3, 4}},
         {{0, 1, 2}, {0, 3, 2}, {1, 1, 2}},
         Fire::Swap,
         {std::begin(kAltOmniRegularDraws), std::end(kAltOmniRegularDraws)},
         rowsOf(kAltOmniRegular),
         kAltOmniRegularNext,
         1 << 2},
        // Melded with an alternate line from 0,1: never the super colour; the targets become
        // alternate lines exploding in a drawn order.
        {"line",
         {{0, 2, 2}, {0, 3, 2}, {1, 0, 2}, {1, 2, 2}, {1, 3, 6}},
         {{0, 2, 2}, {0, 3, 2}, {1, 0, 2}, {1, 2, 2}},
         Fire::LineMeld,
         {std::begin(kAltOmniLineDraws), std::end(kAltOmniLineDraws)},
         rowsOf(kAltOmniLine),
         kAltOmniLineNext,
         1 << 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipRig rig(2, 4);
        SingularitySpy spy(rig.engine);
        // From here to the check at start + 1 a draw made anywhere counts, so placing the chips
        // and firing the omni must not use the generator.
        rig.engine.rng().initialize(0, kSeed);
        AltOmniChip* omni = omniAt(rig, 0, 0);
        for (const Cell& at : c.board)
            plainAt(rig, at);
        if (c.fire == Fire::LineMeld)
            rig.cell(0, 1)->putChip(rig.field, AltLineChip::Make(rig.field, Direction::Vertical));
        // Taken before the shot, as the line case replaces the targets with other chips and the
        // others destroy them.
        const std::vector<Chip*> chips = chipsOf(rig, c.captured);
        rig.at(kFireTick, [&] {
            if (c.fire == Fire::Hit) {
                hitCell(rig, rig.cell(0, 0), 0);
            } else if (c.fire == Fire::Swap) {
                omni->onStartSwap(rig.field, rig.cell(0, 0), rig.cell(0, 1),
                                  rig.cell(0, 1)->currentChip, true, 0);
            } else {
                auto* line = static_cast<AltLineChip*>(rig.cell(0, 1)->currentChip);
                omni->meldWithLine(rig.field, *line);
                // The melded line leaves its cell before the activation, so it is neither captured
                // nor left standing beside the omni.
                rig.cell(0, 1)->extractChip(rig.field)->dispose();
                omni->activate(rig.field, 0, HitSource::ID_COMBO, 0);
            }
        });
        // The table's times count from here; a row with time 1500 runs at tick 100 +
        // OmniExplodeTime + 1500.
        const int32_t start = kFireTick + rig.constants.OmniExplodeTime;
        rig.at(start + 1, [&] {
            // A second generator with the same seed repeats the logged draws. This checks the
            // logged values and brings the copy to the state the game's generator must be in.
            EngineRNG replay;
            replay.initialize(0, kSeed);
            for (const Draw& d : c.draws)
                EXPECT_EQ(replay.nextInt(d.bound), d.value) << "bound " << d.bound;
            EXPECT_EQ(replay.stateToString(), rig.engine.rng().stateToString())
                << "the build drew exactly the logged draws";
            // Has to come after the comparison of the states, because this draw moves the game's
            // generator on. The schedule is already built, so its rows are not affected.
            EXPECT_EQ(rig.engine.rng().nextInt(65536), c.next);
            ASSERT_EQ(rig.field.runningTriggers().size(), 1u);
            auto* singularity = static_cast<SingularityTrigger*>(rig.field.runningTriggers()[0]);
            EXPECT_EQ(singularity->type, SingularityTrigger::TYPE_ALT_OMNI);
            EXPECT_EQ(singularity->sourceChip, omni);
            EXPECT_EQ(singularity->colorMask, c.colorMask);
            // Of these three ways of firing only the line meld makes the targets share the
            // singularity's tag.
            EXPECT_EQ(singularity->shareSuperchargeTag, c.fire == Fire::LineMeld);
        });
        rig.finish();
        spy.expectCaptures(c.rows, chips, omni);
        spy.expectRuns(c.rows, start);
        EXPECT_TRUE(rig.field.runningTriggers().empty());
        EXPECT_EQ(rig.cell(0, 0)->incomingChip, nullptr) << "the omni decayed";
    }
}

TEST(AltOmniChipTest, AMeldedLineTurnsTheTargetsIntoTaggedLinesAndFiresFromTheOmnisCell) {
    ChipRig rig(2, 4);
    ArrowSpy spy(rig.engine);
    rig.engine.rng().initialize(0, kSeed);
    AltOmniChip* omni = omniAt(rig, 0, 0);
    spy.watched = omni;
    for (const Cell& at : std::vector<Cell>{{0, 2, 2}, {0, 3, 2}, {1, 0, 2}, {1, 2, 2}, {1, 3, 6}})
        plainAt(rig, at);
    rig.cell(0, 1)->putChip(rig.field, AltLineChip::Make(rig.field, Direction::Vertical));
    rig.at(kFireTick, [&] {
        // The meld reads the line while it still stands in 0,1; the omni must keep the cell and
        // the direction after the line is gone.
        omni->meldWithLine(rig.field, *static_cast<AltLineChip*>(rig.cell(0, 1)->currentChip));
        EXPECT_EQ(omni->type(), AltOmniChip::TYPE_PUT_LINE);
        EXPECT_EQ(omni->fusedCell(), rig.cell(0, 1));
        EXPECT_EQ(omni->dir(), &Direction::Vertical);
        rig.cell(0, 1)->extractChip(rig.field)->dispose();
        omni->activate(rig.field, 0, HitSource::ID_COMBO, 0);
        EXPECT_TRUE(omni->willLockClams()) << "a fused cell";
    });
    const int32_t start = kFireTick + rig.constants.OmniExplodeTime;
    // Exists only once the singularity runs, and is copied at start + 1 because the trigger is
    // gone when the arrows are compared.
    int32_t tag = 0;
    rig.at(start + 1,
           [&] { tag = static_cast<SingularityTrigger*>(rig.field.runningTriggers()[0])->tag; });
    // The last conversion is at 8024, the first explosion later: the four targets rest as
    // alternate lines, horizontal for a row tag, each supercharged.
    rig.at(start + 8025, [&] {
        const Cell targets[] = {{0, 2, 2}, {0, 3, 2}, {1, 0, 2}, {1, 2, 2}};
        for (size_t i = 0; i < std::size(targets); ++i) {
            // The cells held NormalChips before, so a successful cast shows that the chip was
            // replaced.
            const auto* line = dynamic_cast<AltLineChip*>(
                rig.cell(targets[i].row, targets[i].column)->currentChip);
            ASSERT_NE(line, nullptr) << i;
            // The rows come in threes for each target and the third holds the row or column tag:
            // target 1 is looked up at 3 * 1 + 2 = 5.
            const int32_t type = kAltOmniLine[3 * i + 2].type;
            EXPECT_EQ(line->direction(), type & SingularityActionInstance::ACTION_TAG_ROW
                                             ? &Direction::Horizontal
                                             : &Direction::Vertical)
                << i;
            EXPECT_EQ(line->getColor(), nullptr);
            EXPECT_TRUE(line->supercharged) << i;
        }
        EXPECT_EQ(spy.count("onChipMorphs"), 4);
    });
    rig.finish();
    // The fire-fuse action, AltOmniFireDelay before the destroy action: the melded line's two
    // arrows along its direction from the omni's own cell, with the singularity's tag.
    const std::string fused = " 4 0 " + std::to_string(tag) + " 2";
    std::vector<std::string> own;
    for (const std::string& a : spy.arrows) {
        if (a.rfind("omni ", 0) == 0)
            own.push_back(a);
    }
    // Just two arrows from the omni, top and bottom, since the melded line was vertical. They
    // start at 0,0 and not at the fused cell 0,1.
    EXPECT_EQ(own, (std::vector<std::string>{"omni 0,0 top" + fused, "omni 0,0 bottom" + fused}));
    // The converted lines fire with the shared tag: every arrow of theirs carries it.
    int32_t shared = 0;
    for (const std::string& a : spy.arrows) {
        if (a.rfind("other ", 0) == 0) {
            ++shared;
            EXPECT_NE(a.find(" " + std::to_string(tag) + " 23"), std::string::npos) << a;
        }
    }
    // Four converted lines with two arrows each. The count also makes sure that the loop above had
    // arrows to compare.
    EXPECT_EQ(shared, 8);
}

// Runs the same board with either donor. The targets are converted on the same schedule, and the
// two cases part in the sharing of the tag and in what the omni itself sets off.
TEST(AltOmniChipTest, MeldedWithAMineOrABombTheTargetsBecomeThatKindWithoutColour) {
    const struct {
        const char* name;
        bool mine;
    } cases[] = {{"mine", true}, {"bomb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChipRig rig(2, 4);
        SingularitySpy spy(rig.engine);
        rig.engine.rng().initialize(0, kSeed);
        AltOmniChip* omni = omniAt(rig, 0, 0);
        const std::vector<Cell> targets = {{0, 2, 2}, {0, 3, 2}, {1, 0, 2}};
        for (const Cell& at : targets)
            plainAt(rig, at);
        // Both branches are cast to Chip* because the conditional operator needs one common type.
        Chip* donor = c.mine ? static_cast<Chip*>(AltMineChip::Make(rig.field))
                             : static_cast<Chip*>(AltBombChip::Make(rig.field));
        rig.cell(0, 1)->putChip(rig.field, donor);
        rig.at(kFireTick, [&] {
            if (c.mine)
                omni->meldWithMine(rig.field, *donor);
            else
                omni->meldWithBomb(rig.field, *donor);
            EXPECT_EQ(omni->type(),
                      c.mine ? AltOmniChip::TYPE_PUT_MINE : AltOmniChip::TYPE_PUT_BOMB);
            rig.cell(0, 1)->extractChip(rig.field)->dispose();
            omni->activate(rig.field, 0, HitSource::ID_COMBO, 0);
        });
        const int32_t start = kFireTick + rig.constants.OmniExplodeTime;
        rig.at(start + 1, [&] {
            auto* singularity = static_cast<SingularityTrigger*>(rig.field.runningTriggers()[0]);
            EXPECT_EQ(singularity->shareSuperchargeTag, !c.mine)
                << "mines take their own tags, bombs the singularity's";
        });
        // Three links from AltOmniComboDelayTime: the last conversion is at 3000 + 2908 + 800,
        // before the first explosion slot.
        rig.at(start + 6709, [&] {
            for (const Cell& at : targets) {
                const Chip* chip = rig.cell(at.row, at.column)->currentChip;
                ASSERT_NE(chip, nullptr);
                // The kind and the missing colour are checked together: a target gives up the
                // colour it was captured for when it is converted.
                EXPECT_EQ(chip->getKind(), c.mine ? &ChipKind::AltMine : &ChipKind::AltBomb);
                EXPECT_EQ(chip->getColor(), nullptr);
            }
            EXPECT_EQ(spy.count("onChipMorphs"), 3);
        });
        rig.finish();
        // One explosion event for each of the three targets. The fused bomb is not among them; it
        // is counted separately below.
        EXPECT_EQ(spy.count(c.mine ? "altMineExplosion" : "altBombExplosion"), 3);
        // The fused bomb is announced and goes off from the omni's own cell; a fused mine
        // fires nothing of its own.
        EXPECT_EQ(spy.count("onPreExplode("), c.mine ? 0 : 1);
        EXPECT_EQ(spy.count("onExplode("), c.mine ? 0 : 1);
    }
}

TEST(AltOmniChipTest, TheEndOfLevelSplashFiresItAfterItsStepOfTheQueue) {
    ChipRig rig(1, 3);
    AltOmniChip* omni = omniAt(rig, 0, 0);
    rig.at(kFireTick, [&] {
        PostTurnQueue queue(rig.field);
        queue.reset(400);
        // The first delay is taken off the queue, so the omni gets the next one and waits 400
        // ticks.
        queue.takeNextDelay();
        omni->valeSplash(rig.field, queue);
        EXPECT_EQ(omni->state(), AltOmniChip::STATE_ACTIVATED);
        EXPECT_FALSE(omni->willLockClams()) << "no swap and no fused cell";
    });
    // The checks enclose tick 500: at 499 the omni is still waiting, at 501 it is exploding. A
    // splash that ignored the queue would show the exploding state too early.
    rig.at(kFireTick + 399, [&] { EXPECT_EQ(omni->state(), AltOmniChip::STATE_ACTIVATED); });
    rig.at(kFireTick + 401, [&] { EXPECT_EQ(omni->state(), AltOmniChip::STATE_EXPLODING); });
    rig.finish();
    EXPECT_EQ(rig.cell(0, 0)->incomingChip, nullptr);
}

TEST(AltOmniChipTest, ActivationScalingWithoutAUsableScaleOrBudget) {
    // Budget = OmniMaxActivationTime - AltOmniDelayTime - OmniLinkTime against the sum S of
    // the steps: scaled by (budget / 100) / (S / 100); a negative budget counts as 0; a sum
    // under 100 ticks (S / 100 = 0) is not scaled.
    struct Case {
        // The budget is set through this value; a budget of 2000 means the two fixed times plus
        // 2000.
        int32_t maxActivation;
        // Start, end and number of steps of the activation sequence. From 1500 to 400 in 12 steps
        // each step is about 91.67 shorter, so the second is 1408.
        int32_t seqStart, seqEnd, seqSteps;
        const int32_t* links;
        const int32_t* ends;
    };
    const auto base = parseGameConstants();
    // The two times that are taken off the maximum. Adding them back in the cases leaves the
    // budgets 2000 and 50 whatever the game's constants are, while a maximum of 0 makes the budget
    // negative.
    const int32_t bl = base->AltOmniDelayTime + base->OmniLinkTime;
    const Case cases[] = {
        {bl + 2000, 1500, 400, 12, kAltScaledLinks, kAltScaledEnds},
        {0, 1500, 400, 12, kAltNegativeBudgetLinks, kAltNegativeBudgetEnds},
        {bl + 50, 50, 40, 2, kAltSumUnder100Links, kAltSumUnder100Ends},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxActivation);
        auto constants = parseGameConstants();
        constants->OmniMaxActivationTime = c.maxActivation;
        // The sequence has to be solved again with the case's numbers before the rig is built on
        // these constants.
        constants->AltOmniActivationSeq.solve(c.seqStart, c.seqEnd, c.seqSteps);
        ChipRig rig(2, 4, *constants);
        SingularitySpy spy(rig.engine);
        rig.engine.rng().initialize(0, kSeed);
        omniAt(rig, 0, 0);
        for (const Cell& at :
             std::vector<Cell>{{0, 1, 4}, {0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 2}})
            plainAt(rig, at);
        rig.at(kFireTick, [&] { hitCell(rig, rig.cell(0, 0), 0); });
        rig.finish();
        std::vector<int32_t> links, ends;
        for (const SingularitySpy::Capture& capture : spy.captures) {
            // The captures are split by type: the links show the scaling of the steps, the omni's
            // closing actions show that they move along with the last link.
            if (capture.type == SingularityActionInstance::ACTION_OMNI_LINK)
                links.push_back(capture.time);
            if (capture.type == SingularityActionInstance::ACTION_PRE_END ||
                capture.type == SingularityActionInstance::ACTION_END ||
                capture.type == SingularityActionInstance::ACTION_ALT_OMNI_FIRE_FUSE ||
                capture.type == SingularityActionInstance::ACTION_DESTROY)
                ends.push_back(capture.time);
        }
        // The board has three chips of colour 2, hence three links; the closing actions number
        // four.
        EXPECT_EQ(links, std::vector<int32_t>(c.links, c.links + 3));
        EXPECT_EQ(ends, std::vector<int32_t>(c.ends, c.ends + 4));
    }
}

// Runs a tap and two swaps through the same checks. The omni waits for the swap time before its
// explosion time starts, and the clams are held up to that explosion.
TEST(AltOmniChipTest, TapsAndSwapsFireAfterTheSwapTimeAndHoldTheClams) {
    struct Case {
        const char* name;
        bool otherChip;
        bool tap;
        int32_t delay;
    };
    const Case cases[] = {
        {"tap", false, true, 0},
        {"swap into an empty cell", false, false, 300},
        {"swap with a red chip", true, false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipRig rig(1, 3);
        AltOmniChip* omni = omniAt(rig, 0, 0);
        // Null for the tap and for the empty cell, which must then leave the omni without a fused
        // cell and with colour mask 0.
        Chip* other = c.otherChip ? plainAt(rig, {0, 1, 2}) : nullptr;
        EXPECT_TRUE(omni->willActivateFromSwap(rig.field));
        rig.at(kFireTick, [&] {
            EngineCell* to = c.tap ? rig.cell(0, 0) : rig.cell(0, 1);
            omni->onStartSwap(rig.field, rig.cell(0, 0), to, other, false, c.delay);
            EXPECT_EQ(omni->state(), AltOmniChip::STATE_NORMAL) << "a walk's swap fires nothing";
            omni->onStartSwap(rig.field, rig.cell(0, 0), to, other, true, c.delay);
            EXPECT_EQ(omni->state(), AltOmniChip::STATE_ACTIVATED);
            EXPECT_EQ(omni->type(), AltOmniChip::TYPE_NORMAL);
            EXPECT_EQ(omni->fusedCell(), other ? rig.cell(0, 1) : nullptr);
            // The swapped chip has colour index 2, so the mask is 1 << 2 = 4.
            EXPECT_EQ(omni->colorMask(), other ? 1 << 2 : 0);
            EXPECT_TRUE(omni->willLockClams());
            // For a swap at tick 100 with delay 300 this is 400 + OmniExplodeTime; for a tap it is
            // 100 + OmniExplodeTime.
            const int32_t explode = kFireTick + c.delay + rig.constants.OmniExplodeTime;
            EXPECT_EQ(rig.field.clamManager().delayedUntil(), explode);
            if (other) {
                // The other chip's cell is held only for the swap itself, until 100 + 300 = 400.
                EXPECT_EQ(rig.cell(0, 1)->releaseTimestamp, kFireTick + c.delay);
            }
            EXPECT_FALSE(omni->canSwap());
            // Once activated, the omni refuses a second activation, so its first delay stands.
            EXPECT_FALSE(omni->activate(rig.field, 0, HitSource::ID_SWAP_MATCH, 0));
        });
        rig.finish();
        EXPECT_EQ(rig.cell(0, 0)->incomingChip, nullptr);
    }
}

TEST(AltOmniChipTest, TwoOmnisWindUpAndSetOffOneNuclearExplosion) {
    ChipRig rig(3, 3);
    SingularitySpy spy(rig.engine);
    AltOmniChip* omni = omniAt(rig, 1, 1);
    AltOmniChip* donor = omniAt(rig, 1, 2);
    const EngineConstants& k = rig.constants;
    rig.at(kFireTick, [&] {
        // Melded while the donor still stands in 1,2. Its place matters later, as the pattern is
        // chosen from the cells of both omnis.
        omni->meldWithOmni(rig.field, *donor);
        rig.cell(1, 2)->extractChip(rig.field)->dispose();
        omni->activate(rig.field, 0, HitSource::ID_COMBO, 0);
    });
    // The start of the wind-up; the explosion itself comes AltOmniOmniWindupTime later.
    const int32_t windup = kFireTick + k.OmniOmniExplodeTime;
    rig.at(windup + 1, [&] {
        EXPECT_GT(rig.field.adjustUltimateExplodeTime(0), 0) << "the ultimate lock holds";
        // Cell 0,0 is a corner away from both omnis, so this shows that the lock reaches beyond
        // their own cells. It covers the wind-up, the propagation and the unlock delay.
        EXPECT_EQ(
            rig.cell(0, 0)->releaseTimestamp,
            windup + k.AltOmniOmniWindupTime + k.OmniOmniPropagationTime + k.OmniOmniUnlockDelay);
    });
    rig.finish();
    ASSERT_EQ(spy.explosions.size(), 1u);
    const SingularitySpy::Explosion& e = spy.explosions[0];
    EXPECT_EQ(e.tick, windup + k.AltOmniOmniWindupTime);
    EXPECT_EQ(e.cell, rig.cell(1, 1));
    // Chosen by the row and column of the omni and of its donor, 1,1 and 1,2, and compared by
    // address.
    EXPECT_EQ(e.pattern, &k.AltOmniOmni->select(1, 1, 1, 2));
    EXPECT_EQ(e.hitSourceId, HitSource::ID_NUKE);
    // Masked, so that other flags may be set beside FLAG_NUCLEAR.
    EXPECT_EQ(e.hitFlags & HitSource::FLAG_NUCLEAR, HitSource::FLAG_NUCLEAR);
    EXPECT_EQ(e.colorMask, 0);
    EXPECT_EQ(spy.count("altomniOmniWindup"), 1);
    EXPECT_EQ(spy.count("altomniOmniSelfDestroy"), 1);
    EXPECT_EQ(spy.count("onChipDestroyed(Chip#1, omni)"), 1);
}

TEST(AltOmniChipTest, AHitDuringTheUltimateLockWaitsForItThenExplodes) {
    ChipRig rig(1, 3);
    SingularitySpy spy(rig.engine);
    AltOmniChip* omni = omniAt(rig, 0, 0);
    plainAt(rig, {0, 2, 2});
    rig.at(kFireTick, [&] {
        // The lock has to be set before the hit in the same callback, so that the activation meets
        // it and is put off by 700 ticks.
        rig.field.lockUltimate(700);
        hitCell(rig, rig.cell(0, 0), 1 << 2);
        EXPECT_EQ(omni->state(), AltOmniChip::STATE_ACTIVATED);
        // The colour of the hit is taken at once, although the explosion is still waiting for the
        // lock.
        EXPECT_EQ(omni->colorMask(), 1 << 2);
        EXPECT_FALSE(omni->willLockClams());
    });
    rig.finish();
    EXPECT_EQ(spy.count("onChipActivated(Chip#1, (activationevent:UltimateDelay))"), 1);
    // front() must not be called on an empty list, so the test stops here when nothing ran.
    ASSERT_FALSE(spy.acts.empty());
    // The schedule starts OmniExplodeTime after the lock ends; its first link is at
    // AltOmniDelayTime.
    EXPECT_EQ(spy.acts.front().tick,
              kFireTick + 700 + rig.constants.OmniExplodeTime + rig.constants.AltOmniDelayTime);
}

}  // namespace

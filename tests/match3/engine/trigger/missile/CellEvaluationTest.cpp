/*
 * Checks how the missile search judges cells: which layers a cell has from the top, how many
 * levels each needs, what blocks it, and how locks from other missiles reduce that. Most tests put
 * pieces on a MissileScanRig, run a scan and compare the resulting evaluation, so pieces and locks
 * must be in place before the scan and a change needs a new one. The block level queries are
 * called directly, without a scan, and the portal test drives the search on an AsciiBoard. Small
 * fake pieces supply level counts and answers that are awkward to get from real ones.
 */
#include "match3/engine/trigger/missile/CellEvaluation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/plate/PlateSolid.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/hit/HitFakes.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/missile/MissileScanRig.h"
#include "match3/level/Direction.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

using L = EvaluationStack;
// Content part of an unbreakable layer's text, built from the constant so that the tables below do
// not repeat its number.
const std::string U = " c" + std::to_string(L::ContentUnbreakable);

// A cover of any number of levels that takes every hit and lets the walks see through it.
class LevelsCover : public Cover {
public:
    LevelsCover(int32_t layer, int32_t levels) : layer(layer), levels(levels) {}
    // Deletes itself, so it must be created with new and never used after disposal. A subclass
    // with its own dispose must not call this one and then delete again.
    void dispose() override {
        Cover::dispose();
        delete this;
    }
    int32_t getLayer() const override { return layer; }
    int32_t getLevels(Field&) const override { return levels; }
    bool willAcceptHit(Field&, const HitSource&) const override { return true; }
    // Without this the block level walks would stop at the first cover, and two stacked covers
    // could not be summed.
    bool canActThrough(Field&) const override { return true; }

    int32_t layer;
    int32_t levels;
};

class FakeFossil : public Fossil {
public:
    // Does nothing because the fossil is a local variable of the test, which must unlink it from
    // the cells before it goes out of scope.
    void dispose() override {}
    bool isFullyInsideFrame(const FieldFrame& f) const override { return f.containsFrame(area); }
    const FieldFrame& bounds() const override { return area; }
    int32_t numCells() const override { return area.rows() * area.columns(); }
    FieldFrame area;
};

// One row of the table: setup fills cell (0, 0) before the scan, layers lists the expected texts
// from top to bottom, and blocks is the value for the whole cell.
struct Case {
    const char* name;
    std::function<void(MissileScanRig&)> setup;
    std::vector<std::string> layers;
    int32_t blocks;
};

TEST(CellEvaluationTest, LayersFromTheTopWithTheirSettledBlocksAndTheLocksTakenOff) {
    // A layer reads as levels, content after "c", block bits after "b", and "pass" where it is so
    // marked. The cell's blocks combine those of its layers: 57, 4 and 2 give 63. An overtargeted
    // cell gets an extra top layer with -64, which together with the 63 below gives -1. The level
    // argument of the honey, ice and gold pieces is one less than the levels reported, so honey
    // made with 1 shows as 2.
    const std::vector<Case> cases{
        {"an empty cell", [](MissileScanRig&) {}, {}, 0},
        {"a cover over a chip over an ice sheet: each block bit on the lowest layer",
         [](MissileScanRig& r) {
             r.bound(0, 0, CoverBound::TYPE_HONEY, 1);
             r.plainChip(0, 0);
             r.cell(0, 0).putTile(TileEngineIce::Make(r.field, 0));
         },
         {"2 c1 b57", "1 c64 b4 pass", "1 c512 b2"},
         63},
        {"two locks on a 2-level top cover: overtargeted, the first layer loses 2 levels",
         [](MissileScanRig& r) {
             r.bound(0, 0, CoverBound::TYPE_HONEY, 1);
             r.plainChip(0, 0);
             r.cell(0, 0).putTile(TileEngineIce::Make(r.field, 0));
             // Two locks meet a cover of 2 levels, so nothing is left for another missile. The
             // cover keeps its 2 levels in the list, and the locks come off the extra layer
             // instead: 2147483647 - 2 = 2147483645.
             r.lock(0, 0, 2);
         },
         {"2147483645" + U + " b-64", "2 c1 b57", "1 c64 b4 pass", "1 c512 b2"},
         -1},
        {"one lock on a 1-level chip over a 1-level gum tile: both go",
         [](MissileScanRig& r) {
             r.plainChip(0, 0);
             r.cell(0, 0).putTile(TileEngineGum::Make(r.field));
             // The chip is a "pass" layer, so the one lock takes a level from it and also from the
             // gum below. Both reach 0 and drop out, leaving the same result as an empty cell.
             r.lock(0, 0);
         },
         {},
         0},
        {"one lock on a 1-level top cover: overtargeted",
         [](MissileScanRig& r) {
             r.bound(0, 0, CoverBound::TYPE_HONEY, 0);
             r.lock(0, 0);
         },
         {"2147483646" + U + " b-64", "1 c1 b63"},
         -1},
        {"one lock on a 3-level top cover: it loses one level, the chip stays",
         [](MissileScanRig& r) {
             r.bound(0, 0, CoverBound::TYPE_HONEY, 2);
             r.plainChip(0, 0);
             // One lock against 3 levels does not overtarget the cell. The cover drops to 2 and
             // absorbs the lock, so the chip below keeps its level.
             r.lock(0, 0);
         },
         {"2 c1 b59", "1 c64 b4 pass"},
         63},
        {"a hostile chip that cannot swap over a 2-level golden tile",
         [](MissileScanRig& r) {
             FakeChip* chip = FakeChip::Make();
             chip->badGuy = true;
             // Compared with a plain chip, this one loses the "pass" mark and has more block bits:
             // 53 with the tile's 2 gives 55.
             chip->swappable = false;
             r.cell(0, 0).putChip(r.field, chip);
             r.cell(0, 0).putTile(TileEngineGold::Make(r.field, 1));
         },
         {"1 c96 b53", "2 c512 b2"},
         55},
        {"a jam tile under a cover takes no hit: an unbreakable bottom layer",
         [](MissileScanRig& r) {
             r.bound(0, 0, CoverBound::TYPE_HONEY, 0);
             // The jam alone decides the bottom layer: the cover above can still be hit and keeps
             // its 1 level, while the jam is listed with the highest level count.
             r.cell(0, 0).putTile(TileEngineJam::Make(r.field));
         },
         {"1 c1 b60", "2147483647" + U + " b3"},
         63},
        {"an infinite aquarium without an aquarium goal is unbreakable; the chip still counts",
         [](MissileScanRig& r) {
             r.bound(0, 0, CoverBound::TYPE_AQUARIUM, 0)->infiniteFish = true;
             r.plainChip(0, 0);
         },
         {"2147483647" + U + " b59", "1 c64 b4 pass"},
         63},
        {"a mine is a bonus chip",
         [](MissileScanRig& r) {
             // A plain chip reports content 64; the bonus chips here and in the next three rows
             // report 80, which adds 16 while levels and blocks stay the same.
             MineChip* mine = MineChip::Make(r.field);
             r.cell(0, 0).putChip(r.field, mine);
         },
         {"1 c80 b4 pass"},
         4},
        {"an alternate line is a bonus chip",
         [](MissileScanRig& r) {
             r.cell(0, 0).putChip(r.field, AltLineChip::Make(r.field, Direction::Vertical));
         },
         {"1 c80 b4 pass"},
         4},
        {"an alternate bomb is a bonus chip",
         [](MissileScanRig& r) { r.cell(0, 0).putChip(r.field, AltBombChip::Make(r.field)); },
         {"1 c80 b4 pass"},
         4},
        {"an alternate omni is a bonus chip",
         [](MissileScanRig& r) { r.cell(0, 0).putChip(r.field, AltOmniChip::Make(r.field)); },
         {"1 c80 b4 pass"},
         4},
        {"a chip that refuses the hit",
         [](MissileScanRig& r) {
             FakeChip* chip = FakeChip::Make();
             // Refusing the hit turns the chip into an unbreakable layer without "pass", but its
             // block bits stay at 4 as for a plain chip.
             chip->acceptsHit = false;
             r.cell(0, 0).putChip(r.field, chip);
         },
         {"2147483647" + U + " b4"},
         4},
        {"a plate beside the cell adds no layer",
         [](MissileScanRig& r) {
             r.plainChip(0, 0);
             r.field.borderSet.makeBorder(0, 0, Side::Right)->putPlate(r.field, PlateSolid::Make());
         },
         {"1 c64 b4 pass"},
         4},
    };
    for (const Case& c : cases) {
        // A new rig for each row keeps the pieces and locks of one case out of the next.
        MissileScanRig rig;
        c.setup(rig);
        rig.scan();
        EXPECT_EQ(rig.layers(0, 0), c.layers) << c.name;
        EXPECT_EQ(rig.evaluation(0, 0).blocks, c.blocks) << c.name;
        // The count stored by the scan must agree with the estimate asked for directly, for the
        // cells with locks as well as those without.
        EXPECT_EQ(rig.evaluation(0, 0).targetedCount,
                  rig.search().estimateTargeted(&rig.cell(0, 0)))
            << c.name;
    }
}

// A chip of a kind the engine does not ship, answering one of the search's kind questions.
class KindChip final : public Chip {
public:
    // The chip has to be initialised with its field here, as it is made with new and not through a
    // Make function.
    KindChip(Field& field, int32_t answer) : answer(answer) { initialize(field); }
    void dispose() override {
        releaseChip();
        delete this;
    }
    // Each question compares with the one stored answer, so a chip says yes to exactly one kind
    // and the scan can add only that content bit.
    bool isDiamond() const override { return answer == L::ContentDiamond; }
    bool isFood() const override { return answer == L::ContentChipFood; }
    bool isWaterFish() const override { return answer == L::ContentChipFish; }
    bool isContainer() const override { return answer == L::ContentContainer; }
    bool isTimeSensitive(int32_t) const override { return answer == L::ContentTimeSensitive; }

    int32_t answer;
};

// A cover kind that answers the search's questions for itself.
class KindCover final : public LevelsCover {
public:
    KindCover(int32_t receiver, bool timed) : LevelsCover(1, 1), receiver(receiver), timed(timed) {}
    // Calls Cover::dispose and skips the LevelsCover version, which already deletes the object;
    // going through it would delete the cover twice.
    void dispose() override {
        Cover::dispose();
        delete this;
    }
    // A cover that acts as a receiver refuses the hit, which is why the scan lists it as
    // unbreakable as well as a receiver.
    bool willAcceptHit(Field&, const HitSource&) const override {
        return receiver == Cover::ReceiverNone;
    }
    int32_t receiverType() const override { return receiver; }
    bool isTimeSensitive(int32_t) const override { return timed; }

    int32_t receiver;
    bool timed;
};

// Runs each chip kind on its own board, then a time-sensitive cover and a jam receiver cover. The
// pieces are of kinds the engine has never seen, so the content bits can only come from their
// virtual answers.
TEST(CellEvaluationTest, EveryPieceAnswersTheSearchsKindQuestionsForItself) {
    const int32_t kinds[] = {L::ContentDiamond, L::ContentChipFood, L::ContentChipFish,
                             L::ContentContainer, L::ContentTimeSensitive};
    for (int32_t kind : kinds) {
        MissileScanRig rig;
        rig.cell(0, 0).putChip(rig.field, new KindChip(rig.field, kind));
        rig.scan();
        EXPECT_EQ(
            rig.layers(0, 0),
            std::vector<std::string>{"1 c" + std::to_string(L::ContentChip | kind) + " b4 pass"})
            << kind;
    }
    MissileScanRig timed;
    timed.cell(0, 0).putCover(timed.field, new KindCover(Cover::ReceiverNone, true));
    timed.scan();
    EXPECT_EQ(timed.layers(0, 0),
              std::vector<std::string>{
                  "1 c" + std::to_string(L::ContentCover | L::ContentTimeSensitive) + " b63"});
    MissileScanRig receiver;
    receiver.cell(0, 0).putCover(receiver.field, new KindCover(Cover::ReceiverJam, false));
    receiver.scan();
    // Fatal on purpose, because the next check reads element 0.
    ASSERT_EQ(receiver.layers(0, 0).size(), 1u);
    EXPECT_NE(receiver.layers(0, 0)[0].find(
                  " c" + std::to_string(L::ContentUnbreakable | L::ContentJamReceiver)),
              std::string::npos)
        << receiver.layers(0, 0)[0];
}

TEST(CellEvaluationTest, OpenJamAndTheNeighbourScoreAreMarkedWhateverLiesAbove) {
    MissileScanRig rig(1, 3);
    rig.bound(0, 1, CoverBound::TYPE_HONEY, 3);
    rig.cell(0, 1).putTile(TileEngineJam::Make(rig.field));
    rig.scan();
    EXPECT_TRUE(rig.evaluation(0, 1).hasFlag(CellEvaluation::FlagHasOpenJam));
    EXPECT_FALSE(rig.evaluation(0, 0).hasFlag(CellEvaluation::FlagHasOpenJam));
    // Every cell of a one-row board lies on the rim: open 2000000, the covered one reached
    // from its open neighbours (less its cost of 2, given back at the end).
    for (int32_t c = 0; c < 3; ++c) {
        EXPECT_EQ(rig.evaluation(0, c).selfNeighbourhood, 2000000) << c;
        EXPECT_EQ(rig.evaluation(0, c).neighbourhood, 2000000) << c;
    }
    // The jam lies one column to the right of (0, 0), and the cover of 4 levels on top of it does
    // not lengthen the distance.
    EXPECT_EQ(rig.search().queryDistanceToJam(0, 0), 1);
}

TEST(CellEvaluationTest, AnEnergycubeInOrComingIntoACellIsOpenWhateverLiesAbove) {
    MissileScanRig rig(1, 3);
    rig.bound(0, 1, CoverBound::TYPE_HONEY, 3);
    rig.cell(0, 1).putSubchip(SubchipEnergycube::Make());
    rig.scan();
    EXPECT_TRUE(rig.evaluation(0, 1).hasFlag(CellEvaluation::FlagHasOpenEnergycube));
    EXPECT_FALSE(rig.evaluation(0, 0).hasFlag(CellEvaluation::FlagHasOpenEnergycube));
    EXPECT_FALSE(rig.evaluation(0, 1).hasFlag(CellEvaluation::FlagHasOpenJam));
    // A cube still falling into a cell is read from the cell's node.
    SubchipCell* node = rig.cell(0, 2).subchipCell;
    ASSERT_NE(node, nullptr);
    // The same cube is now in (0, 1) and on its way into (0, 2), so the flag on (0, 2) can only
    // come from the node's incoming entry.
    node->incoming = rig.cell(0, 1).subchip;
    rig.scan();
    EXPECT_TRUE(rig.evaluation(0, 2).hasFlag(CellEvaluation::FlagHasOpenEnergycube));
    // Cleared so that the cube is held by its own cell alone when the board is torn down.
    node->incoming = nullptr;
}

TEST(CellEvaluationTest, AMultiPieceCoverIsOvertargetedByItsPiecesLocksOrAnIndestructibleCover) {
    std::vector<std::string> log;
    MissileScanRig rig(1, 3);
    std::vector<Cover*> group;
    RecordingCover* a = RecordingCover::Make(rig.field, log, "a", 5);
    RecordingCover* b = RecordingCover::Make(rig.field, log, "b", 5);
    for (RecordingCover* piece : {a, b}) {
        // Both pieces point to one shared list containing the two of them, which is how the scan
        // of one cell can reach the other piece.
        piece->multipiece = true;
        piece->group = &group;
        group.push_back(piece);
    }
    rig.cell(0, 0).putCover(rig.field, a);
    rig.cell(0, 1).putCover(rig.field, b);
    rig.scan();
    EXPECT_EQ(rig.layers(0, 0), (std::vector<std::string>{"1 c1 b63"}));
    // A lock on the other piece's cell: the object (1 level) has as many locks as levels.
    rig.lock(0, 1);
    rig.scan();
    // The lock is on (0, 1), so (0, 0) is overtargeted but has no lock of its own to subtract and
    // the extra layer keeps the full 2147483647.
    EXPECT_EQ(rig.layers(0, 0).front(), "2147483647" + U + " b-64");
    // Without clearing the lock the next scan would be overtargeted anyway and would not test the
    // indestructible cover.
    rig.locks().clear();
    // An indestructible cover above one piece overtargets the object without any lock.
    FakeCover* garden = new FakeCover(1);
    garden->indestructible = true;
    rig.cell(0, 1).putCover(rig.field, garden);
    rig.scan();
    EXPECT_EQ(rig.layers(0, 0).front(), "2147483647" + U + " b-64");
}

// Calls the block level queries directly. The three cells cover the upper limit, a cover that
// stops the walk, and a cell with tiles only.
TEST(CellEvaluationTest, BlockLevelsCountTheLocksOnceAndStayExactAtTheLimit) {
    MissileScanRig rig(1, 3);
    // Two covers of 2147483647 and 1 levels: the sum, 2147483648, passes the 32-bit range.
    rig.cell(0, 0).putCover(rig.field, new LevelsCover(1, INT32_MAX));
    rig.cell(0, 0).putCover(rig.field, new LevelsCover(2, 1));
    rig.cell(0, 0).putTile(TileEngineIce::Make(rig.field, 2));
    EXPECT_EQ(rig.search().getChipBlockLevel(rig.cell(0, 0)), INT32_MAX);
    // Stays at the limit although the ice adds levels of its own.
    EXPECT_EQ(rig.search().getTileBlockLevel(rig.cell(0, 0), Tile::LayerJam), INT32_MAX);

    rig.bound(0, 1, CoverBound::TYPE_HONEY, 2);
    rig.cell(0, 1).putTile(TileEngineIce::Make(rig.field, 1));
    // A honey cover cannot be acted through: the walk stops after it.
    EXPECT_EQ(rig.search().getChipBlockLevel(rig.cell(0, 1)), 3);
    EXPECT_EQ(rig.search().getTileBlockLevel(rig.cell(0, 1), Tile::LayerJam), 3);
    rig.lock(0, 1, 3);
    EXPECT_EQ(rig.search().getChipBlockLevel(rig.cell(0, 1)), 2) << "one level off, not three";

    rig.cell(0, 2).putTile(TileEngineIce::Make(rig.field, 1));
    rig.cell(0, 2).putTile(TileEngineJam::Make(rig.field));
    // Only tiles above the named layer count: the 2 levels of ice lie above the jam, and nothing
    // lies above the ice itself.
    EXPECT_EQ(rig.search().getTileBlockLevel(rig.cell(0, 2), Tile::LayerJam), 2)
        << "tiles above the jam layer";
    EXPECT_EQ(rig.search().getTileBlockLevel(rig.cell(0, 2), Tile::LayerIce), 0);
}

TEST(CellEvaluationTest, TheFossilScanSumsItsCellsIn64BitsAndNotesCellsOutsideTheFrame) {
    MissileScanRig rig(1, 3);
    FakeFossil fossil;
    // Row 0, columns 0 to 1, matching the two cells linked below.
    fossil.area.setFrom(0, 0, 0, 1);
    for (int32_t c = 0; c < 2; ++c) {
        rig.cell(0, c).putCover(rig.field, new LevelsCover(1, INT32_MAX));
        rig.cell(0, c).fossilLink = &fossil;
    }
    rig.scan();
    // The sum is 4294967294, which does not fit in a signed 32-bit integer, so the multiplication
    // is done in 64 bits too.
    EXPECT_EQ(fossil.blockerLevels, int64_t{2} * INT32_MAX);
    EXPECT_FALSE(fossil.partiallyOutside);
    // The frame moves off the fossil's first cell.
    rig.field.setActiveFrame(0, 1, 0, 2);
    rig.scan();
    EXPECT_TRUE(fossil.partiallyOutside);
    // The fossil is destroyed before the rig, so the cells must stop pointing to it first.
    for (int32_t c = 0; c < 2; ++c)
        rig.cell(0, c).fossilLink = nullptr;
}

TEST(CellEvaluationTest, TheDiamondSearchEndsOnAPortalRingOfEmptyCells) {
    AsciiBoard board(". .\nportal 0,0 bottom > 0,1 top\nportal 0,1 bottom > 0,0 top");
    const std::string edges = board.dumpEdges();
    // Confirms that both portal edges exist before the search runs. Without the ring the walk
    // would end by itself and the test would pass for no reason.
    ASSERT_NE(edges.find("0,0>0,1"), std::string::npos) << edges;
    ASSERT_NE(edges.find("0,1>0,0"), std::string::npos) << edges;
    MissileTargetSearch& search = board.field.missileLauncher().search;
    HitSource* hit = HitSource::Make(HitSource::ID_MISSILE, 0, 0, 0, nullptr);
    EvalScoreBuilder builder;
    // The scan comes first, as the evaluator's questions below are asked against its state.
    search.scanTargetForSource(*hit, builder);
    // Both cells are empty, so the upward walk passes through them along the ring; it looks
    // at each once and finds no diamond.
    EXPECT_FALSE(search.evaluator().hasDiamond(board.cell(0, 0)));
    EXPECT_FALSE(search.evaluator().hasIncomingDiamond(board.cell(0, 1)));
    EXPECT_EQ(board.cell(0, 0)->diamondReachType, 0);
    // The scan was started for this hit source, so it is cleared before the source is disposed.
    search.clearScan();
    hit->dispose();
}

}  // namespace

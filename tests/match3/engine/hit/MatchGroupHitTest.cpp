/*
 * Drives Field::hitMatchGroup and Field::findTargetBank on a HitRig board. Recording chips and
 * covers write the hits they take into logs, groupOf builds the matched group, and the tests
 * compare the order, source ids, tags and origins found there. The logs are declared before the
 * rig so that they outlive the board, because the chips' callbacks hold a reference to them.
 */
#include <gtest/gtest.h>

#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/hit/HitFakes.h"
#include "match3/engine/hit/HitRig.h"
#include "match3/engine/match/MatchCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Log = std::vector<std::string>;

// Writes row and column without a separator, (1, 0) as "10", which is unambiguous only while both
// are below ten. A matched cell's hit has no origin and reads "none".
std::string where(const EngineCell* cell) {
    return cell ? std::to_string(cell->row) + std::to_string(cell->column) : "none";
}

// A chip of slot 0 at the cell that logs "<rc>:<id>#<tag>@<origin>" for every hit it takes.
RecordingChip* chipAt(HitRig& rig, Log& log, Log& hits, int32_t row, int32_t column) {
    RecordingChip* chip = RecordingChip::Make(log, where(&rig.at(row, column)));
    chip->setColor(rig.engine.colors().atIndex(0));
    chip->onHit = [&hits, chip](HitSource& hit) {
        hits.push_back(chip->name + ":" + std::to_string(hit.sourceId) + "#" +
                       std::to_string(hit.tag) + "@" + where(hit.origin));
    };
    rig.at(row, column).putChip(rig.field, chip);
    return chip;
}

// Uses colour slot 0, the one chipAt gives its chips. The order of the list is not the order of
// the hits, which follows the cells' random order.
MatchGroup* groupOf(HitRig& rig, std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    MatchGroup* group = MatchGroup::Make(rig.engine.colors().atIndex(0));
    for (const auto& [row, column] : cells)
        group->addCell(&rig.at(row, column));
    return group;
}

TEST(MatchGroupHitTest, CellsTakeTheGroupTagAndNearMatchNeighboursTheirSubmatchTag) {
    Log log, hits;
    HitRig rig;
    Field& f = rig.field;
    // From 1, the group takes tag 1 and the near-match hits tag 2, which leaves 3 as the next tag.
    rig.field.setNextTag(1);
    // An L of (0,0), (1,0), (1,1); the neighbour (0,1) touches (0,0) and (1,1).
    for (auto [r, c] : {std::pair{0, 0}, {1, 0}, {1, 1}})
        chipAt(rig, log, hits, r, c);
    RecordingChip* near = chipAt(rig, log, hits, 0, 1);
    near->respondsNear = true;
    // This chip touches the matched (1, 0) but does not respond to near matches, so it must be
    // missing from the hits.
    RecordingChip* mute = chipAt(rig, log, hits, 2, 0);
    (void)mute;
    // Sorted order: lower random order first.
    rig.at(1, 1).randomOrder = 1;
    rig.at(0, 0).randomOrder = 2;
    rig.at(1, 0).randomOrder = 3;
    // This border lies between the matched (0, 0) and (1, 0), so the plate is offered the match
    // from both sides.
    f.borderSet.makeBorder(0, 0, Side::Bottom)->putPlate(f, new RecordingPlate(log, "plate"));
    f.hitMatchGroup(groupOf(rig, {{0, 0}, {1, 0}, {1, 1}}));

    // Random orders 1, 2, 3 give 11, 00, 10. The neighbour 01 touches 00 and 11; 11 comes first
    // and becomes the origin, and 00 adds no second hit.
    EXPECT_EQ(hits, (Log{"11:0#1@none", "00:0#1@none", "10:0#1@none", "01:0#2@11"}))
        << "one near-match hit, from the first matched cell in sorted order";
    EXPECT_EQ(std::count(log.begin(), log.end(), "plate:matchover"), 2)
        << "offered from both cells of the group beside it";
    EXPECT_EQ(f.peekNextTag(), 3);
    EXPECT_EQ(rig.events.front(), "onMatchGroupActivateBegin(obj)");
    EXPECT_EQ(rig.events.back(), "onMatchGroupActivateEnd()");
    for (EngineCell* cell : f.activeCells)
        EXPECT_EQ(cell->match, nullptr);
}

TEST(MatchGroupHitTest, EveryRespondingNeighbourInsideTheFrameTakesANearMatchHit) {
    // A new rig for each of the 24 pairs keeps the chips of one pair out of the next.
    ForEachNeighbourOn3x3([](int32_t row, int32_t column, int32_t r, int32_t c) {
        Log log, hits;
        HitRig rig;
        chipAt(rig, log, hits, row, column);
        chipAt(rig, log, hits, r, c)->respondsNear = true;
        rig.field.hitMatchGroup(groupOf(rig, {{row, column}}));
        ASSERT_EQ(hits.size(), 2u) << "group at " << row << "," << column;
        // hits[0] belongs to the matched cell. The neighbour's entry starts with its own two
        // position digits.
        EXPECT_EQ(hits[1].substr(0, 2), where(&rig.at(r, c)));
    });
}

TEST(MatchGroupHitTest, APlainChipTakesANearMatchHitOnlyThroughACoverThatResponds) {
    Log log, hits;
    HitRig rig;
    Field& f = rig.field;
    for (auto [r, c] : {std::pair{1, 0}, {1, 1}, {1, 2}})
        chipAt(rig, log, hits, r, c);
    const auto plainAt = [&](int32_t row, int32_t column) {
        NormalChip* chip = NormalChip::Make(f);
        chip->withColor(rig.engine.colors().atIndex(1));
        rig.at(row, column).putChip(f, chip);
        return chip;
    };
    // Both chips touch the matched (1, 1) and differ only in the cover, so the cover decides the
    // outcome.
    NormalChip* bare = plainAt(0, 1);
    NormalChip* covered = plainAt(2, 1);
    RecordingCover* cover = RecordingCover::Make(f, log, "C", 1);
    // respondsNear makes the cover take the near-match hit, and passes lets that hit go on to the
    // chip below.
    cover->respondsNear = cover->passes = true;
    rig.at(2, 1).putCover(f, cover);
    f.hitMatchGroup(groupOf(rig, {{1, 0}, {1, 1}, {1, 2}}));
    EXPECT_FALSE(bare->isDecaying());
    EXPECT_TRUE(covered->isDecaying());
    // The cover's entries stand last because the neighbours are hit after the matched cells.
    EXPECT_EQ(log, (Log{"10:pre/0", "10:hit/0", "11:pre/0", "11:hit/0", "12:pre/0", "12:hit/0",
                        "C:pre/0", "C:hit/0"}));
}

TEST(MatchGroupHitTest, ASwappedChipMakesEveryHitASwapMatch) {
    Log log, hits;
    HitRig rig;
    rig.field.setNextTag(1);
    for (auto [r, c] : {std::pair{1, 0}, {1, 1}, {1, 2}})
        chipAt(rig, log, hits, r, c);
    // One swapped chip is enough: source id 9 then replaces 0 on the matched cells and 1 on the
    // neighbour.
    rig.at(1, 2).currentChip->swapped = true;
    chipAt(rig, log, hits, 0, 1)->respondsNear = true;
    rig.field.hitMatchGroup(groupOf(rig, {{1, 0}, {1, 1}, {1, 2}}));
    ASSERT_EQ(hits.size(), 4u);
    for (const std::string& hit : hits)
        EXPECT_NE(hit.find(":9#"), std::string::npos) << hit;
}

TEST(MatchGroupHitTest, CoveredCellsHitNoNeighbours) {
    Log log, hits;
    HitRig rig;
    Field& f = rig.field;
    for (auto [r, c] : {std::pair{1, 0}, {1, 1}, {1, 2}}) {
        chipAt(rig, log, hits, r, c);
        RecordingCover* cover = RecordingCover::Make(f, log, "C", 1);
        // The hit still reaches the chip below, so the three matched chips log theirs. What the
        // cover stops is the spread to neighbours.
        cover->passes = true;
        rig.at(r, c).putCover(f, cover);
    }
    chipAt(rig, log, hits, 0, 1)->respondsNear = true;
    f.hitMatchGroup(groupOf(rig, {{1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(hits.size(), 3u);
    // The whole group lies in row 1, so a leading 1 rules out the responding chip at (0, 1).
    for (const std::string& hit : hits)
        EXPECT_EQ(hit.substr(0, 1), "1") << hit;
}

TEST(MatchGroupHitTest, TheGroupsCellsAreLockedForTheLongestActivation) {
    Log log, hits;
    HitRig rig;
    Field& f = rig.field;
    RecordingCover* active = RecordingCover::Make(f, log, "A", 1);
    // Only this cover asks for an activation time. The chip at (1, 1) asks for none, yet its cell
    // is held until 5000 as well.
    active->onHit = [active](HitQueue& queue, HitSource& hit) {
        queue.resolveHitActivateCover(active, hit, 5000);
    };
    rig.at(1, 0).putCover(f, active);
    chipAt(rig, log, hits, 1, 1);
    f.hitMatchGroup(groupOf(rig, {{1, 0}, {1, 1}}));
    EXPECT_EQ(rig.at(1, 0).releaseTimestamp, 5000);
    EXPECT_EQ(rig.at(1, 1).releaseTimestamp, 5000);
}

// With feeds false the bank is one that findTargetBank has to pass over.
RecordingCover* bankAt(HitRig& rig, Log& log, int32_t row, int32_t column, bool feeds) {
    RecordingCover* bank = RecordingCover::Make(rig.field, log, "bank", 6);
    bank->bank = true;
    bank->feeds = feeds;
    rig.at(row, column).putCover(rig.field, bank);
    return bank;
}

TEST(TargetBankTest, TheNearestFeedableBankWithOneDrawPerFurtherEqualBank) {
    Log log;
    HitRig rig(3, 5);
    Field& f = rig.field;
    EngineCell& chest = rig.at(1, 2);
    // Distances are squared: (0, 0) is one row and two columns from the chest, 1 + 4 = 5.
    RecordingCover* far = bankAt(rig, log, 0, 0, true);
    RecordingCover* left = bankAt(rig, log, 1, 1, true);
    RecordingCover* right = bankAt(rig, log, 1, 3, true);
    // At distance 1 as well, but it does not feed, so it may neither win nor cost a draw.
    bankAt(rig, log, 2, 2, false);
    // A cover that cannot be acted through hides the bank below it.
    RecordingCover* shield = RecordingCover::Make(f, log, "shield", 1);
    shield->actThrough = false;
    rig.at(0, 2).putCover(f, shield);
    // Also at distance 1. If it were counted, the tie would take a second draw and the state
    // comparison would fail.
    bankAt(rig, log, 0, 2, true);
    (void)far;

    EngineRNG before = rig.engine.rng();
    // The model is a copy advanced by hand with the expected draws. Comparing states catches an
    // extra or missing draw even when the same bank wins.
    EngineRNG model = before;
    // (0,0) at distance 5 is the first best (no draw); (1,1) at 1 restarts (no draw); (1,3)
    // at 1 draws nextInt(2).
    Cover* expected = model.nextInt(2) == 0 ? static_cast<Cover*>(right) : left;
    EXPECT_EQ(f.findTargetBank(chest), expected);
    EXPECT_EQ(model.stateToString(), rig.engine.rng().stateToString()) << "exactly one draw";

    // The one bank here does not feed, so the result is null and the generator stays untouched.
    HitRig empty(1, 2);
    bankAt(empty, log, 0, 0, false);
    before = empty.engine.rng();
    EXPECT_EQ(empty.field.findTargetBank(empty.at(0, 1)), nullptr);
    EXPECT_EQ(before.stateToString(), empty.engine.rng().stateToString());
}

}  // namespace

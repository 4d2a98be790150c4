/*
 * Checks garden patches, which form a garden with the adjoining patches of the same group number.
 * A hit picks a patch's flower, and once no patch of the garden has a flower, a cover on top or
 * spawn protection, a settle pass destroys them all together. The group is found by a walk whose
 * result lies in one static list shared by all patches. Whoever calls walkGroup directly has to
 * call clearWalk afterwards, which also resets the patches' walked marks.
 */
#include "match3/engine/field/cover/CoverGarden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/PieceRig.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

CoverGarden* patchAt(PieceRig& rig, int32_t row, int32_t column, int32_t group = 0,
                     bool flower = true) {
    CoverGarden* patch = CoverGarden::Make(rig.field, group, flower);
    rig.cell(row, column).putCover(rig.field, patch);
    return patch;
}

// The settle pass's call on every patch of the row.
void settle(PieceRig& rig, int32_t columns) {
    for (int32_t c = 0; c < columns; ++c)
        rig.cell(0, c).validate(rig.field);
}

TEST(CoverGardenTest, AHitPicksTheFlowerAndShakesThePatchesOfTheGroupThatStillHaveOne) {
    PieceRig rig(1, 4);
    CoverGarden* hit = patchAt(rig, 0, 1);
    patchAt(rig, 0, 2);
    patchAt(rig, 0, 0);
    // This patch touches the garden but has group 1, so the walk must stop before it.
    patchAt(rig, 0, 3, 1);
    rig.hit(0, 1, HitSource::ID_MATCH, 1);
    EXPECT_FALSE(hit->flower);
    EXPECT_EQ(hit->getLevels(rig.field), 0);
    EXPECT_EQ(rig.transcript(), (Lines{"goal cover_layer_destroyed garden",
                                       "192 onCoverGardenFlowerCollected(CoverGarden#1)",
                                       "194 onCoverGardenShake(CoverGarden#2)",
                                       "194 onCoverGardenShake(CoverGarden#3)"}))
        << "walk order right first, then left; the other group is not shaken";
    // A hit clears the shared list after its own walk, so the next walk starts empty.
    EXPECT_TRUE(CoverGarden::walk().empty());

    rig.clear();
    // The probe asks whether the patch would take a hit without delivering one, and it has to be
    // disposed of by hand.
    HitSource* probe = HitSource::Make(HitSource::ID_MATCH, 0, 2, 0, nullptr);
    EXPECT_FALSE(hit->willAcceptHit(rig.field, *probe));
    probe->dispose();
    // The tag is a new one, so the refusal comes from the missing flower and not from a repeated
    // tag.
    rig.hit(0, 1, HitSource::ID_MATCH, 2);
    EXPECT_TRUE(rig.transcript().empty()) << "a patch without its flower takes nothing";
}

TEST(CoverGardenTest, OnePatchGoesWithoutTheRampAndTwoPatchesWithItsFirstPoint) {
    const EngineConstants& k = gameConstants();
    for (int32_t size : {1, 2, 3}) {
        PieceRig rig(1, 4);
        std::vector<CoverGarden*> patches;
        for (int32_t c = 0; c < size; ++c)
            patches.push_back(patchAt(rig, 0, c, 0, c != 0));
        // The patch in column 0 starts without a flower, and these hits pick the others, each with
        // its own tag. With size 1 the loop does nothing.
        for (int32_t c = 1; c < size; ++c)
            rig.hit(0, c, HitSource::ID_MATCH, c);
        rig.clear();
        settle(rig, 4);
        // Size 2 uses points[0], which is 300, and size 3 uses points[1]. A single patch has no
        // entry, since its index would be -1, and takes a ramp of 0.
        const int32_t ramp = size == 1 ? 0 : k.GardenDestroySeq.points[size - 2];
        for (CoverGarden* patch : patches) {
            EXPECT_TRUE(patch->isDestroyed()) << size;
            // All patches of a garden share one decay time, whichever of them the settle pass
            // reached first.
            EXPECT_EQ(patch->decayTimestamp, ramp + k.GardenDestroyTime) << size;
        }
        // Position 0 means that the line starts with this text, so the arguments, which differ
        // with the size, are left out of the check.
        EXPECT_EQ(rig.transcript().front().find("193 onGardenCollected("), 0u) << size;
        EXPECT_TRUE(rig.goals.entries.empty()) << "collecting raises no goal event";
        EXPECT_TRUE(patches[0]->isBlocker()) << "blocks while it decays";
    }
    EXPECT_EQ(k.GardenDestroySeq.points[0], 300) << "the first point differs from no ramp";
}

TEST(CoverGardenTest, ACoverOnOnePatchKeepsTheGroupUntilItIsGone) {
    PieceRig rig(1, 2);
    CoverGarden* left = patchAt(rig, 0, 0, 0, false);
    CoverGarden* right = patchAt(rig, 0, 1, 0, false);
    CoverBound* honey = CoverBound::Make(rig.field, CoverBound::TYPE_HONEY, 0, false);
    rig.cell(0, 1).putCover(rig.field, honey);
    // Neither patch has a flower, so the honey on the right one is all that holds back the left
    // one.
    settle(rig, 2);
    EXPECT_FALSE(left->isDestroyed());
    // The honey takes this hit. It must also finish decaying before the garden can go, hence the
    // run past HoneyDestroyTime.
    rig.hit(0, 1, HitSource::ID_MATCH, 1);
    EXPECT_TRUE(honey->isDestroyed());
    rig.runUntil(rig.constants.HoneyDestroyTime + 1);
    EXPECT_TRUE(left->isDestroyed()) << "the settle pass after the honey's decay collects";
    EXPECT_TRUE(right->isDestroyed());
}

TEST(CoverGardenTest, AProtectedPatchDelaysItsGroupUntilTheProtectionEnds) {
    PieceRig rig(1, 2);
    CoverGarden* left = patchAt(rig, 0, 0, 0, false);
    CoverGarden* spawned = patchAt(rig, 0, 1, 0, false);
    spawned->protectSpawn(rig.field, 500);
    settle(rig, 2);
    EXPECT_FALSE(left->isDestroyed());
    // No settle call follows: the end of the protection at 500 is enough to collect the garden
    // during the run.
    rig.runUntil(501);
    EXPECT_TRUE(left->isDestroyed());
    EXPECT_TRUE(spawned->isDestroyed());
    // The ramp is counted from the end of the protection and not from the first settle at 0. With
    // two patches it is points[0].
    EXPECT_EQ(spawned->decayTimestamp,
              500 + rig.constants.GardenDestroySeq.points[0] + rig.constants.GardenDestroyTime);
}

TEST(CoverGardenTest, PatchesOutsideTheActiveFrameAreNotPartOfTheGroup) {
    PieceRig rig(1, 3);
    CoverGarden* inside = patchAt(rig, 0, 0, 0, false);
    // It still has its flower, so it would hold back the other two if the walk reached it. The
    // frame set below ends at column 1.
    CoverGarden* outside = patchAt(rig, 0, 2, 0, true);
    patchAt(rig, 0, 1, 0, false);
    rig.field.setActiveFrame(0, 0, 0, 1);
    settle(rig, 2);
    EXPECT_TRUE(inside->isDestroyed());
    EXPECT_FALSE(outside->isDestroyed());
}

TEST(CoverGardenTest, AGardenFillingTheLargestFrameWalksWithoutDeepRecursion) {
    // A depth-first walk through a full grid goes as deep as the grid is large.
    constexpr int32_t Side = 256;
    PieceRig rig(Side, Side);
    for (int32_t r = 0; r < Side; ++r) {
        for (int32_t c = 0; c < Side; ++c)
            patchAt(rig, r, c, 2, false);
    }
    CoverGarden* corner = dynamic_cast<CoverGarden*>(rig.cell(0, 0).covers.top);
    // Passing true makes the walk demand that every patch is ready, which holds here because none
    // was given a flower.
    ASSERT_TRUE(corner->walkGroup(rig.field, true));
    const std::vector<CoverGarden*>& walk = CoverGarden::walk();
    ASSERT_EQ(walk.size(), static_cast<size_t>(Side) * Side);
    // Right first along the top row, then down the last column: the recursion's order.
    EXPECT_EQ(walk[Side - 1]->cell, &rig.cell(0, Side - 1));
    // With a side of 256, index 255 is the top right corner and index 256 the cell below it. Down
    // is therefore tried before left.
    EXPECT_EQ(walk[Side]->cell, &rig.cell(1, Side - 1));
    EXPECT_EQ(walk[2 * Side - 2]->cell, &rig.cell(Side - 1, Side - 1));
    // Index 510 is the bottom right corner. From there neither right nor down is open, so the walk
    // turns left along the last row.
    EXPECT_EQ(walk[2 * Side - 1]->cell, &rig.cell(Side - 1, Side - 2));
    // The static list holds plain pointers to this rig's patches, so it must be emptied before the
    // rig goes.
    CoverGarden::clearWalk();
}

TEST(CoverGardenTest, AWalkThatFailsStopsAtTheFirstPatchNotReady) {
    PieceRig rig(2, 2);
    CoverGarden* start = patchAt(rig, 0, 0, 0, false);
    patchAt(rig, 0, 1, 0, false);
    // The only patch with a flower lies diagonally from the start, so the walk meets it after at
    // least one ready patch.
    patchAt(rig, 1, 1, 0, true);
    patchAt(rig, 1, 0, 0, false);
    EXPECT_FALSE(start->walkGroup(rig.field, true));
    // A failed walk is cleared too, so no patch still counts as visited when the next one starts.
    CoverGarden::clearWalk();
    // Passing false ignores readiness, so the same garden now gives all four patches.
    EXPECT_TRUE(start->walkGroup(rig.field, false));
    EXPECT_EQ(CoverGarden::walk().size(), 4u);
    CoverGarden::clearWalk();
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 2; ++c)
            EXPECT_FALSE(dynamic_cast<CoverGarden*>(rig.cell(r, c).covers.top)->walked);
    }
}

TEST(CoverGardenTest, PatchesOfOneGroupShareTheirIdentityAndCountForFlowers) {
    PieceRig rig(1, 3);
    CoverGarden* a = patchAt(rig, 0, 0, 3);
    CoverGarden* b = patchAt(rig, 0, 1, 3);
    CoverGarden* c = patchAt(rig, 0, 2, 1);
    EXPECT_EQ(a->gardenGroup(), b->gardenGroup());
    EXPECT_NE(a->gardenGroup(), c->gardenGroup());
    EXPECT_TRUE(a->isIndestructibleOnTop());
    TaskType* flower = TaskTypeRegistry::Get("flower");
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->countGoalsCover(a), 1);
    // The goal scores when the flower is picked. The later destruction of the patch gives 0, or
    // each flower would count twice.
    EXPECT_EQ(flower->onCoverGoalEvent(rig.field, GoalEventType::CoverLayerDestroyed, a), 1);
    EXPECT_EQ(flower->onCoverGoalEvent(rig.field, GoalEventType::CoverDestroyed, a), 0);
}

TEST(CoverGardenTest, SnapshotKeysRoundTripThroughTheRegistry) {
    PieceRig rig;
    for (bool flower : {true, false}) {
        CoverGarden* patch = CoverGarden::Make(rig.field, 3, flower);
        kestrel::ByteArray buffer;
        kestrel::StoreBinaryArchive store;
        store.setData(buffer);
        store.storeStringID("id", patch->getID());
        patch->save(store);
        store.finalize();
        buffer.setPosition(0);
        kestrel::ReadBinaryArchive reader;
        reader.setData(buffer);
        const std::string id = reader.readString("id", std::string()).value_or("");
        auto* back = dynamic_cast<CoverGarden*>(engine::CoverRegistry::Make(rig.field, id, reader));
        reader.finalize();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->group, 3);
        EXPECT_EQ(back->flower, flower);
        // Original and copy are separate objects but report the same garden, because that identity
        // follows from the group number.
        EXPECT_EQ(back->gardenGroup(), patch->gardenGroup());
        patch->dispose();
        back->dispose();
    }
}

}  // namespace

/*
 * Tests the receiver cover, which waits for jam or an energy cube, depending on its type. A
 * receiver activates when validateNeighbours() finds its material open in its own cell or in an
 * active cell beside it; after a delay its tick puts the material into its own cell, reports the
 * goals and destroys the cover. Full runs go through the rig's clock, while the tables of
 * conditions call validateNeighbours() directly and look at isActivated(). The type decides the
 * material, the description and the goal that counts it.
 */
#include "match3/engine/field/cover/CoverReciever.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/TileEngineJam.h"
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

CoverReciever* receiverAt(PieceRig& rig, int32_t row, int32_t column) {
    CoverReciever* receiver = CoverReciever::Make(rig.field, CoverReciever::TYPE_JAM);
    rig.cell(row, column).putCover(rig.field, receiver);
    return receiver;
}

void jamAt(PieceRig& rig, int32_t row, int32_t column) {
    rig.cell(row, column).putTile(TileEngineJam::Make(rig.field));
}

TEST(CoverRecieverTest, JamBesideItActivatesItAndItsTickSpreadsJamCountsAndDestroysIt) {
    PieceRig rig(3, 3);
    const EngineConstants& k = rig.constants;
    CoverReciever* receiver = receiverAt(rig, 1, 1);
    jamAt(rig, 1, 2);
    EXPECT_TRUE(receiver->isBlocker());
    EXPECT_FALSE(receiver->isTransparentForJam());
    // The settle pass of the first tick looks at the receiver's cell and its neighbours.
    rig.runUntil(1);
    EXPECT_TRUE(receiver->isActivated());
    EXPECT_TRUE(receiver->isTransparentForJam()) << "from its activation on";
    EXPECT_TRUE(rig.transcript().empty()) << "the goal waits for the spread";

    // The delay counts from activation in the first tick, at 0, so the spread comes at the delay
    // itself and the cover's decay ends at delay plus destroy time.
    rig.runUntil(k.RecieverSpreadJamDelay + 1);
    EXPECT_EQ(rig.transcript(),
              (Lines{"95 onJamFlows(EngineCell#1, TileEngineJam#1, true)", "goal jam_flows jam",
                     "goal cover_destroyed receiver_jam",
                     "58 onCoverDestroyed(Cover#1, " +
                         std::to_string(k.RecieverSpreadJamDelay + k.RecieverDestroyTime) + ")"}));
    ASSERT_NE(rig.cell(1, 1).tiles.find(Tile::LayerJam), nullptr);
    // The destroy time is still running here, yet the cover has already stopped blocking.
    EXPECT_FALSE(receiver->isBlocker());
    TaskType* goal = TaskTypeRegistry::Get("jam_reciever");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->countGoalsCover(receiver), 1);
}

TEST(CoverRecieverTest, OnlyOpenJamOfItsOwnCellOrAnActiveNeighbourCountsWhileItIsOnTop) {
    // setup adds to a 3 by 3 board that has the receiver at (1, 1) and nothing else; activates is
    // the answer expected after one validation.
    struct Case {
        const char* name;
        std::function<void(PieceRig&, CoverReciever&)> setup;
        bool activates;
    };
    // Smaller layer numbers lie nearer the top: 3 goes above the receiver and 31 below it. Both
    // hide what lies underneath, which is what the cases with covers rely on.
    const auto coverAt = [](PieceRig& rig, int32_t row, int32_t column, int32_t layer) {
        rig.cell(row, column).putCover(rig.field, new FakeCover(layer));
    };
    const Case cases[] = {
        {"jam above", [](PieceRig& r, CoverReciever&) { jamAt(r, 0, 1); }, true},
        {"jam in its own cell", [](PieceRig& r, CoverReciever&) { jamAt(r, 1, 1); }, true},
        {"jam under a neighbour's cover",
         [&](PieceRig& r, CoverReciever&) {
             jamAt(r, 2, 1);
             coverAt(r, 2, 1, 3);
         },
         false},
        {"jam of its own cell under a cover below it",
         [&](PieceRig& r, CoverReciever&) {
             jamAt(r, 1, 1);
             // The receiver itself does not hide jam in its own cell, as an earlier case shows,
             // but another cover between the two does.
             coverAt(r, 1, 1, 31);
         },
         false},
        {"a cover above the receiver",
         [&](PieceRig& r, CoverReciever&) {
             jamAt(r, 0, 1);
             coverAt(r, 1, 1, 3);
         },
         false},
        {"jam outside the active frame",
         [](PieceRig& r, CoverReciever&) {
             jamAt(r, 1, 0);
             // Rows 0 to 2 and columns 1 to 2 stay active, so the receiver is inside and the jam
             // in column 0 is not.
             r.field.setActiveFrame(0, 1, 2, 2);
         },
         false},
        {"its cell locked",
         [](PieceRig& r, CoverReciever&) {
             jamAt(r, 1, 2);
             r.field.lockCell(r.cell(1, 1), 100);
         },
         false},
        {"jam below a tile that keeps it in",
         [](PieceRig& r, CoverReciever&) {
             jamAt(r, 1, 2);
             auto* lid = new FakeTile(1);
             // The tile keeps jam from passing, so the jam in that cell does not count as open
             // even though no cover lies on it.
             lid->jamTransparent = false;
             r.cell(1, 2).putTile(lid);
         },
         false},
    };
    for (const Case& c : cases) {
        PieceRig rig(3, 3);
        CoverReciever* receiver = receiverAt(rig, 1, 1);
        c.setup(rig, *receiver);
        // Called without running a tick, so the board is exactly as setup left it and no spread or
        // destruction has begun.
        receiver->validateNeighbours(rig.field);
        EXPECT_EQ(receiver->isActivated(), c.activates) << c.name;
    }
}

TEST(CoverRecieverTest, ALockedReceiverActivatesAtTheFirstValidationAfterTheLock) {
    PieceRig rig(1, 2);
    CoverReciever* receiver = receiverAt(rig, 0, 0);
    jamAt(rig, 0, 1);
    rig.field.lockCell(rig.cell(0, 0), 100);
    receiver->validateNeighbours(rig.field);
    EXPECT_FALSE(receiver->isActivated());
    // Tick 101 is past the lock of 100. The jam has not changed, so the earlier refusal must leave
    // nothing behind that would stop a later activation.
    rig.runUntil(101);
    receiver->validateNeighbours(rig.field);
    EXPECT_TRUE(receiver->isActivated());
}

TEST(CoverRecieverTest, BothReceiverTypesRoundTripAndAnyOtherTypeIsRefused) {
    PieceRig rig;
    for (int32_t type : {CoverReciever::TYPE_ENERGYCUBE, CoverReciever::TYPE_JAM}) {
        CoverReciever* receiver = CoverReciever::Make(rig.field, type);
        EXPECT_EQ(receiver->getDescription(),
                  type == CoverReciever::TYPE_JAM ? "receiver_jam" : "receiver_energycube");
        kestrel::ByteArray buffer;
        kestrel::StoreBinaryArchive store;
        store.setData(buffer);
        store.storeStringID("id", receiver->getID());
        receiver->save(store);
        store.finalize();
        buffer.setPosition(0);
        kestrel::ReadBinaryArchive reader;
        reader.setData(buffer);
        const std::string id = reader.readString("id", std::string()).value_or("");
        auto* back =
            dynamic_cast<CoverReciever*>(engine::CoverRegistry::Make(rig.field, id, reader));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->type, type);
        EXPECT_FALSE(back->isActivated());
        back->dispose();
        receiver->dispose();
    }

    struct Case {
        int32_t type;
        const char* code;
        const char* why;
    };
    // The values right above and right below the valid range of 0 to 1.
    const Case refused[] = {
        {2, "invalid_reciever_type", "receiver type 2 is not 0 (energy cube) or 1 (jam)"},
        {-1, "invalid_reciever_type", "receiver type -1 is not 0 (energy cube) or 1 (jam)"},
    };
    for (const Case& c : refused) {
        try {
            CoverReciever::Make(rig.field, c.type);
            ADD_FAILURE() << c.type;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.why(), c.why);
        }
    }
}

CoverReciever* cubeReceiverAt(PieceRig& rig, int32_t row, int32_t column) {
    CoverReciever* receiver = CoverReciever::Make(rig.field, CoverReciever::TYPE_ENERGYCUBE);
    rig.cell(row, column).putCover(rig.field, receiver);
    return receiver;
}

void cubeAt(PieceRig& rig, int32_t row, int32_t column) {
    rig.cell(row, column).putSubchip(SubchipEnergycube::Make());
}

TEST(CoverRecieverTest, ACubeBesideItActivatesItAndItsTickSpreadsACubeCountsAndDestroysIt) {
    PieceRig rig(3, 3);
    const EngineConstants& k = rig.constants;
    CoverReciever* receiver = cubeReceiverAt(rig, 1, 1);
    cubeAt(rig, 1, 0);
    rig.runUntil(1);
    EXPECT_TRUE(receiver->isActivated());
    EXPECT_TRUE(rig.transcript().empty()) << "the goal waits for the spread";

    rig.runUntil(k.RecieverSpreadJamDelay + 1);
    // The order is the same as for jam: the spread, the goal of the material, the goal of the
    // receiver, then the destruction of the cover. The first tick has activated it, so the times
    // match too.
    EXPECT_EQ(rig.transcript(),
              (Lines{"120 onEnergycubeSpreads(EngineCell#1, SubchipEnergycube#1, true)",
                     "goal energycube_flows energycube", "goal cover_destroyed receiver_energycube",
                     "58 onCoverDestroyed(Cover#1, " +
                         std::to_string(k.RecieverSpreadJamDelay + k.RecieverDestroyTime) + ")"}));
    ASSERT_NE(rig.cell(1, 1).subchip, nullptr);
    EXPECT_TRUE(rig.cell(1, 1).subchip->isEnergycube());
    EXPECT_FALSE(receiver->isBlocker());
    TaskType* goal = TaskTypeRegistry::Get("energy_cube_reciever");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->countGoalsCover(receiver), 1);
    // The jam goal looks at the type, so a cube receiver adds nothing to it.
    EXPECT_EQ(TaskTypeRegistry::Get("jam_reciever")->countGoalsCover(receiver), 0);
}

TEST(CoverRecieverTest, ACubeReceiverOverACubeCountsAndGoesButAddsNoSecondCube) {
    PieceRig rig(1, 1);
    cubeAt(rig, 0, 0);
    Subchip* cube = rig.cell(0, 0).subchip;
    CoverReciever* receiver = cubeReceiverAt(rig, 0, 0);
    // The cube in its own cell is enough to activate it, with no neighbour needed on a board of
    // one cell.
    rig.runUntil(rig.constants.RecieverSpreadJamDelay + 1);
    EXPECT_TRUE(receiver->isDestroyed());
    // The same object must still be there. As the cell already has a cube, the transcript begins
    // with the receiver's goal, without a spread line or an energycube_flows goal before it.
    EXPECT_EQ(rig.cell(0, 0).subchip, cube);
    EXPECT_EQ(rig.transcript().front(), "goal cover_destroyed receiver_energycube");
}

TEST(CoverRecieverTest, OnlyAnOpenCubeOfItsOwnCellOrAnActiveNeighbourCountsWhileItIsOnTop) {
    struct Case {
        const char* name;
        std::function<void(PieceRig&)> setup;
        bool activates;
    };
    const auto coverAt = [](PieceRig& rig, int32_t row, int32_t column, int32_t layer) {
        rig.cell(row, column).putCover(rig.field, new FakeCover(layer));
    };
    // The last two cases have no match in the jam table: the other material beside the receiver
    // does not count, and neither does a cube at a corner, since (0, 0) shares no side with (1,
    // 1).
    const Case cases[] = {
        {"a cube above", [](PieceRig& r) { cubeAt(r, 0, 1); }, true},
        {"a cube right", [](PieceRig& r) { cubeAt(r, 1, 2); }, true},
        {"a cube in its own cell", [](PieceRig& r) { cubeAt(r, 1, 1); }, true},
        {"a cube under a neighbour's cover",
         [&](PieceRig& r) {
             cubeAt(r, 2, 1);
             coverAt(r, 2, 1, 3);
         },
         false},
        {"a cube of its own cell under a cover below it",
         [&](PieceRig& r) {
             cubeAt(r, 1, 1);
             // Layer 31 lies under the receiver and over the cube, so the receiver is still on top
             // but the cube is covered.
             coverAt(r, 1, 1, 31);
         },
         false},
        {"a cover above the receiver",
         [&](PieceRig& r) {
             cubeAt(r, 0, 1);
             coverAt(r, 1, 1, 3);
         },
         false},
        {"jam beside it", [](PieceRig& r) { jamAt(r, 0, 1); }, false},
        {"a cube diagonally", [](PieceRig& r) { cubeAt(r, 0, 0); }, false},
    };
    for (const Case& c : cases) {
        PieceRig rig(3, 3);
        CoverReciever* receiver = cubeReceiverAt(rig, 1, 1);
        c.setup(rig);
        receiver->validateNeighbours(rig.field);
        EXPECT_EQ(receiver->isActivated(), c.activates) << c.name;
    }
}

}  // namespace

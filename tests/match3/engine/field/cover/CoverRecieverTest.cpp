#include "match3/engine/field/cover/CoverReciever.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/cover/CoverRegistry.h"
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

    rig.runUntil(k.RecieverSpreadJamDelay + 1);
    EXPECT_EQ(rig.transcript(),
              (Lines{"95 onJamFlows(EngineCell#1, TileEngineJam#1, true)", "goal jam_flows jam",
                     "goal cover_destroyed receiver_jam",
                     "58 onCoverDestroyed(Cover#1, " +
                         std::to_string(k.RecieverSpreadJamDelay + k.RecieverDestroyTime) + ")"}));
    ASSERT_NE(rig.cell(1, 1).tiles.find(Tile::LayerJam), nullptr);
    EXPECT_FALSE(receiver->isBlocker());
    TaskType* goal = TaskTypeRegistry::Get("jam_reciever");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->countGoalsCover(receiver), 1);
}

TEST(CoverRecieverTest, OnlyOpenJamOfItsOwnCellOrAnActiveNeighbourCountsWhileItIsOnTop) {
    struct Case {
        const char* name;
        std::function<void(PieceRig&, CoverReciever&)> setup;
        bool activates;
    };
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
             lid->jamTransparent = false;
             r.cell(1, 2).putTile(lid);
         },
         false},
    };
    for (const Case& c : cases) {
        PieceRig rig(3, 3);
        CoverReciever* receiver = receiverAt(rig, 1, 1);
        c.setup(rig, *receiver);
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
    rig.runUntil(101);
    receiver->validateNeighbours(rig.field);
    EXPECT_TRUE(receiver->isActivated());
}

TEST(CoverRecieverTest, TheEnergycubeReceiverIsRefusedAndTheJamReceiverRoundTrips) {
    PieceRig rig;
    CoverReciever* receiver = CoverReciever::Make(rig.field, CoverReciever::TYPE_JAM);
    EXPECT_EQ(receiver->getDescription(), "receiver_jam");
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
    auto* back = dynamic_cast<CoverReciever*>(engine::CoverRegistry::Make(rig.field, id, reader));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, CoverReciever::TYPE_JAM);
    EXPECT_FALSE(back->isActivated());
    back->dispose();
    receiver->dispose();

    struct Case {
        int32_t type;
        const char* code;
        const char* why;
    };
    const Case refused[] = {
        {CoverReciever::TYPE_ENERGYCUBE, "unsupported_cover_kind",
         "Cover kind 'energy_cube_reciever' is not supported yet: the subchip flow is not built"},
        {2, "invalid_reciever_type", "receiver type 2 is not 0 (energy cube) or 1 (jam)"},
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

}  // namespace

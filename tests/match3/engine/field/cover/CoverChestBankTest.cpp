/*
 * Puts chests and banks on a small rig field and follows a coin from one to the other. A hit on a
 * chest queues a coin at the nearest bank that can still take one, and the coin lowers the bank's
 * level only when it is consumed later. A bank that reaches 0 is destroyed after a further delay,
 * and when no live bank remains the chests go too. Timed tests schedule hits with rig.at and then
 * advance with runUntil, while the others hit at once and read the queue before a coin can arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EngineRNG.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverChest.h"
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

CoverChest* chestAt(PieceRig& rig, int32_t row, int32_t column) {
    CoverChest* chest = CoverChest::Make(rig.field);
    rig.cell(row, column).putCover(rig.field, chest);
    return chest;
}

CoverBank* bankAt(PieceRig& rig, int32_t row, int32_t column, int32_t level) {
    CoverBank* bank = CoverBank::Make(rig.field, level);
    rig.cell(row, column).putCover(rig.field, bank);
    return bank;
}

TEST(CoverChestBankTest, AChestHitSendsACoinThatTheBankConsumesUntilItIsDestroyed) {
    PieceRig rig(1, 4);
    const EngineConstants& k = rig.constants;
    chestAt(rig, 0, 0);
    CoverBank* bank = bankAt(rig, 0, 3, 1);
    rig.at(100, [&] { rig.hit(0, 0, HitSource::ID_MATCH, 1); });
    // The times build on each other: the coin is consumed BankCoinConsumeTime after the hit at
    // 100, and the emptied bank is destroyed BankDestroyDelay after that.
    const int32_t consume = 100 + k.BankCoinConsumeTime;
    const int32_t destroy = consume + k.BankDestroyDelay;
    rig.runUntil(destroy + 1);
    EXPECT_EQ(
        rig.transcript(),
        (Lines{
            "199 onCoverChestHit(CoverChest#1)",
            "197 onCoverBankEats(CoverBank#1, CoverChest#1, " + std::to_string(consume) + ")",
            "198 onCoverBankLevelDecreases(CoverBank#1)", "goal cover_destroyed bank",
            "58 onCoverDestroyed(Cover#1, " + std::to_string(destroy + k.BankDestroyTime) + ")",
            "58 onCoverDestroyed(Cover#2, " + std::to_string(destroy + k.BankDestroyTime) + ")"}))
        << "the last bank gone, the chest goes at once (offset 0)";
    EXPECT_EQ(bank->level, 0);
    TaskType* goal = TaskTypeRegistry::Get("bank");
    ASSERT_NE(goal, nullptr);
    // The goal counts the bank as one piece, so the answer is 1 even though its level has already
    // fallen to 0.
    EXPECT_EQ(goal->countGoalsCover(bank), 1);
}

TEST(CoverChestBankTest, CoinsOfOneBankAreConsumedOneDelayApart) {
    PieceRig rig(1, 4);
    const EngineConstants& k = rig.constants;
    for (int32_t c = 0; c < 3; ++c)
        chestAt(rig, 0, c);
    CoverBank* bank = bankAt(rig, 0, 3, 5);
    // All three hits land in one event, so three coins are queued together and the bank has to
    // space them out itself.
    rig.at(100, [&] {
        for (int32_t c = 0; c < 3; ++c)
            rig.hit(0, c, HitSource::ID_BOMB, 1);
    });
    std::vector<int32_t> levels;
    const int32_t t = 100 + k.BankCoinConsumeTime;
    // Each sample is taken one tick after a coin is due, so the level goes from 5 to 4, 3 and 2.
    // The lambda runs later, inside runUntil, and uses only locals that outlive that run, not the
    // loop counter.
    for (int32_t i = 0; i < 3; ++i)
        rig.at(t + i * k.BankCoinConsumeDelay + 1, [&] { levels.push_back(bank->level); });
    rig.runUntil(t + 3 * k.BankCoinConsumeDelay);
    EXPECT_EQ(levels, (std::vector<int32_t>{4, 3, 2}));
    EXPECT_EQ(bank->getQueuedFeed(), 0);
}

TEST(CoverChestBankTest, AFullBankIsSkippedAndWithoutABankTheHitIsNotTaken) {
    PieceRig rig(1, 4);
    CoverChest* chest = chestAt(rig, 0, 0);
    CoverBank* near = bankAt(rig, 0, 1, 2);
    CoverBank* far = bankAt(rig, 0, 3, 1);
    // Every hit meant to send a coin has its own tag, since a chest that took a tag does not take
    // it again. Time does not advance in this test, so the coins stay queued.
    rig.hit(0, 0, HitSource::ID_MATCH, 1);
    rig.hit(0, 0, HitSource::ID_MATCH, 2);
    EXPECT_EQ(near->getQueuedFeed(), 2);
    EXPECT_FALSE(near->willFeed(rig.field)) << "two coins on their way fill level 2";
    rig.hit(0, 0, HitSource::ID_MATCH, 3);
    EXPECT_EQ(far->getQueuedFeed(), 1) << "the next coin goes to the farther bank";
    // Both banks are now full: two coins against level 2 and one against level 1. Clearing the
    // transcript leaves only the two hits with tag 4 to compare.
    rig.clear();
    rig.hit(0, 0, HitSource::ID_MATCH, 4);
    rig.hit(0, 0, HitSource::ID_MATCH, 4);
    EXPECT_EQ(rig.transcript(),
              (Lines{"199 onCoverChestHit(CoverChest#1)", "199 onCoverChestHit(CoverChest#1)"}))
        << "no bank takes it: the hit is not taken, so the same tag reaches the chest again";
    EXPECT_FALSE(chest->isDestroyed());
}

TEST(CoverChestBankTest, ABankUnderACoverThatLetsNothingThroughIsNeverChosen) {
    PieceRig rig(1, 3);
    chestAt(rig, 0, 0);
    // The covered bank is one cell from the chest and the open one two cells, so distance alone
    // would pick the covered one.
    CoverBank* hidden = bankAt(rig, 0, 1, 3);
    auto* lid = new FakeCover(3);
    lid->actThrough = false;
    rig.cell(0, 1).putCover(rig.field, lid);
    CoverBank* open = bankAt(rig, 0, 2, 3);
    rig.hit(0, 0, HitSource::ID_MATCH, 1);
    EXPECT_EQ(hidden->getQueuedFeed(), 0);
    EXPECT_EQ(open->getQueuedFeed(), 1);
}

TEST(CoverChestBankTest, EquallyNearBanksAreChosenByOneDrawOfTheEngineGenerator) {
    for (int32_t seed : {1, 2, 3, 4, 5, 6}) {
        PieceRig rig(3, 3);
        chestAt(rig, 1, 1);
        CoverBank* first = bankAt(rig, 0, 0, 3);
        CoverBank* second = bankAt(rig, 2, 2, 3);
        // Seeding after the pieces are placed keeps any draw made during the set-up out of the
        // comparison. The twin gets the same arguments and so yields the same numbers.
        rig.engine.rng().initialize(0, seed);
        EngineRNG twin;
        twin.initialize(0, seed);
        // The second bank replaces the first as the choice when the draw from 0 and 1 gives 0.
        // With a 1 the first bank keeps the coin.
        const bool takesSecond = twin.nextInt(2) == 0;
        rig.hit(1, 1, HitSource::ID_MATCH, 1);
        EXPECT_EQ(second->getQueuedFeed(), takesSecond ? 1 : 0) << seed;
        EXPECT_EQ(first->getQueuedFeed(), takesSecond ? 0 : 1) << seed;
        // Equal next values show that both generators stand at the same point. A second draw
        // inside the hit, or none, would shift the engine's sequence against the twin's.
        EXPECT_EQ(rig.engine.rng().nextInt(1 << 30), twin.nextInt(1 << 30)) << "exactly one draw";
    }
}

TEST(CoverChestBankTest, TheLastBankRemovesTheChestsAlongTheDiagonalsSpacedByTheOffset) {
    PieceRig rig(3, 5);
    const EngineConstants& k = rig.constants;
    // Sorted by column minus row the chests stand at -1 (a), 0 (b) and 2 (c), which is the order
    // in which they go.
    CoverChest* a = chestAt(rig, 2, 1);
    CoverChest* b = chestAt(rig, 0, 0);
    CoverChest* c = chestAt(rig, 1, 3);
    CoverBank* last = bankAt(rig, 0, 4, 1);
    CoverBank* other = bankAt(rig, 2, 4, 1);
    rig.at(10, [&] { rig.hit(1, 3, HitSource::ID_MATCH, 1); });
    const int32_t gone = 10 + k.BankCoinConsumeTime + k.BankDestroyDelay;
    rig.runUntil(gone + 1);
    // Both banks are diagonal neighbours of the chest that is hit, so the draw decides which gets
    // the coin. The test only asks that exactly one is gone.
    EXPECT_TRUE(other->isDestroyed() != last->isDestroyed());
    EXPECT_FALSE(a->removing || b->removing || c->removing) << "a live bank remains";

    // The other bank is now the only one left to take the coin, so its destruction at the time
    // called second starts the chests' removal.
    rig.at(gone + 10, [&] { rig.hit(1, 3, HitSource::ID_MATCH, 2); });
    const int32_t second = gone + 10 + k.BankCoinConsumeTime + k.BankDestroyDelay;
    rig.runUntil(second + 2 * k.ChestDestroyTimeOffset + 1);
    EXPECT_EQ(a->decayTimestamp, second + k.BankDestroyTime);
    EXPECT_EQ(b->decayTimestamp, second + k.ChestDestroyTimeOffset + k.BankDestroyTime);
    // c lies three diagonals after a but waits only two offsets, so the empty diagonal between b
    // and c adds no delay.
    EXPECT_EQ(c->decayTimestamp, second + 2 * k.ChestDestroyTimeOffset + k.BankDestroyTime);
}

TEST(CoverChestBankTest, SnapshotKeysRoundTripThroughTheRegistry) {
    PieceRig rig;
    for (int32_t level : {0, 4}) {
        CoverBank* bank = CoverBank::Make(rig.field, level);
        CoverChest* chest = CoverChest::Make(rig.field);
        for (Cover* cover : std::vector<Cover*>{bank, chest}) {
            kestrel::ByteArray buffer;
            kestrel::StoreBinaryArchive store;
            store.setData(buffer);
            // The id goes into the same archive ahead of the cover's own keys, because the reader
            // needs it first to tell the registry which cover to make.
            store.storeStringID("id", cover->getID());
            cover->save(store);
            store.finalize();
            // Writing left the position at the end of the buffer, so it goes back to 0 before
            // reading.
            buffer.setPosition(0);
            kestrel::ReadBinaryArchive reader;
            reader.setData(buffer);
            const std::string id = reader.readString("id", std::string()).value_or("");
            Cover* back = engine::CoverRegistry::Make(rig.field, id, reader);
            reader.finalize();
            ASSERT_NE(back, nullptr) << id;
            EXPECT_EQ(back->getID(), cover->getID());
            // The cast gives null for the chest, which has no level to compare.
            if (auto* read = dynamic_cast<CoverBank*>(back)) {
                EXPECT_EQ(read->level, level);
            }
            // Neither cover was put into a cell, so the test disposes of both itself.
            back->dispose();
            cover->dispose();
        }
    }
}

}  // namespace

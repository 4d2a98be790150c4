/*
 * Covers the nest, a cover of two halves in neighbouring cells that share one level count: the
 * birds of both plus one for the nest itself. Hits take birds through either half until the empty
 * nest breaks as a whole, and BirdManager gives birds back after a turn without losses. The halves
 * find each other by direction and piece, so both must be on the board before levels are asked
 * for. The later tests save and reload halves and check that damaged ones are refused with a
 * readable error.
 */
#include "match3/engine/field/cover/CoverNestPiece.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/field/toggle/BirdManager.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Direction.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// Plain pointers to halves that sit in the cells, of use while those covers stay on the board.
struct Nest {
    CoverNestPiece* first;
    CoverNestPiece* second;
};

// A horizontal nest over (0, 0) and (0, 1), or a vertical one from (0, column) down.
Nest nestIn(PieceRig& rig, int32_t firstBird, int32_t secondBird, int32_t column = 0,
            const Direction& direction = Direction::Horizontal) {
    // The nest starts in row 0, so the offset alone is the row of the second half. Horizontal from
    // column 0 gives (0, 1), vertical gives (1, 0).
    const int32_t row = direction.offsetRow, col = column + direction.offsetColumn;
    Nest nest{
        CoverNestPiece::Make(rig.field, &direction, CoverNestPiece::PIECE_FIRST, firstBird),
        CoverNestPiece::Make(rig.field, &direction, CoverNestPiece::PIECE_SECOND, secondBird)};
    rig.cell(0, column).putCover(rig.field, nest.first);
    rig.cell(row, col).putCover(rig.field, nest.second);
    return nest;
}

// The start of a fresh turn for every cover of the board.
void beginTurn(PieceRig& rig) {
    // This renews the return marks, without which wakeUp() brings no bird back.
    for (EngineCell* cell : rig.field.allCells())
        cell->covers.onTurnBegins(rig.field);
}

TEST(CoverNestPieceTest, EachHitTakesABirdOwnFirstThenTheEmptyNestBreaksBothHalves) {
    PieceRig rig;
    Nest nest = nestIn(rig, 1, 1);
    const std::string decay = std::to_string(rig.constants.NestDestroyTime);
    // The column hit, and the levels both halves answer afterwards.
    const std::pair<int32_t, int32_t> steps[] = {{0, 2}, {0, 1}, {1, 1}};
    EXPECT_EQ(nest.first->getLevels(rig.field), 3);
    int32_t tag = 1;
    for (const auto& [column, levels] : steps) {
        rig.hit(0, column, HitSource::ID_MATCH, tag++);
        EXPECT_EQ(nest.first->getLevels(rig.field), levels) << "tag " << tag - 1;
        EXPECT_EQ(nest.second->getLevels(rig.field), levels) << "tag " << tag - 1;
    }
    // Numbers are given per printed type in order of appearance. The last hit falls on column 1,
    // so its half is Cover#1 although it was CoverNestPiece#2 when it lost its bird.
    EXPECT_EQ(rig.transcript(),
              (Lines{"179 onCoverNestLevelDestroyed(CoverNestPiece#1)",
                     "179 onCoverNestLevelDestroyed(CoverNestPiece#2)", "goal cover_destroyed nest",
                     "goal cover_destroyed nest", "58 onCoverDestroyed(Cover#1, " + decay + ")",
                     "58 onCoverDestroyed(Cover#2, " + decay + ")"}))
        << "the empty nest breaks the hit half first";
    EXPECT_TRUE(nest.first->isDestroyed());
    EXPECT_FALSE(nest.second->isBlocker()) << "a destroyed half no longer blocks";
    rig.runUntil(rig.constants.NestDestroyTime + 1);
    EXPECT_EQ(rig.cell(0, 0).covers.top, nullptr);
    EXPECT_EQ(rig.cell(0, 1).covers.top, nullptr);
}

TEST(CoverNestPieceTest, OneBlastOverBothHalvesCostsOneLevelAndASeparateMultihitTwo) {
    struct Case {
        int32_t flags;
        int32_t levels;
    };
    // Both hits carry tag 5, so they belong to one blast and take one bird between them, 3 to 2.
    // With the separate flag each hit counts by itself, 3 to 1.
    for (const Case& c : {Case{0, 2}, Case{HitSource::FLAG_SEPARATE_MULTIHIT, 1}}) {
        PieceRig rig;
        Nest nest = nestIn(rig, 1, 1);
        rig.hit(0, 0, HitSource::ID_BOMB, 5, c.flags);
        rig.hit(0, 1, HitSource::ID_BOMB, 5, c.flags);
        EXPECT_EQ(nest.first->getLevels(rig.field), c.levels) << "flags " << c.flags;
    }
}

TEST(CoverNestPieceTest, ABirdComesBackOnlyAfterATurnInWhichTheNestLostNone) {
    PieceRig rig(1, 4);
    Nest nest = nestIn(rig, 1, 1);
    beginTurn(rig);
    rig.hit(0, 1, HitSource::ID_MATCH, 1);
    EXPECT_EQ(nest.second->status, 0);
    EXPECT_FALSE(nest.first->hasReturnMark()) << "a lost bird clears both marks";
    rig.field.birdManager().wakeUp();
    EXPECT_EQ(nest.second->status, 0) << "not at the end of the turn it left";

    beginTurn(rig);
    rig.clear();
    rig.field.birdManager().wakeUp();
    EXPECT_EQ(nest.second->status, 1);
    EXPECT_EQ(rig.transcript(), (Lines{"180 onCoverNestLevelRestored(CoverNestPiece#1)"}));
    EXPECT_EQ(nest.first->getLevels(rig.field), 3);
    rig.clear();
    rig.field.birdManager().wakeUp();
    EXPECT_TRUE(rig.transcript().empty()) << "a half holds one bird";
}

TEST(CoverNestPieceTest, AHalfOutsideTheActiveFrameOrSwapLockedGetsNoBirdBack) {
    PieceRig rig(2, 1);
    Nest nest = nestIn(rig, 0, 0, 0, Direction::Vertical);
    // The frame is given as first row, first column, last row, last column, so this one holds (0,
    // 0) alone and leaves the second half outside.
    rig.field.setActiveFrame(0, 0, 0, 0);
    beginTurn(rig);
    rig.field.birdManager().wakeUp();
    EXPECT_EQ(nest.first->status, 1);
    EXPECT_EQ(nest.second->status, 0) << "its cell is not active";

    rig.field.setActiveFrame(0, 0, 1, 0);
    beginTurn(rig);
    rig.cell(1, 0).swapLocked = true;
    rig.field.birdManager().wakeUp();
    EXPECT_EQ(nest.second->status, 0) << "a move is about to act on the cell";
    rig.cell(1, 0).swapLocked = false;
    // The refused attempt did not use up the mark: the next wakeUp() of the same turn returns the
    // bird once the cell is free.
    rig.field.birdManager().wakeUp();
    EXPECT_EQ(nest.second->status, 1);
}

TEST(CoverNestPieceTest, TheBirdGoalCountsEachBrokenHalf) {
    PieceRig rig;
    // Without birds the nest has one level left, so a single hit breaks both halves, and the goal
    // is reported for each although one of them is the main piece.
    Nest nest = nestIn(rig, 0, 0);
    TaskType* bird = TaskTypeRegistry::Get("bird");
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->countGoalsCover(nest.first), 1);
    EXPECT_EQ(bird->countGoalsCover(nest.second), 1);
    EXPECT_TRUE(nest.first->isMainPiece());
    EXPECT_FALSE(nest.second->isMainPiece());
    EXPECT_TRUE(nest.first->isTimeSensitive(nest.first->getLevels(rig.field)));
    rig.hit(0, 1);
    EXPECT_EQ(rig.goals.texts(), (Lines{"goal cover_destroyed nest", "goal cover_destroyed nest"}));
}

// The id is stored ahead of the cover's own keys because the registry needs it to choose the class
// to build. The result belongs to no cell, so the caller has to get rid of it.
Cover* roundTrip(PieceRig& rig, const Cover& cover) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("id", cover.getID());
    cover.save(store);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string id = reader.readString("id", std::string()).value_or("");
    Cover* back = engine::CoverRegistry::Make(rig.field, id, reader);
    reader.finalize();
    return back;
}

TEST(CoverNestPieceTest, SnapshotKeysRoundTripAndBrokenHalvesAreRejectedNamingTheCell) {
    PieceRig rig(2, 3);
    for (const Direction* direction : {&Direction::Horizontal, &Direction::Vertical}) {
        CoverNestPiece* half =
            CoverNestPiece::Make(rig.field, direction, CoverNestPiece::PIECE_SECOND, 1);
        auto* back = dynamic_cast<CoverNestPiece*>(roundTrip(rig, *half));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->piece, CoverNestPiece::PIECE_SECOND);
        EXPECT_EQ(back->status, 1);
        EXPECT_EQ(back->direction, direction);
        half->dispose();
        back->dispose();
    }

    // A half without its direction is refused as soon as it is put into its cell.
    CoverNestPiece* lost = CoverNestPiece::Make(rig.field, nullptr, CoverNestPiece::PIECE_FIRST, 0);
    // Loading accepts a half with no direction; the error comes from putCover(), where row and
    // column are known and can be named.
    auto* read = dynamic_cast<CoverNestPiece*>(roundTrip(rig, *lost));
    lost->dispose();
    ASSERT_NE(read, nullptr);
    try {
        rig.cell(1, 2).putCover(rig.field, read);
        ADD_FAILURE();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_nest");
        EXPECT_EQ(e.why(),
                  "Nest half at row 1, column 2 has no direction (\"horizontal\" or \"vertical\")");
    }
    read->destroyInstantly(rig.field);

    // A half whose other half is missing: the board check and the level count name its cell.
    CoverNestPiece* alone =
        CoverNestPiece::Make(rig.field, &Direction::Horizontal, CoverNestPiece::PIECE_SECOND, 1);
    rig.cell(0, 0).putCover(rig.field, alone);
    for (int32_t attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                CoverNestPiece::CheckPartners(rig.field);
            else
                alone->getLevels(rig.field);
            ADD_FAILURE();
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "nest_missing_partner");
            EXPECT_EQ(e.why(), "Nest half at row 0, column 0 has no other half");
        }
    }
}

TEST(CoverNestPieceTest, ASavedPieceOrStatusOutsideZeroAndOneIsRefused) {
    PieceRig rig;
    // Each pair has one bad value and one good one, so piece and status are each proved to be
    // checked, above the range for both and below it for piece.
    for (const auto& [piece, status] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{-1, 1}}) {
        kestrel::ByteArray buffer;
        kestrel::StoreBinaryArchive store;
        store.setData(buffer);
        store.storeInt("piece", piece);
        store.storeInt("status", status);
        store.storeStringID("dir", "horizontal");
        store.finalize();
        buffer.setPosition(0);
        kestrel::ReadBinaryArchive reader;
        reader.setData(buffer);
        try {
            engine::CoverRegistry::Make(rig.field, "nest", reader);
            ADD_FAILURE();
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "invalid_nest");
            EXPECT_EQ(e.why(), "Nest half saved with piece " + std::to_string(piece) +
                                   " and status " + std::to_string(status) +
                                   "; both must be 0 or 1");
        }
    }
}

}  // namespace

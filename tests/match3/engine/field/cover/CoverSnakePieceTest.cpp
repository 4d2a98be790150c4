/*
 * Checks snakes, chains of pieces that gather stripes from hits, two to a piece, activate once
 * full and then explode into arrows. snakeOf lays a chain along row 1 with chosen stripes lit, so
 * a test can start close to activation. From the activating hit, the pieces explode after
 * SnakeActivateTime plus SnakeExplodeTime and decay SnakeDestroyTime later, and the tests derive
 * their ticks from that sum. The rest deals with arrows that meet a snake, the borders between
 * chains and saved keys, which readSnake writes to an archive and passes back through the
 * registry.
 */
#include "match3/engine/field/cover/CoverSnakePiece.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// Notes every arrow a snake fires: the piece's column and the arrow's side.
class ArrowProbe : public RecordingListener {
public:
    // Keeps the base recording and then notes the arrow. Type and source are checked at the moment
    // of firing, so a wrong arrow fails the test even when its side is right.
    void onSnakeSpawnsArrow(CoverSnakePiece* piece, EngineCell* cell,
                            ArrowTrigger* arrow) override {
        RecordingListener::onSnakeSpawnsArrow(piece, cell, arrow);
        fired.push_back(std::to_string(cell->column) + " " + std::string(arrow->side->id));
        EXPECT_EQ(arrow->type, ArrowTrigger::Snake);
        EXPECT_EQ(arrow->hitSource->sourceId, HitSource::ID_SNAKE_ARROW);
        tags.push_back(arrow->tag);
    }
    std::vector<std::string> fired;
    // Runs parallel to fired, one tag for each arrow.
    std::vector<int32_t> tags;
};

// A horizontal snake along row 1 from column `from`: tail, bodies, head, left to right.
std::vector<CoverSnakePiece*> snakeOf(PieceRig& rig, int32_t from, int32_t length,
                                      bool mirror = false, std::vector<int32_t> stripes = {}) {
    std::vector<CoverSnakePiece*> pieces;
    for (int32_t i = 0; i < length; ++i) {
        // The tail is tested first, so a snake of length 1 is a lone tail, not a head.
        int32_t type = i == 0            ? CoverSnakePiece::TYPE_TAIL
                       : i == length - 1 ? CoverSnakePiece::TYPE_HEAD
                                         : CoverSnakePiece::TYPE_BODY;
        // Subtracting swaps tail and head and leaves a body as it is, which needs TYPE_TAIL to be
        // 0 and TYPE_HEAD twice TYPE_BODY. A lone tail is left out, or it would turn into a head.
        // The returned list still goes by column, so with mirror its first entry is the head.
        if (mirror && length > 1)
            type = CoverSnakePiece::TYPE_HEAD - type;
        // Stripes go by column too, mirrored or not, and pieces past the end of the list start
        // unlit: {2, 1} on three pieces gives 2, 1, 0.
        const int32_t lit = i < static_cast<int32_t>(stripes.size()) ? stripes[i] : 0;
        CoverSnakePiece* piece =
            CoverSnakePiece::Make(rig.field, type, mirror, false, Direction::Horizontal, lit);
        rig.cell(1, from + i).putCover(rig.field, piece);
        pieces.push_back(piece);
    }
    return pieces;
}

// Two arrows across the snake from every piece and one outward from each end: top, bottom and
// left from the tail, top and bottom from the body, top, bottom and right from the head.
TEST(CoverSnakePieceTest, AThreePieceSnakeFiresItsArrowsAndMirroredTheEndsSwapOutward) {
    for (bool mirror : {false, true}) {
        PieceRig rig(3, 5);
        ArrowProbe probe;
        rig.engine.setListener(&probe);
        // All six stripes are lit from the start, so a single hit is enough to activate the snake.
        snakeOf(rig, 1, 3, mirror, {2, 2, 2});
        rig.hit(1, 2, HitSource::ID_BOMB, 1);
        const EngineConstants& k = rig.constants;
        // The hit came before the first run, at tick 0, so the timeline needs no offset; the extra
        // tick takes the run past the explosion.
        rig.runUntil(k.SnakeActivateTime + k.SnakeExplodeTime + 1);
        // The tail and the head fire three arrows and the body two, 3 + 2 + 3 = 8. Mirrored, the
        // tail sits at column 3, so the same chain order reads from right to left and its outward
        // arrow goes right.
        const Lines expected = mirror ? Lines{"3 top",    "3 bottom", "3 right",  "2 top",
                                              "2 bottom", "1 top",    "1 bottom", "1 left"}
                                      : Lines{"1 top",    "1 bottom", "1 left",   "2 top",
                                              "2 bottom", "3 top",    "3 bottom", "3 right"};
        EXPECT_EQ(probe.fired.size(), 8u);
        EXPECT_EQ(probe.fired, expected) << "in chain order from the tail; mirror " << mirror;
        for (int32_t tag : probe.tags)
            EXPECT_EQ(tag, probe.tags.front()) << "one tag for all arrows";
        // The probe was declared after the rig and is destroyed before it, so without this the
        // engine would hold a pointer to a dead listener while the rig is torn down.
        rig.engine.setListener(&rig.listener);
    }
}

TEST(CoverSnakePieceTest, ASingleTailIsAChainOfOneAndFiresThreeArrows) {
    PieceRig rig(3, 3);
    ArrowProbe probe;
    rig.engine.setListener(&probe);
    // On a vertical piece the two arrows across go left and right, and the tail's outward one goes
    // to the top.
    CoverSnakePiece* tail = CoverSnakePiece::Make(rig.field, CoverSnakePiece::TYPE_TAIL, false,
                                                  false, Direction::Vertical, 1);
    rig.cell(1, 1).putCover(rig.field, tail);
    EXPECT_EQ(tail->getSnake(rig.field).pieces.size(), 1u);
    // One of the two stripes is lit, so one more hit fills the snake.
    EXPECT_EQ(tail->getLevels(rig.field), 1);
    rig.hit(1, 1, HitSource::ID_MATCH, 1);
    rig.runUntil(rig.constants.SnakeActivateTime + rig.constants.SnakeExplodeTime + 1);
    EXPECT_EQ(probe.fired, (Lines{"1 left", "1 right", "1 top"}));
    rig.engine.setListener(&rig.listener);
}

TEST(CoverSnakePieceTest, OneBlastLightsOneStripeASeparateMultihitOnePerPiece) {
    for (bool separate : {false, true}) {
        PieceRig rig(3, 5);
        std::vector<CoverSnakePiece*> pieces = snakeOf(rig, 1, 3);
        const int32_t flags = separate ? HitSource::FLAG_SEPARATE_MULTIHIT : 0;
        // The three hits share tag 5 and so count as one blast on the whole snake: the first
        // lights a stripe and the other two do nothing. With the flag, the blast counts once for
        // each piece instead.
        for (int32_t c = 1; c <= 3; ++c)
            rig.hit(1, c, HitSource::ID_BOMB, 5, flags);
        const int32_t lit = pieces[0]->stripes + pieces[1]->stripes + pieces[2]->stripes;
        EXPECT_EQ(lit, separate ? 3 : 1) << separate;
        // The snake's own count is the sum over its pieces.
        EXPECT_EQ(pieces[0]->getSnake(rig.field).stripes, lit);
    }
}

TEST(CoverSnakePieceTest, StripesFillFromTheTailAndTheLastOneActivatesTheSnakeOnce) {
    PieceRig rig(3, 5);
    std::vector<CoverSnakePiece*> pieces = snakeOf(rig, 1, 3, false, {2, 1, 0});
    // The stripes stand at 2, 1, 0. The hit lands on the head, yet the stripe goes to the first
    // piece from the tail with room, the body.
    rig.hit(1, 3, HitSource::ID_MATCH, 1);
    EXPECT_EQ(pieces[1]->stripes, 2) << "the body before the head";
    EXPECT_EQ(pieces[2]->stripes, 0);
    rig.hit(1, 3, HitSource::ID_MATCH, 2);
    // Drops the lines of the first two hits. Numbers in the next transcript start afresh, so
    // CoverSnakePiece#1 is the tail that is hit and #2 the head, which gets the sixth and last
    // stripe.
    rig.clear();
    rig.hit(1, 1, HitSource::ID_MATCH, 3);
    EXPECT_EQ(rig.transcript(),
              (Lines{"157 onSnakeHit(CoverSnakePiece#1, Snake#1, HitSource#1)",
                     "155 onSnakeLightsUp(CoverSnakePiece#2, Snake#1)",
                     "154 onSnakeActivated(Snake#1)", "goal snake_activated snake"}));
    for (CoverSnakePiece* p : pieces) {
        EXPECT_TRUE(p->isActivated());
        EXPECT_TRUE(p->canActThrough(rig.field));
    }
    rig.clear();
    rig.hit(1, 2, HitSource::ID_MATCH, 4);
    EXPECT_TRUE(rig.transcript().empty()) << "an activated snake takes no more hits";
    TaskType* goal = TaskTypeRegistry::Get("snake");
    ASSERT_NE(goal, nullptr);
    // The goal counts the snake as one, whatever its number of pieces.
    EXPECT_EQ(goal->onCoverGoalEvent(rig.field, GoalEventType::SnakeActivated, pieces[0]), 1);
}

TEST(CoverSnakePieceTest, AFullyLitSnakeActivatesAtItsFirstHitAndLeavesOnItsTimeline) {
    PieceRig rig(3, 4);
    const EngineConstants& k = rig.constants;
    std::vector<CoverSnakePiece*> pieces = snakeOf(rig, 1, 2, false, {2, 2});
    rig.at(10, [&] { rig.hit(1, 2, HitSource::ID_MATCH, 1); });
    rig.runUntil(10 + k.SnakeActivateTime + k.SnakeExplodeTime + k.SnakeDestroyTime);
    Lines snakeLines;
    for (const std::string& line : rig.transcript()) {
        if (line.find("Snake") != std::string::npos || line.find("snake") != std::string::npos ||
            line.find("onCoverDestroyed") != std::string::npos)
            snakeLines.push_back(line);
    }
    const std::string decay =
        std::to_string(10 + k.SnakeActivateTime + k.SnakeExplodeTime + k.SnakeDestroyTime);
    ASSERT_GE(snakeLines.size(), 4u);
    // The hit falls on the head, so the head is CoverSnakePiece#1. The tail is first named when it
    // explodes, as #2, and it goes first because the chain starts there.
    EXPECT_EQ(Lines(snakeLines.begin(), snakeLines.begin() + 5),
              (Lines{"157 onSnakeHit(CoverSnakePiece#1, Snake#1, HitSource#1)",
                     "154 onSnakeActivated(Snake#1)", "goal snake_activated snake",
                     "158 onSnakeExplodes(CoverSnakePiece#2, Snake#1)",
                     "158 onSnakeExplodes(CoverSnakePiece#1, Snake#1)"}))
        << "no stripe to light; the pieces tick in chain order";
    // The run stops just short of the decay, so the pieces still lie in their cells. While they
    // explode they no longer block, and a jam check looks through them.
    EXPECT_TRUE(pieces[0]->isExploding());
    EXPECT_TRUE(pieces[0]->isTransparentForJam());
    EXPECT_FALSE(pieces[0]->isBlocker());
    EXPECT_EQ(pieces[0]->decayTimestamp, std::stoi(decay));
}

TEST(CoverSnakePieceTest, UnderConsumeArrowsAnActivatedPieceStopsAnArrowADecayingOneDoesNot) {
    PieceRig rig(3, 4);
    std::vector<CoverSnakePiece*> pieces = snakeOf(rig, 1, 2, false, {2, 2});
    rig.hit(1, 1, HitSource::ID_MATCH, 1);
    // The answer of the hit tells whether the arrow stops at this cell.
    EXPECT_TRUE(rig.hit(1, 1, HitSource::ID_LINE_ARROW, 2)) << "activated";
    const EngineConstants& k = rig.constants;
    const int32_t explode = k.SnakeActivateTime + k.SnakeExplodeTime;
    // The last tick in which the piece holds an arrow: it is destroyed by now but still stops one.
    // From the next tick on, though it has not decayed yet, arrows go through.
    rig.at(explode, [&] {
        EXPECT_TRUE(pieces[0]->isDestroyed());
        EXPECT_TRUE(rig.hit(1, 1, HitSource::ID_LINE_ARROW, 3)) << "destroyed in this tick";
    });
    rig.at(explode + 1, [&] { EXPECT_FALSE(rig.hit(1, 1, HitSource::ID_LINE_ARROW, 4)); });
    rig.runUntil(explode + 2);

    // The same snake under the other preset: even an activated piece lets the arrow go on.
    PieceRig other(3, 4, alternatePiecesPreset());
    snakeOf(other, 1, 2, false, {2, 2});
    other.hit(1, 1, HitSource::ID_MATCH, 1);
    EXPECT_FALSE(other.hit(1, 1, HitSource::ID_LINE_ARROW, 2)) << "no consumeArrows";
}

TEST(CoverSnakePieceTest, TwoChainsTouchingHeadToTailStaySeparate) {
    PieceRig rig(3, 6);
    std::vector<CoverSnakePiece*> first = snakeOf(rig, 0, 2);
    // The first snake takes columns 0 and 1, the second 2 to 4, so a head at 1 touches a tail at
    // 2. The walk along the row has to end at a head or a tail; ending at the first empty cell
    // would join all five pieces.
    std::vector<CoverSnakePiece*> second = snakeOf(rig, 2, 3);
    EXPECT_EQ(second[1]->getSnake(rig.field).pieces,
              (std::vector<CoverSnakePiece*>{second[0], second[1], second[2]}));
    EXPECT_EQ(first[1]->getSnake(rig.field).pieces,
              (std::vector<CoverSnakePiece*>{first[0], first[1]}));
    first[0]->destroyInstantly(rig.field);
    EXPECT_EQ(first[1]->getSnake(rig.field).pieces, std::vector<CoverSnakePiece*>{first[1]})
        << "a piece that leaves early leaves the chain";
}

// Runs the given keys through a binary archive and has the registry make a snake from them. The
// cover comes back without being put into a cell, so the caller disposes it. A refused piece
// throws from Make, past the reader's finalize, to the caller.
Cover* readSnake(PieceRig& rig, const std::function<void(kestrel::IStore&)>& keys) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    keys(store);
    store.finalize();
    // Writing leaves the position behind the last byte, so it goes back to the start before
    // reading.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    // The cell serves to name the place in an error, row 2 and column 3, so the rig needs at least
    // 3 rows and 4 columns.
    Cover* made = engine::CoverRegistry::Make(rig.field, "snake", reader, rig.cell(2, 3));
    reader.finalize();
    return made;
}

TEST(CoverSnakePieceTest, SnapshotKeysRoundTripAndAPieceWithoutADirectionIsRefusedByCell) {
    PieceRig rig(3, 4);
    CoverSnakePiece* piece = CoverSnakePiece::Make(rig.field, CoverSnakePiece::TYPE_BODY, true,
                                                   true, Direction::Vertical, 1);
    auto* back = dynamic_cast<CoverSnakePiece*>(
        readSnake(rig, [&](kestrel::IStore& store) { piece->save(store); }));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, CoverSnakePiece::TYPE_BODY);
    EXPECT_TRUE(back->mirror);
    EXPECT_TRUE(back->flip);
    // Compared by address: the saved name has to lead back to the shared Direction object, not to
    // an equal copy.
    EXPECT_EQ(back->direction, &Direction::Vertical);
    EXPECT_EQ(back->stripes, 1);
    EXPECT_FALSE(back->isActivated());
    piece->dispose();
    back->dispose();

    struct Case {
        const char* dir;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "snake piece without a direction at row 2, column 3"},
        {"diagonal",
         "snake piece direction 'diagonal' is neither horizontal nor vertical at row 2, "
         "column 3"},
    };
    for (const Case& c : cases) {
        try {
            // With a null dir the key is left out altogether, which gives a different message from
            // a name that is no direction. Both share one error code.
            readSnake(rig, [&](kestrel::IStore& store) {
                store.storeInt("type", CoverSnakePiece::TYPE_BODY);
                if (c.dir)
                    store.storeStringID("dir", c.dir);
            });
            FAIL() << c.message;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "invalid_snake_dir");
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace

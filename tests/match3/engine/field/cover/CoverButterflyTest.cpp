/*
 * Exercises coloured stones and butterflies on small rig boards, comparing exact event
 * transcripts, goal events and cover fields after each hit. One group of cases looks at what a
 * single hit does at once. Another queues hits on the rig's clock and runs it, because a woken
 * butterfly passes its wake to neighbours only as ticks go by. The prediction cases skip hits and
 * call the spread directly, checking it against a plain recursive model or a closed formula.
 */
#include "match3/engine/field/cover/CoverButterfly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverColoredStone.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/engine/trigger/missile/ButterflyRedirect.h"
#include "match3/engine/trigger/missile/MissileLockQueries.h"
#include "match3/engine/trigger/missile/MissileLockState.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// The level is zero-based, so a butterfly made with level 2 has three layers. A cover put into the
// same cell afterwards lies over the butterfly, which the shielding test relies on.
CoverButterfly* butterflyAt(PieceRig& rig, int32_t row, int32_t column, int32_t type = 0,
                            int32_t level = 0) {
    CoverButterfly* b = CoverButterfly::Make(rig.field, type, level);
    rig.cell(row, column).putCover(rig.field, b);
    return b;
}

// Reaches row 0 only. A negative colorIndex makes a hit without colour.
bool colorHit(PieceRig& rig, int32_t column, int32_t source, int32_t colorIndex, int32_t tag,
              int32_t flags = 0) {
    // The colour travels as a bit mask: index 4 becomes 1 << 4 = 16, and a negative index becomes
    // 0, which also avoids shifting by a negative amount.
    HitSource* h = HitSource::Make(source, colorIndex < 0 ? 0 : 1 << colorIndex, tag, flags,
                                   &rig.cell(0, column));
    const bool consumed = rig.field.doSingleCellHit(&rig.cell(0, column), h);
    h->dispose();
    return consumed;
}

// Writes the cover under its id and reads it back through the registry.
Cover* roundTrip(PieceRig& rig, const Cover& cover) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    // The id goes in ahead of the cover's own keys because the reading side needs it first, to
    // tell the registry which kind of cover to build from the rest.
    store.storeStringID("id", cover.getID());
    cover.save(store);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string id = reader.readString("id", std::string()).value_or("");
    // The caller gets a second, separate cover that sits in no cell and must be disposed along
    // with the original. An exception from saving or loading passes straight through to the
    // caller, which the refused-colour test uses.
    Cover* back = engine::CoverRegistry::Make(rig.field, id, reader);
    reader.finalize();
    return back;
}

TEST(CoverColoredStoneTest, ColourSourcesTakeALayerOnlyWithItsColourOtherHitsAlways) {
    struct Case {
        int32_t source;
        int32_t color;
        bool takes;
    };
    const Case cases[] = {
        {HitSource::ID_MATCH, 4, true},
        {HitSource::ID_MATCH, 1, false},
        {HitSource::ID_SWAP_MATCH, 1, false},
        {HitSource::ID_SUPERCHARGE_SPLASH, 1, false},
        {HitSource::ID_SUPERCHARGE_SPLASH, 4, true},
        {HitSource::ID_BOMB, 1, true},
        {HitSource::ID_LINE_ARROW, -1, true},
        {HitSource::ID_MISSILE, -1, true},
    };
    // A new rig for each case restarts the numbering and the transcript, so the stone is Cover#1
    // every time. It begins at level 1, so a hit that counts leaves it at level 0 and still
    // standing: a layer event appears but no destroyed event.
    for (const Case& c : cases) {
        PieceRig rig;
        EngineColor* red = rig.engine.colors().atIndex(4);
        CoverColoredStone* stone = CoverColoredStone::Make(rig.field, red, 1);
        rig.cell(0, 1).putCover(rig.field, stone);
        colorHit(rig, 1, c.source, c.color, 1);
        EXPECT_EQ(stone->level, c.takes ? 0 : 1) << c.source << " " << c.color;
        const Lines took{"goal cover_layer_destroyed coloredstone",
                         "59 onCoverLevelDestroyed(Cover#1)"};
        EXPECT_EQ(rig.transcript(), c.takes ? took : Lines()) << c.source;
    }
    PieceRig rig;
    CoverColoredStone* stone =
        CoverColoredStone::Make(rig.field, rig.engine.colors().atIndex(4), 0);
    EXPECT_TRUE(stone->willRespondToNearMatch(rig.field, rig.engine.colors().atIndex(4)));
    EXPECT_FALSE(stone->willRespondToNearMatch(rig.field, rig.engine.colors().atIndex(1)));
    // This stone was never put into a cell, so the test has to dispose it itself.
    stone->dispose();
}

TEST(CoverColoredStoneTest, ADestroyingHitTakesEveryLayerAndCountsForTheStoneGoal) {
    PieceRig rig;
    CoverColoredStone* stone =
        CoverColoredStone::Make(rig.field, rig.engine.colors().atIndex(2), 2);
    rig.cell(0, 0).putCover(rig.field, stone);
    // The hit carries no colour, yet the destroy flag strips the whole stone. Level 2 means three
    // layers, hence three layer goal events followed by one destroyed event, while the listener
    // hears only of the final destruction.
    colorHit(rig, 0, HitSource::ID_DEBUG, -1, 1, HitSource::FLAG_DESTROY);
    EXPECT_EQ(
        rig.transcript(),
        (Lines{"goal cover_layer_destroyed coloredstone", "goal cover_layer_destroyed coloredstone",
               "goal cover_layer_destroyed coloredstone", "goal cover_destroyed coloredstone",
               "58 onCoverDestroyed(Cover#1, " + std::to_string(rig.constants.BoundDestroyTime) +
                   ")"}));
    TaskType* goal = TaskTypeRegistry::Get("coloredstone");
    ASSERT_NE(goal, nullptr);
    // The stone goal counts whole stones. Of the four goal events raised above, the three layer
    // events are worth 0 and the destroyed event 1, so a thick stone adds no more than a thin one.
    EXPECT_EQ(goal->onCoverGoalEvent(rig.field, GoalEventType::CoverDestroyed, stone), 1);
    EXPECT_EQ(goal->onCoverGoalEvent(rig.field, GoalEventType::CoverLayerDestroyed, stone), 0);
    EXPECT_EQ(stone->getLayer(), 19);
    EXPECT_FALSE(stone->canSeeThrough(rig.field));
}

TEST(CoverColoredStoneTest, SnapshotKeysRoundTripAndAColourOutsideTheEngineIsRefused) {
    PieceRig rig;
    CoverColoredStone* stone =
        CoverColoredStone::Make(rig.field, rig.engine.colors().atIndex(5), 3);
    auto* back = dynamic_cast<CoverColoredStone*>(roundTrip(rig, *stone));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->color, stone->color);
    // Putting the none colour on the copy gives the next round trip an index outside the engine's
    // colours. The message quotes it as 7, and FAIL is reached only if nothing throws.
    back->color = rig.engine.colors().atIndex(EngineColor::NoneIndex);
    try {
        roundTrip(rig, *back);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), "invalid_stone_color");
        EXPECT_STREQ(e.what(), "coloured stone colour 7 is not an engine colour index");
    }
    stone->dispose();
    back->dispose();
}

TEST(CoverButterflyTest, ALineOfFiveWakesAtTPlusAToTPlusFourAAndTheOtherTypeStopsIt) {
    PieceRig rig(1, 7);
    const EngineConstants& k = rig.constants;
    const int32_t a = k.CoverButterflyActivateTime;
    std::vector<CoverButterfly*> line;
    for (int32_t c = 0; c < 5; ++c)
        line.push_back(butterflyAt(rig, 0, c));
    // Violet at column 5 separates the red line from another red at column 6. The red beyond must
    // keep sleeping, which shows that a chain neither passes through the other type nor jumps over
    // it.
    CoverButterfly* violet = butterflyAt(rig, 0, 5, 1);
    CoverButterfly* beyond = butterflyAt(rig, 0, 6, 0);
    const int32_t t = 100;
    rig.at(t, [&] {
        colorHit(rig, 0, HitSource::ID_MATCH, 0, 1);
        // A single hit fixes the wake ticks of the whole line at once, before any neighbour has
        // been touched: column 3 already holds t + 3a. The value -1 means that no wake is
        // scheduled.
        for (int32_t d = 0; d < 5; ++d)
            EXPECT_EQ(line[d]->scheduledWakeup(), t + d * a) << d;
        EXPECT_EQ(violet->scheduledWakeup(), -1);
        // Having a scheduled wake is not enough to be overtargeted. The butterfly waking in the
        // current tick is not, while the one whose wake lies four activate times ahead is.
        EXPECT_FALSE(line[0]->isOvertargeted(rig.field, 0)) << "waking now";
        EXPECT_TRUE(line[4]->isOvertargeted(rig.field, 0)) << "about to wake";
    });
    // Looking one tick after the last wake keeps the check independent of whether queued actions
    // run before or after the wakes of the same tick.
    rig.at(t + 4 * a + 1, [&] {
        EXPECT_TRUE(line[4]->isDestroyed());
        EXPECT_EQ(line[4]->decayTimestamp, t + 4 * a + k.CoverButterflyDestroyTime);
    });
    rig.runUntil(t + 4 * a + 2);
    Lines destroyed;
    for (const std::string& line : rig.listener.lines()) {
        if (line.find("onCoverDestroyed") != std::string::npos)
            destroyed.push_back(line);
    }
    Lines expected;
    // Column d appears as Cover#(d + 1) and its event carries the end of its decay, not the wake
    // tick. For d = 2 that is t + 2a plus the destroy time.
    for (int32_t d = 0; d < 5; ++d)
        expected.push_back("58 onCoverDestroyed(Cover#" + std::to_string(d + 1) + ", " +
                           std::to_string(t + d * a + k.CoverButterflyDestroyTime) + ")");
    EXPECT_EQ(destroyed, expected) << "one wave per activate time along the line";
    EXPECT_FALSE(violet->isDestroyed());
    EXPECT_FALSE(beyond->isDestroyed());
    EXPECT_EQ(rig.goals.texts(), Lines(5, "goal cover_destroyed redbutterfly"));
}

TEST(CoverButterflyTest, LayersGoWithoutGoalEventsAndTheWakeRaisesOneDestroyedEvent) {
    PieceRig rig;
    CoverButterfly* b = butterflyAt(rig, 0, 1, 1, 2);
    EXPECT_EQ(b->getLevels(rig.field), 3);
    // An ordinary match takes one of the three layers and raises a butterfly event but no goal
    // event, unlike the coloured stone, which reports each layer to the goals.
    colorHit(rig, 1, HitSource::ID_MATCH, 0, 1);
    EXPECT_EQ(rig.transcript(), Lines{"168 onButterflyLevelDestroyed(CoverButterfly#1)"});
    rig.clear();
    // Two layers remain here and the destroying hit removes both in silence, raising a single
    // destroyed event. The transcript was cleared first so that only this hit is compared.
    colorHit(rig, 1, HitSource::ID_DEBUG, -1, 2, HitSource::FLAG_DESTROY);
    EXPECT_EQ(rig.transcript(),
              (Lines{"goal cover_destroyed violetbutterfly",
                     "58 onCoverDestroyed(Cover#1, " +
                         std::to_string(rig.constants.CoverButterflyDestroyTime) + ")"}));
    EXPECT_EQ(b->level, 0);
    TaskType* goal = TaskTypeRegistry::Get("butterfly");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->onCoverGoalEvent(rig.field, GoalEventType::CoverDestroyed, b), 1);
}

TEST(CoverButterflyTest, ANeighbourUnderACoverThatSurvivesItsWakeHitKeepsSleeping) {
    PieceRig rig(1, 3);
    const int32_t a = rig.constants.CoverButterflyActivateTime;
    butterflyAt(rig, 0, 0);
    CoverButterfly* shielded = butterflyAt(rig, 0, 1);
    CoverButterfly* beyond = butterflyAt(rig, 0, 2);
    CoverBound* honey = CoverBound::Make(rig.field, CoverBound::TYPE_HONEY, 0, false);
    rig.cell(0, 1).putCover(rig.field, honey);
    // The protection lasts 10a, well past the end of the run at 3a. Without it the chain would
    // reach column 1 after a and column 2 after 2a, so both still asleep at 3a means the chain
    // really ended.
    honey->protectSpawn(rig.field, 10 * a);
    colorHit(rig, 0, HitSource::ID_MATCH, 0, 1);
    rig.runUntil(3 * a);
    EXPECT_FALSE(honey->isDestroyed()) << "spawn protection holds against destroying hits";
    EXPECT_FALSE(shielded->isDestroyed());
    EXPECT_FALSE(beyond->isDestroyed()) << "the chain stops at the shielded butterfly";

    PieceRig open(1, 2);
    butterflyAt(open, 0, 0);
    CoverButterfly* covered = butterflyAt(open, 0, 1);
    // The contrast case: this honey has level 2 but no spawn protection. The wake hit arriving
    // after one activate time clears all its layers and wakes the butterfly below in the same go.
    CoverBound* plain = CoverBound::Make(open.field, CoverBound::TYPE_HONEY, 2, false);
    open.cell(0, 1).putCover(open.field, plain);
    colorHit(open, 0, HitSource::ID_MATCH, 0, 1);
    open.runUntil(a + 1);
    EXPECT_TRUE(plain->isDestroyed()) << "the wake hit destroys the cover on it";
    EXPECT_TRUE(covered->isDestroyed());
}

// The prediction rule as a recursion that spreads again at every shorter path.
void spreadByRecursion(PieceRig& rig, std::vector<int32_t>& ticks, int32_t row, int32_t column,
                       int32_t type, int32_t tick, int32_t columns) {
    // An entry of -1 means not reached yet. Returning when the stored tick is as early or earlier
    // is what ends the recursion: stepping back to the previous cell would arrive 2a later than
    // its own tick. The vector never grows, so the reference stays valid through the nested calls.
    int32_t& mine = ticks[static_cast<size_t>(row * columns + column)];
    if (mine >= 0 && mine <= tick)
        return;
    mine = tick;
    const int32_t offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& o : offsets) {
        EngineCell* next = rig.field.getActiveCell(row + o[0], column + o[1]);
        // Only the top cover is looked at, so a butterfly beneath another cover does not carry the
        // chain. The starting cell is not tested, so callers must pass one that holds a butterfly
        // of the given type.
        auto* b = next ? dynamic_cast<CoverButterfly*>(next->covers.top) : nullptr;
        if (b && b->butterflyType == type)
            spreadByRecursion(rig, ticks, row + o[0], column + o[1], type,
                              tick + rig.constants.CoverButterflyActivateTime, columns);
    }
}

TEST(CoverButterflyTest, ThePredictionHoldsTheEarliestTickOfEveryChainThroughTheGroup) {
    // Red (r), violet (v) and empty cells; two wakes in one turn, the later one first.
    const char* rows[] = {"rrrvr.", "r.rrr.", "rvr.rr", "rrrrvr", ".r.rrr"};
    constexpr int32_t Rows = 5;
    constexpr int32_t Columns = 6;
    PieceRig rig(Rows, Columns);
    for (int32_t r = 0; r < Rows; ++r) {
        for (int32_t c = 0; c < Columns; ++c) {
            if (rows[r][c] != '.')
                butterflyAt(rig, r, c, rows[r][c] == 'v' ? 1 : 0);
        }
    }
    std::vector<int32_t> expected(Rows * Columns, -1);
    const int32_t a = rig.constants.CoverButterflyActivateTime;
    // The second spread must lower some ticks and leave others alone. Cell (1,4) is four steps
    // from (4,5), giving 7a, and five from (0,0), giving 6a, so it drops to 6a. Cell (2,4) already
    // has 3a + 3a = 6a and must not rise to the 7a of the other chain.
    spreadByRecursion(rig, expected, 4, 5, 0, 3 * a, Columns);
    spreadByRecursion(rig, expected, 0, 0, 0, a, Columns);
    dynamic_cast<CoverButterfly*>(rig.cell(4, 5).covers.top)
        ->spreadWakeupPrediction(rig.field, 3 * a);
    dynamic_cast<CoverButterfly*>(rig.cell(0, 0).covers.top)->spreadWakeupPrediction(rig.field, a);
    for (int32_t r = 0; r < Rows; ++r) {
        for (int32_t c = 0; c < Columns; ++c) {
            auto* b = dynamic_cast<CoverButterfly*>(rig.cell(r, c).covers.top);
            if (b) {
                EXPECT_EQ(b->scheduledWakeup(), expected[static_cast<size_t>(r * Columns + c)])
                    << r << "," << c;
            }
        }
    }
    EXPECT_EQ(dynamic_cast<CoverButterfly*>(rig.cell(0, 3).covers.top)->scheduledWakeup(), -1);
}

TEST(CoverButterflyTest, TheWakePredictionOfAGroupFillingTheLargestFrameIsQuick) {
    // Spreading again at every shorter path takes far too long here, and recursing through
    // the winding first path goes sixty-five thousand calls deep.
    constexpr int32_t Side = 256;
    PieceRig rig(Side, Side);
    for (int32_t r = 0; r < Side; ++r) {
        for (int32_t c = 0; c < Side; ++c)
            butterflyAt(rig, r, c);
    }
    dynamic_cast<CoverButterfly*>(rig.cell(0, 0).covers.top)->spreadWakeupPrediction(rig.field, 0);
    const int32_t a = rig.constants.CoverButterflyActivateTime;
    // With every cell filled, the shortest path from the corner has r + c steps, so (17, 200)
    // wakes at 217a and the far corner at 510a. Nine samples cover edges and interior, and no time
    // is measured: being quick shows in the test finishing.
    for (int32_t r : {0, 17, Side - 1}) {
        for (int32_t c : {0, 200, Side - 1}) {
            auto* b = dynamic_cast<CoverButterfly*>(rig.cell(r, c).covers.top);
            EXPECT_EQ(b->scheduledWakeup(), (r + c) * a) << r << "," << c;
        }
    }
}

TEST(CoverButterflyTest, AMissileMovesToTheWeakestConnectedButterflyOfItsKind) {
    PieceRig rig(1, 5);
    CoverButterfly* chosen = butterflyAt(rig, 0, 0, 0, 2);
    CoverButterfly* weak = butterflyAt(rig, 0, 1, 0, 0);
    butterflyAt(rig, 0, 2, 0, 1);
    CoverButterfly* tie = butterflyAt(rig, 0, 3, 0, 0);
    butterflyAt(rig, 0, 4, 1, 0);
    MissileLockState state;
    MissileLockQueries locks(rig.field, state);
    std::vector<CoverButterfly*> found;
    // Column 3 is reachable only through column 2, so it proves that the search covers the whole
    // group and not just neighbours. Violet at column 4 is also level 0 but must never be
    // returned. An even draw would miss one of two candidates twenty times running about once in a
    // million.
    for (int round = 0; round < 20; ++round)
        found.push_back(ButterflyRedirect::Find(rig.field, locks, rig.cell(0, 0), *chosen));
    for (CoverButterfly* b : found)
        EXPECT_TRUE(b == weak || b == tie);
    EXPECT_NE(std::find(found.begin(), found.end(), tie), found.end()) << "ties are drawn";
    // Column 3 is just as weak as this butterfly and still does not qualify: a target has to be
    // strictly lower in level.
    EXPECT_EQ(ButterflyRedirect::Find(rig.field, locks, rig.cell(0, 1), *weak), nullptr)
        << "nothing is weaker than level 0";
}

TEST(CoverButterflyTest, SnapshotKeysRoundTripThroughTheRegistry) {
    PieceRig rig;
    for (int32_t type : {0, 1}) {
        CoverButterfly* b = CoverButterfly::Make(rig.field, type, 2);
        auto* back = dynamic_cast<CoverButterfly*>(roundTrip(rig, *b));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->butterflyType, type);
        EXPECT_EQ(back->level, 2);
        // Type 0 is red and type 1 violet, and the description is the same text that goal events
        // carry, so a type lost in the snapshot would also be counted under the wrong name.
        EXPECT_EQ(back->getDescription(), type == 0 ? "redbutterfly" : "violetbutterfly");
        b->dispose();
        back->dispose();
    }
}

}  // namespace

/*
 * Checks how the plates on cell borders react to matches, hits, protection and saving. Some tests
 * play a whole AsciiBoard turn, while others strike a border or a cell directly on a PieceRig and
 * look at the plate at once. Hits carry a tag naming their blast, which decides whether a triple
 * blocker loses another level. Protection ends through an event on the board's clock, so those
 * tests schedule their steps and run the clock past the end. Where a test installs its own
 * listener or goal sink, it must put the old one back before its local recorders go away.
 */
#include "match3/engine/field/plate/Plate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/plate/PlateRegistry.h"
#include "match3/engine/field/plate/PlateSolid.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Side.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/ReadObject.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

EngineBorder* borderOf(Field& field, int32_t row, int32_t column, const Side& side) {
    return field.borderSet.getOrCreateBorder(row, column, side);
}

template <class Kind>
Kind* plateOn(Field& field, EngineBorder* border, Kind* plate) {
    // From here the border holds the plate, so tests do not dispose of plates placed this way.
    // Returning the concrete type lets them read fields such as a triple blocker's level without a
    // cast.
    border->putPlate(field, plate);
    return plate;
}

// Plays the board's turn to its end.
void play(AsciiBoard& board) {
    Match3Engine& engine = board.engine;
    // At most 40 steps of 500, or 20000 units of board time, so a turn that never completes still
    // ends the loop and fails in the checks that follow.
    for (int step = 0; step < 40; ++step) {
        if (engine.simulate(engine.timestamp() + 500) == Match3Engine::SimulationCompleted)
            break;
    }
}

// A chip falls into the bottom row and completes a run of three over the plates.
constexpr const char* kRun = R"(
    a . . b
    . a a b
)";

// The falling "a" lands at (1, 0) and makes a run over columns 0 to 2 of row 1. Plates between the
// cells do not stop the run from matching.
TEST(PlateTest, AMatchOverABlockerBreaksItOnceAndLeavesTheOthersInAndBesideTheRun) {
    AsciiBoard board(kRun);
    GoalRecorder goals(board.listener);
    Field& f = board.field;
    // The sink is a plain pointer to a local recorder that is destroyed before the board, hence
    // the reset at the end of the test.
    f.goalWatcher().sink = &goals;
    // The first two borders lie between neighbouring cells of the run. The third lies between (0,
    // 1) and (1, 1), so it touches the run without being crossed by it.
    EngineBorder* between = borderOf(f, 1, 0, Side::Right);
    EngineBorder* solidBorder = borderOf(f, 1, 1, Side::Right);
    EngineBorder* beside = borderOf(f, 0, 1, Side::Bottom);
    plateOn(f, between, PlateBlocker::Make());
    PlateSolid* solid = plateOn(f, solidBorder, PlateSolid::Make());
    PlateBlocker* outside = plateOn(f, beside, PlateBlocker::Make());
    play(board);
    EXPECT_EQ(between->plate(), nullptr);
    EXPECT_EQ(solidBorder->plate(), solid);
    EXPECT_EQ(beside->plate(), outside) << "the match hit of a cell does not break a blocker";
    Lines plateLines;
    // Listener and goal lines are merged to check their order against each other: the goal is
    // counted after the plate is destroyed but before it is removed.
    for (const std::string& line : mergedTranscript(board.listener, goals)) {
        // Calling rfind with position 0 tests whether the line starts with "goal"; the rest of the
        // transcript concerns chips and is dropped.
        if (line.find("Plate") != std::string::npos || line.rfind("goal", 0) == 0)
            plateLines.push_back(line);
    }
    EXPECT_EQ(plateLines, (Lines{"111 onPlateDestroyed(Plate#1)", "goal plate_destroy blocker",
                                 "112 onPlateRemoved(Plate#1)"}));
    // The run is gone, and the upper "b" has left (0, 3) for the emptied cell (1, 2) beside the
    // lower one.
    EXPECT_EQ(board.dumpChips(), "....\n..bb\n");
    f.goalWatcher().sink = nullptr;
}

TEST(PlateTest, ABrokenBlockerLetsTheChipAboveFallInTheSameCascade) {
    AsciiBoard board(R"(
        a
        .
    )");
    Field& f = board.field;
    EngineBorder* border = borderOf(f, 0, 0, Side::Bottom);
    plateOn(f, border, PlateBlocker::Make());
    // By 300 an unhindered chip would have begun to fall, so finding it still in the top row shows
    // that the plate holds it.
    board.engine.queueEvent(
        300, TestEvent::Make(nullptr, "hit", Event::LAYER_NORMAL, true, [&](Match3Engine&) {
            EXPECT_EQ(board.dumpChips(), "a\n.\n") << "held above the plate";
            HitSource* hit = HitSource::Make(HitSource::ID_LINE_ARROW, 0, 1, 0, nullptr);
            f.doBorderHit(border, hit);
            // The hit is applied within doBorderHit, so the source can be given back straight
            // afterwards.
            hit->dispose();
        }));
    play(board);
    EXPECT_EQ(border->plate(), nullptr);
    EXPECT_EQ(board.dumpChips(), ".\na\n");
}

TEST(PlateTest, ABlockerBreaksBesideAHitCellOnlyForSuperColourAndMulticolourHits) {
    struct Case {
        int32_t source;
        bool breaks;
    };
    const Case cases[] = {{HitSource::ID_MATCH, false},
                          {HitSource::ID_BOMB, false},
                          {HitSource::ID_LINE_ARROW, false},
                          {HitSource::ID_SUPERCHARGE_TINT_HIT, true},
                          {HitSource::ID_MULTICOLOR_SELF_EXPLODE, true},
                          {HitSource::ID_SUPERCHARGE_OMNI_HIT, true}};
    for (const Case& c : cases) {
        // Each case gets a new board, so neither a broken plate nor its goal line carries over to
        // the next source.
        PieceRig rig(1, 2);
        EngineBorder* border = borderOf(rig.field, 0, 0, Side::Right);
        plateOn(rig.field, border, PlateBlocker::Make());
        // The hit lands on the cell, not on the border, so the plate hears of it only as a
        // neighbour.
        rig.hit(0, 1, c.source, 1);
        EXPECT_EQ(border->plate() == nullptr, c.breaks) << c.source;
        // A break must report exactly one goal, and a plate that holds must report none.
        EXPECT_EQ(rig.goals.entries.size(), c.breaks ? 1u : 0u);
    }
}

// Reports the level a triple blocker shows while the listener hears of its loss.
class PlateLevelProbe : public RecordingListener {
public:
    void onPlateLevelDestroyed(Plate* plate) override {
        // The cast is valid because the test using this probe puts only a triple blocker on its
        // board. The level is noted first, before the base class records the call.
        levels.push_back(static_cast<TripleBlocker*>(plate)->level);
        RecordingListener::onPlateLevelDestroyed(plate);
    }
    std::vector<int32_t> levels;
};

// Level 2 stands for three blasts: 2 to 1, 1 to 0, and a last one that breaks the plate at level
// 0.
TEST(PlateTest, ATripleBlockerTakesALevelPerBlastAndBreaksAfterItsLast) {
    PieceRig rig(1, 2);
    PlateLevelProbe probe;
    GoalRecorder goals(probe);
    rig.engine.setListener(&probe);
    rig.field.goalWatcher().sink = &goals;
    EngineBorder* border = borderOf(rig.field, 0, 0, Side::Right);
    TripleBlocker* triple = plateOn(rig.field, border, TripleBlocker::Make(2));
    // This is where it differs from a plain blocker: it answers to hits on the neighbouring cells
    // but not to a match running over it.
    EXPECT_TRUE(triple->willRespondToCellHit(rig.field));
    EXPECT_FALSE(triple->willRespondToMatchOver(rig.field));
    rig.hitBorder(border, HitSource::ID_LINE_ARROW, 1);
    // Tag 2 takes the level from 1 to 0. The next hit reaches the plate through the other cell
    // with the same tag and is not counted again.
    rig.hit(0, 0, HitSource::ID_MATCH, 2);
    rig.hit(0, 1, HitSource::ID_MATCH, 2) /* the same blast from the other side */;
    EXPECT_EQ(triple->level, 0);
    rig.hit(0, 1, HitSource::ID_BOMB, 3);
    // The values are those before each loss, so the listener is told before the level drops. The
    // final blast adds no entry, because it reports a destroyed plate instead of a lost level.
    EXPECT_EQ(probe.levels, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(border->plate(), nullptr);
    EXPECT_EQ(mergedTranscript(probe, goals),
              (Lines{"113 onPlateLevelDestroyed(Plate#1)", "113 onPlateLevelDestroyed(Plate#1)",
                     "111 onPlateDestroyed(Plate#1)", "goal plate_destroy triple_blocker",
                     "112 onPlateRemoved(Plate#1)"}));
    // The probe and its goal recorder are destroyed before the rig, so the rig's own ones go back
    // in first.
    rig.engine.setListener(&rig.listener);
    rig.field.goalWatcher().sink = &rig.goals;
}

TEST(PlateTest, ATripleBlockerForgetsItsBlastsAtTheTurnStart) {
    PieceRig rig(1, 2);
    EngineBorder* border = borderOf(rig.field, 0, 0, Side::Right);
    TripleBlocker* triple = plateOn(rig.field, border, TripleBlocker::Make(1));
    rig.hitBorder(border, HitSource::ID_LINE_ARROW, 5);
    // A repeat of tag 5, so it is ignored: the level stays at 0 and the plate stands, although
    // another counted hit would break it.
    rig.hitBorder(border, HitSource::ID_LINE_ARROW, 5);
    EXPECT_EQ(triple->level, 0);
    EXPECT_EQ(border->plate(), triple);
    EXPECT_TRUE(triple->hasTag(5));
    // Starting the turn through the border clears the remembered tags, which lets the very same
    // tag count again and break the plate.
    border->initializeTurn(rig.field);
    EXPECT_FALSE(triple->hasTag(5));
    rig.hitBorder(border, HitSource::ID_LINE_ARROW, 5);
    EXPECT_EQ(border->plate(), nullptr);
    EXPECT_EQ(rig.goals.texts(), Lines{"goal plate_destroy triple_blocker"});
}

TEST(PlateTest, HitsWithoutATagAlwaysCountOnATripleBlocker) {
    PieceRig rig(1, 2);
    EngineBorder* border = borderOf(rig.field, 0, 0, Side::Right);
    plateOn(rig.field, border, TripleBlocker::Make(1));
    // Tag 0 means no tag and is never remembered, so two equal hits count as two: 1 to 0, then
    // broken.
    rig.hitBorder(border, HitSource::ID_LINE_ARROW, 0);
    rig.hitBorder(border, HitSource::ID_LINE_ARROW, 0);
    EXPECT_EQ(border->plate(), nullptr);
}

TEST(PlateTest, AProtectedTripleBlockerIgnoresHitsUntilItsProtectionEnds) {
    PieceRig rig(1, 2);
    EngineBorder* border = borderOf(rig.field, 0, 0, Side::Right);
    TripleBlocker* triple = plateOn(rig.field, border, TripleBlocker::Make(1));
    // Protection given at 10 for 100 units ends at 110. The steps at 50 and 111 fall on either
    // side of that.
    rig.at(10, [&] { triple->protect(rig.field, 100); });
    rig.at(50, [&] {
        EXPECT_TRUE(triple->isProtectedAt(50));
        rig.hitBorder(border, HitSource::ID_LINE_ARROW, 1);
        // The hit is discarded, not stored up: the level is still 1 here and drops by just one
        // after the protection ends.
        EXPECT_EQ(triple->level, 1);
    });
    rig.at(111, [&] {
        // The end event sets the timestamp back to 0, which stands for no protection.
        EXPECT_EQ(triple->protectionEndTimestamp, 0);
        rig.hitBorder(border, HitSource::ID_LINE_ARROW, 2);
        EXPECT_EQ(triple->level, 0);
    });
    rig.runUntil(112);
}

TEST(PlateTest, AProtectionEndQueuedForABrokenPlateNeverReachesItsReusedSlot) {
    PieceRig rig(2, 2);
    EngineBorder* first = borderOf(rig.field, 0, 0, Side::Right);
    EngineBorder* second = borderOf(rig.field, 1, 0, Side::Right);
    PlateBlocker* broken = plateOn(rig.field, first, PlateBlocker::Make());
    PlateBlocker* reused = nullptr;
    rig.at(10, [&] {
        // This queues an end at 110 that still refers to this plate when the next line breaks it.
        broken->protect(rig.field, 100);
        rig.hitBorder(first, HitSource::ID_LINE_ARROW, 1) /* blockers ignore protection */;
        EXPECT_EQ(first->plate(), nullptr);
        reused = plateOn(rig.field, second, PlateBlocker::Make());
        // Reuse of the slot is what the test depends on: the queued end and the new plate now
        // share an address. An ASSERT inside a lambda leaves only the lambda, so the later steps
        // still run.
        ASSERT_EQ(static_cast<Plate*>(reused), static_cast<Plate*>(broken)) << "the slot is reused";
        // The new protection ends at 10 + 400 = 410, well apart from the old end at 110, so a
        // stale event would show as a timestamp cleared too early.
        reused->protect(rig.field, 400);
    });
    rig.at(111, [&] {
        EXPECT_EQ(reused->protectionEndTimestamp, 410) << "the old end left it alone";
        EXPECT_EQ(reused->border, second);
    });
    rig.at(411, [&] { EXPECT_EQ(reused->protectionEndTimestamp, 0); });
    rig.runUntil(412);
}

TEST(PlateTest, AProtectionEndQueuedForABrokenPlateThatStaysInItsPoolDoesNothing) {
    PieceRig rig(1, 2);
    EngineBorder* border = borderOf(rig.field, 0, 0, Side::Right);
    PlateBlocker* broken = plateOn(rig.field, border, PlateBlocker::Make());
    rig.at(10, [&] {
        broken->protect(rig.field, 100);
        rig.hitBorder(border, HitSource::ID_LINE_ARROW, 1);
    });
    // Running to 200 passes the queued end at 110 while its plate is no longer on any border. No
    // second goal may come of it.
    rig.runUntil(200);
    EXPECT_EQ(border->plate(), nullptr);
    EXPECT_EQ(rig.goals.texts(), Lines{"goal plate_destroy blocker"});
}

TEST(PlateTest, ASolidPlateSurvivesEveryHitAndMatchAndStillStandsBetween) {
    PieceRig rig(1, 2);
    EngineBorder* border = borderOf(rig.field, 0, 0, Side::Right);
    PlateSolid* solid = plateOn(rig.field, border, PlateSolid::Make());
    // At level 0 a single counted hit would break this plate, so any reaction to the match would
    // show. It sits to the right of the last column, away from the cell hit in the loop.
    TripleBlocker* triple =
        plateOn(rig.field, borderOf(rig.field, 0, 1, Side::Right), TripleBlocker::Make(0));
    for (int32_t source : {HitSource::ID_LINE_ARROW, HitSource::ID_SUPERCHARGE_OMNI_HIT}) {
        rig.hitBorder(border, source, 1);
        rig.hit(0, 0, source, 2);
    }
    MatchGroup* group = MatchGroup::Make(nullptr);
    // The match is applied to the plates directly, so an empty group will do and no run has to be
    // set up.
    solid->applyMatchOver(rig.field, *group);
    triple->applyMatchOver(rig.field, *group);
    group->dispose();
    EXPECT_EQ(border->plate(), solid);
    EXPECT_EQ(triple->level, 0) << "a match over a triple blocker does nothing";
    EXPECT_TRUE(rig.field.hasPlateBetween(0, 0, 0, 1));
    EXPECT_TRUE(rig.goals.entries.empty());
}

// Writes the border's "plate" object as the snapshot does and reads it back.
Plate* roundTrip(PieceRig& rig, const Plate& plate, std::string* json = nullptr) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    engine::PlateRegistry::Save(store, plate);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    // The caller gets a plate that is on no border and must dispose of it.
    Plate* back = engine::PlateRegistry::Read(rig.engine, reader);
    reader.finalize();
    // The same plate is saved a second time as text, so that tests can check key names and order,
    // which the binary form does not show.
    if (json) {
        kestrel::ByteArray bytes;
        kestrel::StorePrettyJSON pretty;
        pretty.begin(bytes);
        engine::PlateRegistry::Save(pretty, plate);
        pretty.finalize();
        *json = bytes.toString();
    }
    return back;
}

TEST(PlateTest, SnapshotRecordsRoundTripAndAnUnknownIdIsRefused) {
    PieceRig rig;
    struct Case {
        Plate* plate;
        const char* keys;
    };
    // The expected text ends in a line break and not a comma, so it also proves that nothing
    // follows: a blocker stores its id alone, a triple blocker its level as well.
    const Case cases[] = {{PlateBlocker::Make(), "\"id\":\"blocker\"\n"},
                          {TripleBlocker::Make(1), "\"id\":\"triple_blocker\",\n\t\"level\":1\n"},
                          {TripleBlocker::Make(2), "\"id\":\"triple_blocker\",\n\t\"level\":2\n"},
                          {PlateSolid::Make(), "\"id\":\"solid\"\n"}};
    for (const Case& c : cases) {
        std::string json;
        Plate* back = roundTrip(rig, *c.plate, &json);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getID(), c.plate->getID());
        EXPECT_EQ(back->getDescription(), c.plate->getDescription());
        if (auto* triple = dynamic_cast<TripleBlocker*>(c.plate)) {
            EXPECT_EQ(static_cast<TripleBlocker*>(back)->level, triple->level);
        }
        EXPECT_NE(json.find(c.keys), std::string::npos) << json;
        back->dispose();
        c.plate->dispose();
    }

    kestrel::ReadObject archive;
    archive.setSource(kestrel::JsonParser::parse(R"({"id":"wood"})"));
    // Make answers an unknown id with null, whereas Read turns the same case into an error naming
    // the id.
    EXPECT_EQ(engine::PlateRegistry::Make("wood", archive), nullptr);
    try {
        engine::PlateRegistry::Read(rig.engine, archive);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), "invalid_plate");
        EXPECT_STREQ(e.what(), "can't read plate wood");
    }
    // A record without "level" has to load, not be refused.
    archive.setSource(kestrel::JsonParser::parse(R"({"id":"triple_blocker"})"));
    Plate* plain = engine::PlateRegistry::Read(rig.engine, archive);
    EXPECT_EQ(static_cast<TripleBlocker*>(plain)->level, 0) << "level defaults to 0";
    plain->dispose();
}

// Overrides nothing but dispose, so asking for its id or description reaches the throwing versions
// of the base class. It is made with plain new, hence the plain delete.
class NamelessPlate : public Plate {
public:
    void dispose() override { delete this; }
};

TEST(PlateTest, BaseErrorsNameTheClassAndBindingTwiceIsRefused) {
    PieceRig rig(1, 3);
    NamelessPlate* nameless = new NamelessPlate;
    try {
        (void)nameless->getID();
        FAIL();
    } catch (const EngineError& e) {
        // The message contains the readable name of the actual class, including its unnamed
        // namespace, so renaming or moving NamelessPlate means changing both expected texts.
        EXPECT_EQ(e.code(), "plate_doesnt_have_id");
        EXPECT_STREQ(e.what(),
                     "Plate doesn't have designated ID: (anonymous namespace)::NamelessPlate");
    }
    try {
        (void)nameless->getDescription();
        FAIL();
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "no description for plate (anonymous namespace)::NamelessPlate");
    }
    nameless->dispose();

    PlateSolid* solid = PlateSolid::Make();
    EngineBorder* a = borderOf(rig.field, 0, 0, Side::Right);
    EngineBorder* b = borderOf(rig.field, 0, 1, Side::Right);
    a->putPlate(rig.field, solid);
    try {
        // The second binding must throw before it changes anything: the first border keeps the
        // plate and the second stays empty.
        b->putPlate(rig.field, solid);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "must not be in border");
    }
    EXPECT_EQ(a->plate(), solid);
    EXPECT_EQ(b->plate(), nullptr);
}

}  // namespace

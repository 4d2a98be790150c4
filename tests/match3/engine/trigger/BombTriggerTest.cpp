/*
 * Runs bomb explosions on small text-drawn boards and compares the recorded listener transcript
 * with the expected order of border hits, cell reports and decay. A test builds or borrows a
 * pattern of timed waves, gets a trigger into the field (directly, from an action queued at a
 * tick, or through the spawner), lets the engine run out and reads the lines back. Object numbers
 * such as EngineCell#3 follow the order of first mention, so an extra or swapped report also
 * shifts the numbers after it. Live wave state has to be inspected before the run finishes,
 * because the trigger leaves the field when it decays.
 */
#include "match3/engine/trigger/BombTrigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/hit/HitFakes.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/trigger/BombTriggerSpawner.h"
#include "match3/engine/trigger/EventExplosion.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

// tests/tools/explosion_golden.py: the border hits of the game's Bomb explosion at the
// middle ticks of its waves, centred on (3, 3) of a 7x7 board.
const char* const kBombBorderHits[] = {
    "0 2,2B x4",   "0 2,2R x4",   "0 2,3B x4",   "0 2,3R x4",   "0 2,4B x4",   "0 3,2B x4",
    "0 3,2R x4",   "0 3,3B x4",   "0 3,3R x4",   "0 3,4B x4",   "0 4,2R x4",   "0 4,3R x4",
    "600 1,3B x1", "600 2,2B x2", "600 2,2R x2", "600 2,3B x1", "600 2,3R x2", "600 2,4B x2",
    "600 3,1R x1", "600 3,2B x2", "600 3,2R x1", "600 3,3B x1", "600 3,3R x1", "600 3,4B x2",
    "600 3,4R x1", "600 4,2R x2", "600 4,3B x1", "600 4,3R x2",
};

// A plate that writes every hit aimed at its border into the transcript, as
// "# plate <name> tag <tag>".
class MarkingPlate : public Plate {
public:
    MarkingPlate(RecordingListener& listener, std::string name)
        : listener(listener), name(std::move(name)) {}
    // The plates are created with a bare new and handed to a border, so disposal has to free the
    // object itself.
    void dispose() override { delete this; }
    // Writes a line and changes nothing in the plate, so one border can be marked repeatedly; the
    // "x4" entries of the golden table depend on that.
    void applyHit(Field&, HitSource& hit) override {
        listener.mark("plate " + name + " tag " + std::to_string(hit.tag));
    }
    // Held by reference: the listener has to outlive the plates that write to it.
    RecordingListener& listener;
    std::string name;
};

// Plates named "<row>,<column>R" and "<row>,<column>B" on every border between two cells.
void plateAllBorders(AsciiBoard& board) {
    for (int32_t r = 0; r < board.rows; ++r) {
        for (int32_t c = 0; c < board.columns; ++c) {
            const std::string at = std::to_string(r) + "," + std::to_string(c);
            // The last column gets no right plate and the last row no bottom plate, as no second
            // cell lies beyond. A board of one row and five columns therefore gets 0,0R to 0,3R
            // and no B plate at all.
            if (c + 1 < board.columns)
                board.field.borderSet.makeBorder(r, c, Side::Right)
                    ->putPlate(board.field, new MarkingPlate(board.listener, at + "R"));
            if (r + 1 < board.rows)
                board.field.borderSet.makeBorder(r, c, Side::Bottom)
                    ->putPlate(board.field, new MarkingPlate(board.listener, at + "B"));
        }
    }
}

// Turns (row, column) offsets from the explosion's centre into a wave's pattern. The order given
// is kept, and the tests rely on it for the order of the cell reports.
std::shared_ptr<const CellsPattern> cells(std::vector<std::pair<int32_t, int32_t>> offsets) {
    std::vector<const CellOffset*> interned;
    for (const auto& o : offsets)
        interned.push_back(CellOffset::Get(o.first, o.second));
    return std::make_shared<const CellsPattern>(std::move(interned));
}

// Runs the action at the tick, on the normal layer (before the effect ticks of that tick).
void at(AsciiBoard& board, int32_t tick, std::function<void()> action) {
    board.engine.queueEvent(
        tick, TestEvent::Make(nullptr, "at", Event::LAYER_NORMAL, true,
                              [action = std::move(action)](Match3Engine&) { action(); }));
}

void runAll(AsciiBoard& board) {
    // Advances in steps of 100000 ticks until the engine reports completion. The limit of 40 steps
    // stops a simulation that never completes from hanging the test; the loop then ends without an
    // error, and the checks that follow have to notice it.
    for (int i = 0; i < 40 && board.engine.simulate(board.engine.timestamp() + 100000) !=
                                  Match3Engine::SimulationCompleted;
         ++i) {
    }
}

// The explosion's reports (and the plate marks) with the ticks they fell on.
std::vector<std::string> explosionLines(const RecordingListener& listener, bool plates = true) {
    // A tick line is held back until a wanted line follows it, so ticks at which nothing relevant
    // happened leave no trace, and several reports at one tick share a single heading.
    std::vector<std::string> out;
    std::string tick;
    for (const std::string& line : listener.lines()) {
        if (line.rfind("4 onTimestamp", 0) == 0) {
            tick = line;
            continue;
        }
        // "Explo" is cut short on purpose of matching both the "Explosion" reports and the
        // spawner's "onPreExplode" and "onExplode" lines.
        const bool wanted =
            line.find("Explo") != std::string::npos || (plates && line.rfind("# ", 0) == 0);
        if (!wanted)
            continue;
        if (!tick.empty()) {
            out.push_back(tick);
            tick.clear();
        }
        out.push_back(line);
    }
    return out;
}

// Two independent views of one run are checked: the plate marks counted per tick and border, then
// the cell reports in their exact order. The plates cover the whole board, so a hit on a border
// outside the table would show up as an extra key.
TEST(BombTriggerTest, TheGameBombHitsItsBordersAtMidWaveAndItsCellsWaveByWave) {
    AsciiBoard board(".......\n.......\n.......\n.......\n.......\n.......\n.......");
    plateAllBorders(board);
    const ExplosionPattern& bomb = *board.field.constants().Bomb;
    ASSERT_EQ(bomb.waves().size(), 2u);
    const int32_t second = bomb.waves()[1].time;
    // Wave times are intervals counted from the wave before, so the latest hit is their sum and
    // not the largest of them.
    EXPECT_EQ(BombTrigger::ComputeMaxHitTime(board.field, bomb), bomb.waves()[0].time + second);
    constexpr int32_t start = 100;
    at(board, start,
       [&] { board.field.addTrigger(BombTrigger::Make(board.cell(3, 3), 4, &bomb, 9, 0, 1)); });
    runAll(board);
    EXPECT_TRUE(board.field.runningTriggers().empty());

    // Border hits per middle tick against the golden table, each with the explosion's tag.
    std::map<std::string, int> hits;
    std::string tick;
    for (const std::string& line : board.listener.lines()) {
        // The prefix "4 onTimestamp(" is 14 characters long and stoi stops at the closing bracket.
        // "4 onTimestamp(700)" becomes "600" once the start tick of 100 is taken off, which
        // matches the table's relative ticks.
        if (line.rfind("4 onTimestamp(", 0) == 0)
            tick = std::to_string(std::stoi(line.substr(14)) - start);
        if (line.rfind("# plate ", 0) == 0) {
            EXPECT_NE(line.find(" tag 9"), std::string::npos) << line;
            // The name begins after the 8 characters of "# plate " and runs to the next space, so
            // "# plate 2,2B tag 9" at relative tick 600 counts under the key "600 2,2B".
            ++hits[tick + " " + line.substr(8, line.find(' ', 8) - 8)];
        }
    }
    std::vector<std::string> got;
    for (const auto& [key, n] : hits)
        got.push_back(key + " x" + std::to_string(n));
    // Sort as the script does: by tick as a number, then by name.
    std::vector<std::string> expected(std::begin(kBombBorderHits), std::end(kBombBorderHits));
    // The map orders its keys as text, where "1000" would come before "600"; stoi reads just the
    // leading tick of a key. The golden table has to be stored in this same order, since it is not
    // sorted here.
    std::sort(got.begin(), got.end(), [](const std::string& a, const std::string& b) {
        const int ta = std::stoi(a), tb = std::stoi(b);
        return ta != tb ? ta < tb : a < b;
    });
    EXPECT_EQ(got, expected);

    // The cell reports: the square's nine cells at the start; of the diamond at the second
    // wave only the four tips, since its other four cells took the first wave.
    const std::vector<std::string> reports = explosionLines(board.listener, false);
    std::vector<std::string> want = {"4 onTimestamp(100)"};
    for (int i = 0; i < 9; ++i)
        want.push_back("115 onExplosionHitsCell(EngineCell#" + std::to_string(i + 1) +
                       ", ExplosionPattern#1)");
    want.push_back("18 onExplosionPropagateBegin(BombTrigger#1, CellsPattern#1)");
    want.push_back("19 onExplosionPropagateEnd()");
    want.push_back("4 onTimestamp(" + std::to_string(start + second) + ")");
    // Numbers 10 to 13 prove that the tips are new cells: a cell already reported by the first
    // wave would appear again under its old number from 1 to 9.
    for (int i = 0; i < 4; ++i)
        want.push_back("115 onExplosionHitsCell(EngineCell#" + std::to_string(i + 10) +
                       ", ExplosionPattern#1)");
    want.push_back("18 onExplosionPropagateBegin(BombTrigger#1, CellsPattern#2)");
    want.push_back("19 onExplosionPropagateEnd()");
    want.push_back("20 onExplosionDecays(BombTrigger#1)");
    EXPECT_EQ(reports, want);
}

TEST(BombTriggerTest, AFirstWaveAtTimeZeroGoesOffAtOnceAfterItsMiddleTick) {
    // A pause between two waves: its middle tick still hits the borders between the
    // previous wave's cells, and nothing is watched while it lasts.
    AsciiBoard board(".....");
    plateAllBorders(board);
    ExplosionPattern pattern("P");
    // Each time counts from the previous wave, and the middle tick lies half-way. Started at 100,
    // the waves go off at 100, 500 and 1100, with middles at 100, 300 (100 + 400 / 2) and 800 (500
    // + 600 / 2).
    pattern.addWave(0, cells({{0, 0}, {0, 1}}))
        .addWave(400, nullptr)
        .addWave(600, cells({{0, -1}, {0, 0}}));
    // Declared outside the actions because they capture it by reference and run later. The looks
    // at 101 and 501 both come before the decay at 1100.
    BombTrigger* bomb = nullptr;
    at(board, 100, [&] {
        bomb = BombTrigger::Make(board.cell(0, 2), 1, &pattern, 6, 0, HitSource::ID_BOMB);
        board.field.addTrigger(bomb);
    });
    // Looks one tick after the wave, because an action queued for tick 100 itself would run on the
    // normal layer, ahead of that tick's effects.
    at(board, 101, [&] {
        EXPECT_EQ(bomb->wave->cells(),
                  (std::vector<EngineCell*>{board.cell(0, 2), board.cell(0, 3)}));
    });
    // The first wave's cells stay watched until the pause wave goes off at 500; from then until
    // 1100 the current wave has no cells.
    at(board, 501, [&] { EXPECT_TRUE(bomb->wave->cells().empty()) << "a pause watches nothing"; });
    runAll(board);
    // With a first time of zero the middle tick and the wave itself both fall on 100, so the marks
    // and the cell reports share one heading, marks first.
    const std::vector<std::string> expected = {
        "4 onTimestamp(100)",
        "# plate 0,2R tag 6",
        "# plate 0,2R tag 6",
        "# plate 0,2R tag 6",
        "# plate 0,2R tag 6",
        "115 onExplosionHitsCell(EngineCell#1, ExplosionPattern#1)",
        "115 onExplosionHitsCell(EngineCell#2, ExplosionPattern#1)",
        "18 onExplosionPropagateBegin(BombTrigger#1, CellsPattern#1)",
        "19 onExplosionPropagateEnd()",
        "4 onTimestamp(300)",
        "# plate 0,2R tag 6",
        "4 onTimestamp(800)",
        "# plate 0,1R tag 6",
        "4 onTimestamp(1100)",
        // (0, 2) took the first wave: only (0, 1) is reported.
        "115 onExplosionHitsCell(EngineCell#3, ExplosionPattern#1)",
        "18 onExplosionPropagateBegin(BombTrigger#1, CellsPattern#2)",
        "19 onExplosionPropagateEnd()",
        "20 onExplosionDecays(BombTrigger#1)",
    };
    EXPECT_EQ(explosionLines(board.listener), expected);
}

TEST(BombTriggerTest, PositionsWithoutAnActiveCellAreReportedOnceWithNoCell) {
    // (0, 0) is a hole, (0, 6) lies outside the frame; (0, 1) is in both waves.
    AsciiBoard board("-..");
    ExplosionPattern pattern("Q");
    // Centred on (0, 1), the first wave covers (0, 1), (0, 0) and (0, 6). The second repeats all
    // three and adds (0, 2), so it may report just that one: positions without a cell count as
    // taken too.
    pattern.addWave(0, cells({{0, 0}, {0, -1}, {0, 5}}))
        .addWave(100, cells({{0, 5}, {0, -1}, {0, 0}, {0, 1}}));
    BombTrigger* bomb = BombTrigger::Make(board.cell(0, 1), 0, &pattern, 3, 0, 1);
    board.field.addTrigger(bomb);
    // One step is enough for the first wave, and the second is not due until tick 100, so the
    // trigger is still running and its wave can be read.
    board.engine.simulate(1);
    EXPECT_EQ(bomb->wave->cells(), std::vector<EngineCell*>{board.cell(0, 1)})
        << "positions without a cell are not watched";
    runAll(board);
    const std::vector<std::string> expected = {
        "4 onTimestamp(0)",
        "115 onExplosionHitsCell(EngineCell#1, ExplosionPattern#1)",
        "115 onExplosionHitsCell(none, ExplosionPattern#1)",
        "115 onExplosionHitsCell(none, ExplosionPattern#1)",
        "18 onExplosionPropagateBegin(BombTrigger#1, CellsPattern#1)",
        "19 onExplosionPropagateEnd()",
        "4 onTimestamp(100)",
        "115 onExplosionHitsCell(EngineCell#2, ExplosionPattern#1)",
        "18 onExplosionPropagateBegin(BombTrigger#1, CellsPattern#2)",
        "19 onExplosionPropagateEnd()",
        "20 onExplosionDecays(BombTrigger#1)",
    };
    EXPECT_EQ(explosionLines(board.listener), expected);
}

TEST(BombTriggerTest, AChipFallingIntoAWatchedCellIsHitInsideItsBracket) {
    // The first wave takes (1, 0) at once; a long pause wave follows, during which the chip
    // from (0, 0) falls into the watched cell.
    AsciiBoard board("a\n.\n.");
    ExplosionPattern pattern("F");
    // The long time belongs to the pause wave, which goes off 50000 ticks after the first. Until
    // then the first wave stays current and keeps watching (1, 0), long enough for the chip to
    // arrive.
    pattern.addWave(0, cells({{-1, 0}})).addWave(50000, nullptr);
    board.field.addTrigger(BombTrigger::Make(board.cell(2, 0), 1, &pattern, 4, 0, 1));
    runAll(board);
    std::vector<std::string> lines;
    // Position 3 is right after the event number and space in "44 onChipDestroyed", so the line is
    // picked by its event name and not by a mention further along.
    for (const std::string& line : board.listener.lines())
        if (line.find("Explosion") != std::string::npos || line.find("onChipDestroyed") == 3)
            lines.push_back(line);
    const std::vector<std::string> expected = {
        "115 onExplosionHitsCell(EngineCell#1, ExplosionPattern#1)",
        "18 onExplosionPropagateBegin(BombTrigger#1, CellsPattern#1)",
        "19 onExplosionPropagateEnd()",
        "21 onChipFallsIntoExplosionBegin(BombTrigger#1, EngineCell#1, Chip#1)",
        "44 onChipDestroyed(Chip#1, bomb)",
        "22 onChipFallsIntoExplosionEnd()",
        "20 onExplosionDecays(BombTrigger#1)",
    };
    EXPECT_EQ(lines, expected);
}

// The cover is put and announced by hand instead of arriving through play, which isolates the
// reaction of the watching wave: the cover is hit, yet no explosion line is written around the
// hit.
TEST(BombTriggerTest, ACoverArrivingInAWatchedCellIsHitWithoutABracket) {
    AsciiBoard board("...");
    ExplosionPattern pattern("C");
    pattern.addWave(0, cells({{0, 1}})).addWave(1000, nullptr);
    BombTrigger* bomb = BombTrigger::Make(board.cell(0, 1), 0, &pattern, 2, 0, 1);
    board.field.addTrigger(bomb);
    board.engine.simulate(1);
    ASSERT_EQ(bomb->wave->cells(), std::vector<EngineCell*>{board.cell(0, 2)});
    std::vector<std::string> log;
    RecordingCover* cover = RecordingCover::Make(board.field, log, "cover", 1);
    board.cell(0, 2)->putCover(board.field, cover);
    // Taken after the cover is in place, so the loop below examines just the lines written by the
    // notification.
    const size_t before = board.listener.lines().size();
    board.cell(0, 2)->notifyCellCoverTriggers(board.field, cover);
    EXPECT_EQ(log, (std::vector<std::string>{"cover:pre/1", "cover:hit/1"}));
    for (size_t i = before; i < board.listener.lines().size(); ++i)
        EXPECT_EQ(board.listener.lines()[i].find("Explosion"), std::string::npos)
            << board.listener.lines()[i];
    runAll(board);
}

// The engine is never stepped here. The trigger has to finish within the addTrigger call, which is
// why the transcript holds the decay alone, without a tick line.
TEST(BombTriggerTest, APatternWithoutWavesDecaysInsideAddTrigger) {
    AsciiBoard board("...");
    ExplosionPattern empty("E");
    EXPECT_EQ(BombTrigger::ComputeMaxHitTime(board.field, empty), 0);
    board.field.addTrigger(BombTrigger::Make(board.cell(0, 1), 0, &empty, 1, 0, 1));
    EXPECT_TRUE(board.field.runningTriggers().empty());
    EXPECT_EQ(board.listener.lines(),
              std::vector<std::string>{"20 onExplosionDecays(BombTrigger#1)"});
}

TEST(BombTriggerTest, TheSpawnerAnnouncesAndThenStartsTheExplosion) {
    // Delay 0: both events at the same tick, the announcement first; delay 700: the explosion
    // starts 700 ticks after it.
    for (int32_t delay : {0, 700}) {
        SCOPED_TRACE(delay);
        AsciiBoard board("...");
        ExplosionPattern pattern("S");
        pattern.addWave(0, cells({{0, 0}}));
        // Its address serves purely as an identity, to see that the creator passed to the spawner
        // comes back in the event.
        int source = 0;
        std::vector<std::string> seen;
        // Captures the trigger's fields at the moment of the report. The base method is called
        // first so that the usual "229 onExplode" line still enters the transcript.
        struct Spy : RecordingListener {
            std::vector<std::string>* seen = nullptr;
            const void* source = nullptr;
            void onExplode(EventExplosion* event, BombTrigger* trigger) override {
                RecordingListener::onExplode(event, trigger);
                seen->push_back("kind " + std::to_string(event->kind) + " source " +
                                (event->source == source ? "creator" : "other") + " mask " +
                                std::to_string(trigger->colorMask) + " flags " +
                                std::to_string(trigger->hitFlags) + " tag " +
                                std::to_string(trigger->tag) + " id " +
                                std::to_string(trigger->hitSourceId) +
                                (trigger->pattern == event->pattern ? " same pattern" : ""));
                EXPECT_EQ(trigger->fieldIndex, -1) << "reported before it is added";
            }
        } spy;
        spy.seen = &seen;
        spy.source = &source;
        // From here on the reports go to the spy, so the lines are read from it and not from the
        // board's own listener.
        board.engine.setListener(&spy);
        at(board, 100, [&] {
            BombTriggerSpawner::Run(board.field, board.cell(0, 1), &source,
                                    EventExplosion::KIND_ALT_OMNI_FUSED_BOMB, delay, 8, 2, &pattern,
                                    5, HitSource::ID_ALT_BOMB);
        });
        runAll(board);
        const std::vector<std::string> lines = explosionLines(spy);
        std::vector<std::string> expected = {"4 onTimestamp(100)",
                                             "228 onPreExplode(EventExplosion#1)"};
        if (delay != 0)
            expected.push_back("4 onTimestamp(" + std::to_string(100 + delay) + ")");
        expected.insert(expected.end(),
                        {"229 onExplode(EventExplosion#2, BombTrigger#1)",
                         "115 onExplosionHitsCell(EngineCell#1, ExplosionPattern#1)",
                         "18 onExplosionPropagateBegin(BombTrigger#1, CellsPattern#1)",
                         "19 onExplosionPropagateEnd()", "20 onExplosionDecays(BombTrigger#1)"});
        EXPECT_EQ(lines, expected);
        // The mask 8, flags 2 and tag 5 are the arguments given to Run, passed through to the
        // trigger; a single entry also shows that the explosion started once.
        EXPECT_EQ(seen, std::vector<std::string>{"kind 1 source creator mask 8 flags 2 tag 5 id 24 "
                                                 "same pattern"});
    }
}

}  // namespace

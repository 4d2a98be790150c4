// "Trap" triggers of a level script: a character that finishes a step into a cell of the trap's
// zone runs the trap, in place in the listener's transcript; steps elsewhere and steps back to
// the cell a swap took it from run nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"

using namespace match3;
using namespace match3::testing;
using Lines = std::vector<std::string>;

namespace {

// Road masks: left 1, right 4.
constexpr int32_t L = 1;
constexpr int32_t R = 4;

// A character at the left end of a straight road along the top row, under a level script whose
// Mark(text) notes the text in the listener's transcript.
class TrapBoard {
public:
    explicit TrapBoard(const std::string& source)
        : board(
              "x a b a b\n"
              "b a b a b",
              7, [](Field& field, EngineCell&, int32_t slot) -> Chip* {
                  if (slot < 0)
                      return CharacterChip::Make(field);
                  return NormalChip::Make(field)->withColor(field.colorSet().atIndex(slot));
              }) {
        for (int32_t column = 0; column < 5; ++column) {
            const int32_t mask = (column > 0 ? L : 0) | (column < 4 ? R : 0);
            board.cell(0, column)->putTile(RoadTile::Make(board.field, mask));
        }
        EngineScript& script = board.engine.script();
        script.initialize();
        kestrel::LuaState& lua = script.getMainLua();
        lua.pushCFunction([this](kestrel::LuaState& l) {
            board.listener.mark(l.toString(1).value_or(""));
            return 0;
        });
        lua.setGlobal("Mark");
        lua.loadString(source);
        lua.call(0, 0);
        character_ = static_cast<CharacterChip*>(board.cell(0, 0)->currentChip);
    }
    ~TrapBoard() { board.engine.script().reset(); }

    // The character, wherever it walked.
    CharacterChip& bear() const { return *character_; }
    void at(int32_t tick, std::function<void()> action) {
        board.engine.queueEvent(
            tick, TestEvent::Make(nullptr, "at", Event::LAYER_NORMAL, true,
                                  [action = std::move(action)](Match3Engine&) { action(); }));
    }
    void feed(int32_t portions) {
        CharacterChip& character = bear();
        at(100, [this, &character, portions] {
            for (int32_t i = 0; i < portions; ++i)
                character.feed(board.field, nullptr);
        });
    }
    void finish() {
        while (board.engine.simulate(board.engine.timestamp() + 100000) !=
               Match3Engine::SimulationCompleted) {
        }
    }
    // The character's steps ("swap <from> <to>") and the marks, in transcript order, each after
    // the tick of the report before it.
    Lines steps() const {
        Lines out;
        std::string tick = "0";
        for (const std::string& line : board.listener.lines()) {
            const size_t stamp = line.find("onTimestamp(");
            if (stamp != std::string::npos)
                tick = line.substr(stamp + 12, line.size() - stamp - 13);
            else if (line.rfind("# ", 0) == 0)
                out.push_back(tick + " " + line.substr(2));
            else if (line.find("onChipsSwap(") != std::string::npos)
                out.push_back(tick + " " + line.substr(line.find("onChipsSwap(")));
        }
        return out;
    }

    AsciiBoard board;

private:
    CharacterChip* character_ = nullptr;
};

std::string tickOfStep(int32_t step) {
    const EngineConstants& k = gameConstants();
    return std::to_string(100 + k.FoodConsumeTime + k.CharacterPreWalkTime +
                          step * k.CharacterWalkTime);
}

std::string walk(int32_t from, int32_t to, const char* chip) {
    return "onChipsSwap(EngineCell#" + std::to_string(from) + ", EngineCell#" + std::to_string(to) +
           ", Chip#1, " + chip + ", characterWalk)";
}

TEST(CharacterTrapTest, AStepIntoTheZoneRunsTheTrapWhenTheStepEndsBeforeTheNextStep) {
    // Zone.new(left, top, right, bottom): the single cell of row 0, column 2.
    TrapBoard game("Trap(Zone.new(2, 0, 2, 0), function() Mark('trap') end)");
    game.feed(3);
    game.finish();
    // The cells are numbered as the listener meets them: 1 the character's, 2 to 4 the road
    // cells it enters; Chip#2 to #4 the chips it swaps with.
    EXPECT_EQ(game.steps(),
              (Lines{tickOfStep(0) + " " + walk(1, 2, "Chip#2"),
                     tickOfStep(1) + " " + walk(2, 3, "Chip#3"), tickOfStep(2) + " trap",
                     tickOfStep(2) + " " + walk(3, 4, "Chip#4")}));
    EXPECT_EQ(game.board.cell(0, 3)->currentChip, &game.bear());
}

TEST(CharacterTrapTest, OneShotTrapsRunOnceAndRepeatingOnesAtEveryStepInTheirZone) {
    struct Case {
        const char* source;
        Lines marks;
    };
    const Case cases[] = {
        // Steps beside the zone and beyond the road's end.
        {"Trap(Zone.new(0, 1, 4, 1), function() Mark('below') end)\n"
         "Trap(Zone.new(5, 0, 6, 0), function() Mark('beyond') end)",
         {}},
        {"Trap(Zone.new(1, 0, 3, 0), function() Mark('once') end)", {"once@0"}},
        {"Trap(Zone.new(1, 0, 3, 0), function() Mark('again'); Repeat() end)",
         {"again@0", "again@1", "again@2"}},
        // A trap runs with no arguments; one trap's zone changed by a script moves the trap.
        {"local z = Zone.new(3, 0, 3, 0)\n"
         "Trap(z, function(...) Mark('moved ' .. select('#', ...)) end)\n"
         "z:left(1); z:right(1)",
         {"moved 0@0"}},
        // Traps whose zones share a cell all run there, in the order they were added.
        {"Trap(Zone.new(2, 0, 2, 0), function() Mark('first') end)\n"
         "Trap(Zone.new(0, 0, 4, 0), function() Mark('second'); Repeat() end)",
         {"second@0", "first@1", "second@1", "second@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TrapBoard game(c.source);
        game.feed(3);
        game.finish();
        Lines marks;
        int32_t step = -1;
        for (const std::string& line : game.steps()) {
            if (line.find("onChipsSwap") != std::string::npos)
                ++step;
            else
                marks.push_back(line.substr(line.find(' ') + 1) + "@" + std::to_string(step));
        }
        EXPECT_EQ(marks, c.marks);
    }
}

TEST(CharacterTrapTest, StepsOfTheWalkBackAfterASwapRunNoTrap) {
    TrapBoard game("Trap(Zone.new(0, 0, 4, 0), function() Mark('trap'); Repeat() end)");
    CharacterChip& bear = game.bear();
    game.at(100, [&] {
        game.board.field.startSwap(game.board.cell(0, 0), game.board.cell(0, 1), true);
    });
    game.finish();
    EXPECT_EQ(game.board.cell(0, 0)->currentChip, &bear);
    EXPECT_EQ(bear.returnCell, nullptr);
    const Lines steps = game.steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NE(steps[0].find("characterBacktrack"), std::string::npos) << steps[0];
}

}  // namespace

// Replacing a chip on the board (the field's replaceChip, as paint and conversions use it): the
// new chip takes exactly the slots of the chip it replaces, resting or in the middle of a fall,
// and boards of bonus chips whose colour explosions replace falling chips play to their end.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/support/CellSlots.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayOptions.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

NormalChip* chipIn(ChipRig& rig, int32_t row, int32_t colorSlot) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(colorSlot));
    rig.cell(row, 0)->putChip(rig.field, chip);
    return chip;
}

// A column of four cells. The chip in row 1 falls to row 2 from tick 0 and the chip in row 0
// follows it into row 1 at tick 100; the leader is replaced at the given tick.
struct FallCase {
    const char* name;
    int32_t replaceAt;
    bool fromInactive;  // the leader falls in from above the active frame
};

TEST(ChipReplacementTest, TheNewChipTakesExactlyTheSlotsAndTheFallOfTheOldOne) {
    const FallCase cases[] = {
        // Before its change of cell the leader is row 1's current and outgoing chip while the
        // follower is already row 1's incoming chip.
        {"before the change of cell", 1000, false},
        // After it the leader is row 1's outgoing and row 2's incoming and current chip.
        {"after the change of cell", 1800, false},
        // Entering the frame the leader is shown nowhere before its change of cell.
        {"entering the frame", 1000, true},
    };
    for (const FallCase& c : cases) {
        ChipRig rig(4, 1);
        if (c.fromInactive)
            rig.field.setActiveFrame(2, 0, 3, 0);
        NormalChip* follower = chipIn(rig, 0, 0);
        NormalChip* leader = chipIn(rig, 1, 1);
        NormalChip* painted = NormalChip::Make(rig.field);
        painted->withColor(rig.engine.colors().atIndex(2));
        leader->startFall(rig.field, *rig.cell(2, 0));
        rig.at(100, [&] { follower->startFall(rig.field, *rig.cell(1, 0)); });
        int32_t changeTick = 0, endTick = 0;
        rig.at(c.replaceAt, [&] {
            const Slots before[] = {slots(rig.cell(1, 0)), slots(rig.cell(2, 0))};
            changeTick = leader->changeCellTimestamp;
            endTick = leader->fallEndTimestamp;
            rig.field.replaceChip(leader, painted, false);
            const auto swapped = [&](Slots s) {
                for (Chip** slot : {&s.incoming, &s.current, &s.outgoing}) {
                    if (*slot == leader)
                        *slot = painted;
                }
                return s;
            };
            EXPECT_EQ(slots(rig.cell(1, 0)), swapped(before[0])) << c.name;
            EXPECT_EQ(slots(rig.cell(2, 0)), swapped(before[1])) << c.name;
            EXPECT_TRUE(painted->isFalling()) << c.name;
            EXPECT_EQ(painted->changeCellTimestamp, changeTick) << c.name;
            EXPECT_EQ(painted->fallEndTimestamp, endTick) << c.name;
            EXPECT_EQ(leader->targetCell, nullptr) << c.name;
            EXPECT_EQ(leader->currentCell, nullptr) << c.name;
            EXPECT_EQ(leader->firstEvent, nullptr) << "the fall events went with the place";
            leader->dispose();
        });
        rig.finish();
        EXPECT_EQ(slots(rig.cell(0, 0)), (Slots{nullptr, nullptr, nullptr})) << c.name;
        EXPECT_EQ(slots(rig.cell(1, 0)), (Slots{follower, follower, nullptr})) << c.name;
        EXPECT_EQ(slots(rig.cell(2, 0)), (Slots{painted, painted, nullptr})) << c.name;
        EXPECT_EQ(painted->sourceCell, nullptr) << c.name;
        EXPECT_EQ(painted->currentCell, rig.cell(2, 0)) << c.name;
        EXPECT_FALSE(painted->isFalling()) << c.name;
        EXPECT_EQ(rig.count("onChipFallEnds"), 2) << c.name << ": the new chip lands";
    }
}

TEST(ChipReplacementTest, AChipAtRestIsReplacedInItsCell) {
    ChipRig rig(2, 1);
    NormalChip* old = chipIn(rig, 1, 0);
    NormalChip* next = NormalChip::Make(rig.field);
    rig.field.replaceChip(old, next, false);
    EXPECT_EQ(slots(rig.cell(1, 0)), (Slots{next, next, nullptr}));
    EXPECT_EQ(next->targetCell, rig.cell(1, 0));
    EXPECT_EQ(old->targetCell, nullptr);
    EXPECT_EQ(old->currentCell, nullptr);
    old->dispose();
}

// A board of the headless player's levels, one token a cell, rows from the top: "-" no cell,
// "." an empty cell, a kind letter (B bomb, L line, M mine, T tint, O omni) with the level
// colour index of its chip and, for a line, "h" or "v". Generators are "row,column" on the top
// side, with a "+" in front for the newer draw sequence. The level text goes through the
// level reader, as a level file would.
std::unique_ptr<Level> board(const std::vector<std::string_view>& rows,
                             const std::vector<std::string_view>& generators, int32_t moves,
                             bool noColors) {
    std::ostringstream text;
    text << R"({"format":"G3VX","version":65536,"info":{"mode":"tasks")";
    if (moves > 0)
        text << R"(,"limit":)" << moves;
    text << (noColors ? R"(,"colorset":{"colors":[]})" : R"(,"colors":6)");
    text << R"(},"field":{"cells":[)";
    const char* separator = "";
    for (size_t r = 0; r < rows.size(); ++r) {
        std::istringstream tokens{std::string(rows[r])};
        std::string token;
        for (int32_t column = 0; tokens >> token; ++column) {
            if (token == "-")
                continue;
            text << separator << R"({"row":)" << r << R"(,"column":)" << column;
            separator = ",";
            if (token != ".") {
                static const std::pair<char, const char*> kinds[] = {
                    {'B', "bomb"}, {'L', "line"}, {'M', "mine"}, {'T', "tint"}, {'O', "omni"}};
                const char* id = nullptr;
                for (const auto& [letter, name] : kinds) {
                    if (token[0] == letter)
                        id = name;
                }
                if (!id)
                    throw std::invalid_argument("unknown chip token " + token);
                text << R"(,"chip":{"id":")" << id << '"';
                std::string rest = token.substr(1);
                if (!rest.empty() && (rest.back() == 'h' || rest.back() == 'v')) {
                    text << R"(,"dir":)" << (rest.back() == 'h' ? "true" : "false");
                    rest.pop_back();
                }
                if (!rest.empty())
                    text << R"(,"color":)" << rest;
                text << '}';
            }
            text << '}';
        }
    }
    text << R"(],"generators":[)";
    separator = "";
    for (std::string_view g : generators) {
        const bool newer = g.front() == '+';
        if (newer)
            g.remove_prefix(1);
        const size_t comma = g.find(',');
        text << separator << R"({"row":)" << g.substr(0, comma) << R"(,"column":)"
             << g.substr(comma + 1) << R"(,"side":"top")" << (newer ? R"(,"new_seq":true)" : "")
             << '}';
        separator = ",";
    }
    text << "]}}";
    const std::string json = text.str();
    auto level = std::make_unique<Level>();
    LevelGenericParser().parseData(
        *level, kestrel::ByteArray(std::vector<uint8_t>(json.begin(), json.end())));
    return level;
}

struct BoardCase {
    const char* name;
    std::vector<std::string_view> rows;
    std::vector<std::string_view> generators;
    int32_t moves;  // 0: the level sets no move limit
    bool noColors;
    std::vector<int32_t> seeds;
    const char* result;
};

// Each board once failed the engine: a tint's or an omni's colour explosion painted a chip that
// was falling, and the replacement took another chip's slot ("must not have current chip",
// "outgoing chip must not be set", then one chip in the slots of two cells).
TEST(ChipReplacementTest, BoardsWhoseColourExplosionsPaintFallingChipsPlayToTheirEnd) {
    const BoardCase cases[] = {
        // Won at once: the end-of-level splash paints a chip leaving a cell another chip is
        // already falling into.
        {"splash",
         {"B  Lh -  .  -  M", "-  -  -  -  T  -", "-  -  -  -  -  .", ".  -  -  -  -  -",
          "-  -  -  -  -  -", ".  -  -  -  -  -"},
         {"0,0", "0,5"},
         0,
         false,
         {2},
         "won (goal_reached)"},
        // Without colours the generators have nothing to draw: refused at start, naming the
        // first of them, where the cascade ran to the tick cap before.
        {"bonus board",
         {"B0  L2h L3v O  T4 M2", "M3  L3h L6v O  -  -", "B3  L1h L5v O  T3 M6",
          "L3h -   L3v O  T0 M5", ".   L2v -   O  T5 M2", "B2  L3h L6v O  T1 M3",
          "-   -   -   -  -  -", "-   -   -   -  -  -", "-   -   L2v -  -  -"},
         {"1,0", "+0,1", "+0,4", "+0,3", "+0,4", "0,5"},
         5,
         true,
         {1, 2, 3, 4, 5},
         "generator_without_colors: The generator at row 1, column 0 (side top) draws from the "
         "level's colour set, which has no colour"},
        {"bonus board with a generator inside",
         {".   .   .   O  T4 M2", ".   .   L6v O  -  -", "B3  .   L5v O  .  -",
          "L3h -   L3v O  T0 M5", ".   -   -   O  T5 M2", "B2  L3h L6v O  T1 ."},
         {"1,0", "+0,3", "+0,4", "0,5"},
         5,
         true,
         {2, 4, 10},
         "generator_without_colors: The generator at row 1, column 0 (side top) draws from the "
         "level's colour set, which has no colour"},
    };
    for (const BoardCase& c : cases) {
        HeadlessPlayer player(gameConstants());
        for (int32_t seed : c.seeds) {
            player.setLevel(board(c.rows, c.generators, c.moves, c.noColors));
            PlayOptions options;
            options.seed = seed;
            std::string outcome;
            try {
                outcome = player.play(options).summary();
            } catch (const EngineExternalError& e) {
                outcome = e.code() + ": " + e.why();
            }
            EXPECT_EQ(outcome, c.result) << c.name << " seed " << seed;
        }
    }
}

}  // namespace

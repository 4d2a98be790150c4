// The wave spawner's sweep: the start of every effect of a mixed batch against the golden
// script (the sausages' joining times with it), the sounds at the distinct kind offsets, the
// engine's hold, the effect tables of covers and tiles, the anchors' ranks, the frozen blocker
// lifted off a spawning chip and the new padlocks shown one after another.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WaveSpawnGolden.h"
#include "lua/LuaState.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineBorderSet.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverGarden.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/plate/PlateSolid.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/FieldTestWatches.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/padlock/PadlockRenderer.h"
#include "match3/game/field/wave/WaveSpawner.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilType.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using testsupport::Gone;
using testsupport::ReportFailures;

// The ids the sweep uses: each notes "<id>@<time>" in the global `starts` when it starts (the
// global `now` is the end of the current step) and lasts 0.1 s.
std::string SweepEffects() {
    // Only ids named here or in ownSpawnIds reach `starts`, so an effect that plays under another
    // id does not show up in what play returns.
    const char* ids[] = {
        "WaveDestroyChip",       "WaveHideDestroyChip",   "WaveSpawnRegular",
        "WaveSpawnDiamond",      "WaveSpawnBonus",        "WaveHideSpawnGenericChip",
        "WaveSpawnGenericChip",  "WaveSpawnEnergycube",   "WaveDestroyChocolate",
        "WaveSpawnHoney",        "WaveSpawnFrozen",       "WaveSpawnGrassTile",
        "WaveSpawnGenericPlate", "WaveDestroyPlate",      "WaveSpawnGenericCover",
        "BusketSpawnAppear",     "WaveSpawnCoverSausage", "WaveSpawnFossil",
        "CoverDucks_WaveSpawn",  "CageWaveSpawn",         "BoomberrySpawn",
        "BoomberryPlateSpawn",   "BoomberryDespawn",      "BoomberryPlateDespawn"};
    // Ice creams and bookshelves spawn by their own effects.
    const char* ownSpawnIds[] = {"CoverIceCream_WaveSpawn", "BookshelfWaveSpawn"};
    // The sausages' joining effects note "<id>=<number>:<text>" in `joins` when they are run.
    const char* joinIds[] = {"WaveSpawnCoverSausageConnectFront",
                             "WaveSpawnCoverSausageConnectBack", "WaveSpawnCoverSausageRevertFront",
                             "WaveSpawnCoverSausageRevertBack"};
    // `starts`, `joins` and `now` are written without `local` so that they are globals: play sets
    // `now` and reads `starts` from C++, and joins reads the other table. The literal stops inside
    // `ipairs({`; the loops below fill in the names.
    std::string source = R"lua(
local fx = require("core.fx")
starts = {}
joins = {}
now = 0
local effects = {}
for _, name in ipairs({)lua";
    // The comma after the last name is harmless, since a Lua table constructor accepts a trailing
    // one.
    for (const char* id : joinIds)
        source += "\"" + std::string(id) + "\",";
    // The note is taken in the function body, thus when the effect is built and not when it plays.
    // That is why joins can be read before the animation list has made a step. `text or ""` is
    // needed because concatenating nil raises an error in Lua.
    source += R"lua(}) do
    effects[name] = function(_, number, text)
        joins[#joins + 1] = name .. "=" .. number .. ":" .. (text or "")
        return fx.wait(0.1)
    end
end
for _, name in ipairs({)lua";
    for (const char* id : ids)
        source += "\"" + std::string(id) + "\",";
    for (const char* id : ownSpawnIds)
        source += "\"" + std::string(id) + "\",";
    // Here the note sits in fx.lua inside the sequence, so it is written when the sequence reaches
    // it, and `now` is read at that moment. Noted in the function body, like the joins, it would
    // give the time of building instead of the time of the start.
    source += R"lua(}) do
    effects[name] = function()
        return fx.seq(fx.lua(function() starts[#starts + 1] = name .. "@" .. now end), fx.wait(0.1))
    end
end
return effects
)lua";
    return source;
}

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), SweepEffects(), ""};
}

// Wave callbacks are called directly on the field of the harness, with pieces of a 4 × 4 board or
// pieces made on the spot; the engine itself runs no wave. Pieces put on a cell or border belong
// to the board, and those that are only passed to a callback go into the loose lists, which
// TearDown disposes of. What started is then read back through play and joins.
class WaveSpawnerTest : public ::testing::Test {
protected:
    // The harness has to be running before the corner is shown. Afterwards the starting chips have
    // their objects, so a chip reported as replaced has something to take away.
    void SetUp() override {
        harness.start();
        harness.showCorner(board->engine, 4, 4);
    }
    // The field is reset first, while the pieces its objects were made for still exist; only then
    // are the loose pieces disposed of.
    void TearDown() override {
        field().reset();
        for (Chip* chip : loose)
            chip->dispose();
        for (Cover* cover : looseCovers)
            cover->dispose();
        for (Tile* tile : looseTiles)
            tile->dispose();
        for (Subchip* subchip : looseSubchips)
            subchip->dispose();
        for (Fossil* fossil : looseFossils)
            fossil->dispose();
        // `board` is declared after `harness` and is therefore destroyed before it. Without this
        // line the field would still point to the engine of a board that is gone.
        field().engine = nullptr;
    }

    GameField& field() { return harness.field(); }
    // Row and column must lie on the 4 × 4 board, because the pointer is dereferenced unchecked.
    // The same goes for chipAt, which also needs a chip on the cell.
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }
    Chip& chipAt(int32_t row, int32_t column) { return *cell(row, column).currentChip; }
    ChipObject* objectOf(const Chip& chip) { return field().cells().getObjectMapping(chip); }
    // A piece off the board, disposed after the test.
    Chip& hiddenChip(Chip* chip) {
        loose.push_back(chip);
        return *chip;
    }
    // A cover off the board with an object of its own at the cell.
    template <class Kind>
    Kind& shownCover(Kind* cover, int32_t row, int32_t column) {
        // The cover gets an object at the cell but is not put on the engine's cell. That is enough
        // for a cover that is to be reported as the old one; a test that needs it on the board
        // calls putCover itself.
        looseCovers.push_back(cover);
        field().cells().createCoverEntity(cell(row, column), cover);
        return *cover;
    }

    FieldHarness harness{Content()};
    // Each row is the one above moved on by a letter, so no two neighbours in a row or a column
    // share a letter.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c d
        b c d a
        c d a b
        d a b c
    )");
    // The lists hold raw pointers that TearDown disposes of. A piece that is put on the board
    // after it was added here must be taken off its list again, or it would be disposed of while
    // the board owns it.
    std::vector<Chip*> loose;
    std::vector<Cover*> looseCovers;
    std::vector<Tile*> looseTiles;
    std::vector<Subchip*> looseSubchips;
    std::vector<Fossil*> looseFossils;

    // `at` is the end of the step that noted the start, so it may be up to one Step later than the
    // start itself; within allows for that.
    struct Started {
        std::string id;
        double at;
    };
    // Steps the animation list by Step seconds up to `until`, noting each start with the end of
    // its step and each "wave_spawn" sound likewise.
    std::vector<Started> play(double until, std::vector<double>* sounds = nullptr) {
        kestrel::LuaState& lua = *harness.resources().lua;
        std::vector<Started> started;
        // The time starts again from Step with each call, while the field carries on from where
        // the last call left it. `starts` is not emptied either, so a later call returns the
        // earlier starts too. play(0) makes no step, as 1/32 is already greater than 0, and just
        // returns what has been noted so far.
        for (int32_t i = 1; i * Step <= until; ++i) {
            lua.pushNumber(i * Step);
            lua.setGlobal("now");
            field().fxList.update(Step);
            // The calls are taken in each step even if no sounds are wanted, so a sound is put
            // down to the step that made it. Only calls that begin with the prefix count.
            for (const std::string& call : harness.takeCalls())
                if (sounds && call.find("play_sound(wave_spawn") == 0)
                    sounds->push_back(i * Step);
        }
        // The height of the Lua stack is kept and restored around the read, so the table pushed by
        // getGlobal does not stay behind, whatever StringsOf leaves on the stack.
        const int top = lua.getTop();
        lua.getGlobal("starts");
        for (const std::string& entry : FieldHarness::StringsOf(lua)) {
            const size_t at = entry.find('@');
            started.push_back({entry.substr(0, at), std::stod(entry.substr(at + 1))});
        }
        lua.setTop(top);
        return started;
    }
    // The joining effects run so far, as "<id>=<number>:<text>".
    std::vector<std::string> joins() {
        kestrel::LuaState& lua = *harness.resources().lua;
        const int top = lua.getTop();
        lua.getGlobal("joins");
        std::vector<std::string> out = FieldHarness::StringsOf(lua);
        lua.setTop(top);
        return out;
    }
    // A new sausage on the board at the cell, pointing to its side.
    CoverSausage& putSausage(int32_t row, int32_t column, const Side& side) {
        // The sausage goes straight onto the board, which owns it from then on, so it must not be
        // added to looseCovers as well.
        CoverSausage* sausage = CoverSausage::Make(engineField(), &side);
        cell(row, column).putCover(engineField(), sausage);
        return *sausage;
    }
    // A start noted at the end of the step in which it happened.
    static bool within(double noted, double expected) {
        // With steps of 0.03125 s, a start at 0.2 s falls between the ends 0.1875 and 0.21875 and
        // is noted as 0.21875, which is 0.01875 late and accepted. A start exactly at 0 is noted
        // as 0.03125, a whole step late, which the slack of 1e-9 still lets through.
        return noted + 1e-9 >= expected && noted - expected < Step + 1e-9;
    }

    // A vertical nest on the board with its first half at the cell, awake.
    CoverNestPiece& putNest(int32_t row, int32_t column) {
        // The second half goes one row below the first, so `row + 1` must still be on the board.
        // The first half is returned because it is the one reported to the sweep.
        CoverNestPiece* first = CoverNestPiece::Make(engineField(), &Direction::Vertical,
                                                     CoverNestPiece::PIECE_FIRST, 0);
        cell(row, column).putCover(engineField(), first);
        cell(row + 1, column)
            .putCover(engineField(), CoverNestPiece::Make(engineField(), &Direction::Vertical,
                                                          CoverNestPiece::PIECE_SECOND, 0));
        return *first;
    }

    Field& engineField() { return board->field; }
    template <class Kind>
    Kind& keepCover(Kind* cover) {
        // Unlike shownCover, this gives the cover no object; it only sees to its disposal. It
        // suits covers that are reported as new or merely asked for their effect names.
        looseCovers.push_back(cover);
        return *cover;
    }
    template <class Kind>
    Kind& keepTile(Kind* tile) {
        looseTiles.push_back(tile);
        return *tile;
    }

    // A power of two, so its multiples are exact in binary and need at most five decimals for
    // their fraction. They survive being written by Lua and read back unchanged, which lets tests
    // compare a noted time with Step by plain equality.
    static constexpr double Step = 1.0 / 32;
};

// The batch is reported between begin and end, then checked in three passes: the joining effects
// before any step, the hold, and finally the starts and sounds played over exactly that hold.
TEST_F(WaveSpawnerTest, AMixedBatchSweepsDiagonalByDiagonalAtTheGoldenTimes) {
    GameField& f = field();
    // Honey hides cell (1, 1); a chocolate with its object goes from (3, 0).
    cell(1, 1).putCover(engineField(),
                        CoverBound::Make(engineField(), CoverBound::TYPE_HONEY, 1, false));
    CoverBound& chocolate =
        shownCover(CoverBound::Make(engineField(), CoverBound::TYPE_CHOCOLATE, 1, false), 3, 0);
    // This honey is only reported as the new cover of (2, 2) and never put on that cell, so it
    // stays among the loose covers.
    CoverBound& honey =
        keepCover(CoverBound::Make(engineField(), CoverBound::TYPE_HONEY, 1, false));
    // The border lies between (0, 1) and (0, 2), and its rank of 3 falls between theirs, 2 and 4.
    // The plate is put on it and so needs no loose list.
    EngineBorder* border = engineField().borderSet.getOrCreateBorder(0, 1, Side::Right);
    PlateSolid* plate = PlateSolid::Make();
    border->putPlate(engineField(), plate);
    SubchipEnergycube* cube = SubchipEnergycube::Make();
    looseSubchips.push_back(cube);

    // The reports do not come in the order of the sweep: (3, 3) is reported before (3, 2), and (1,
    // 0) after both. The golden times therefore depend on where a piece lies and not on when it
    // was reported. A null old piece means a pure spawn, a null new one a pure removal.
    f.onWaveGenerationBegin(nullptr);
    f.onWaveReplacedChip(&cell(0, 0), &chipAt(0, 0), &hiddenChip(NormalChip::Make(engineField())),
                         false);
    f.onWaveReplacedChip(&cell(0, 2), &chipAt(0, 2),
                         &hiddenChip(FrogChip::Make(engineField(), 0, 0)), false);
    f.onWaveReplacedChip(&cell(1, 1), &chipAt(1, 1), &hiddenChip(NormalChip::Make(engineField())),
                         false);
    f.onWaveReplacedPlate(border, nullptr, plate, false);
    f.onWaveReplacedChip(&cell(2, 0), &chipAt(2, 0),
                         &hiddenChip(LineChip::Make(engineField(), Direction::Horizontal)), false);
    f.onWaveReplacedSubchip(&cell(1, 2), nullptr, cube, false);
    f.onWaveReplacedCover(&cell(3, 0), &chocolate, nullptr, false);
    f.onWaveReplacedCover(&cell(2, 2), nullptr, &honey, false);
    f.onWaveReplacedTile(&cell(3, 3), nullptr, &keepTile(TileEngineGold::Make(engineField(), 1)),
                         false);
    f.onWaveReplacedCover(&cell(3, 2), nullptr, &keepCover(CoverCatsBusket::Make(engineField())),
                          false);
    // The nest's birds read both halves, so both are on the board.
    f.onWaveReplacedCover(&cell(1, 0), nullptr, &putNest(1, 0), false);
    // Two links in a row pointing up: the lower one arrives first.
    CoverSausage& lower = putSausage(2, 3, Side::Top);
    // Both links are on the board before either is reported, so each is reported with its
    // neighbour already in place.
    CoverSausage& upper = putSausage(1, 3, Side::Top);
    f.onWaveReplacedCover(&cell(2, 3), nullptr, &lower, false);
    f.onWaveReplacedCover(&cell(1, 3), nullptr, &upper, false);
    // Turned half way round about its anchor (3, 1), the fossil's top-left cell is (2, 1).
    Fossil* fossil = Fossil::Make(FossilType::Fossil_2x1, 3, 1, FossilRotation::Rotate180);
    // The fossil is reported without a cell, as it carries its own anchor and rotation. It is not
    // put on the board, so TearDown has to dispose of it.
    looseFossils.push_back(fossil);
    f.onWaveReplacedFossil(nullptr, fossil, false);
    f.onWaveGenerationEnd();

    std::vector<std::string> expectedJoins;
    for (const auto& join : wave_spawn_golden::Joins) {
        // Lua writes the numbers with up to 14 significant digits.
        char number[64];
        std::snprintf(number, sizeof number, "%.14g", join.seconds);
        expectedJoins.push_back(std::string(join.id) + "=" + number + ":" + join.text);
    }
    // No step has been played yet: the joining effects are built with their waiting times while
    // the batch is reported and closed. The texts are compared whole, so order, number and text
    // must all agree.
    EXPECT_EQ(joins(), expectedJoins);

    EXPECT_DOUBLE_EQ(f.clock().engineDelay(), wave_spawn_golden::Hold);
    std::vector<double> sounds;
    // Playing no longer than the hold also shows that the engine is not let go before the last
    // start: a start after it would be missing from the count below.
    std::vector<Started> started = play(wave_spawn_golden::Hold, &sounds);
    ASSERT_EQ(started.size(), std::size(wave_spawn_golden::Starts));
    // Effects of one moment may start in any order among themselves.
    for (const auto& expected : wave_spawn_golden::Starts) {
        // The search takes the first start with the right id and time, whatever its place in the
        // list.
        auto found = std::find_if(started.begin(), started.end(), [&](const Started& s) {
            return s.id == expected.id && within(s.at, expected.seconds);
        });
        EXPECT_NE(found, started.end()) << expected.id << " at " << expected.row << ", "
                                        << expected.column << " for " << expected.seconds;
        // A matched start is struck off, so two golden entries with the same id and time need two
        // starts. Together with the equal counts this makes the match one to one, and no surplus
        // start goes unnoticed.
        if (found != started.end())
            started.erase(found);
    }
    // The sounds, unlike the starts, are compared place by place, as play collects them in the
    // order of time. The count is asserted first because the loop indexes the golden list by it.
    ASSERT_EQ(sounds.size(), std::size(wave_spawn_golden::Sounds));
    for (size_t i = 0; i < sounds.size(); ++i)
        EXPECT_TRUE(within(sounds[i], wave_spawn_golden::Sounds[i])) << i;
}

// The hold is the latest start plus WaveSpawnTime. With nothing reported the latest start is 0,
// which leaves WaveSpawnTime alone.
TEST_F(WaveSpawnerTest, ABatchWithNothingToShowStillHoldsTheEngineForTheSpawnTime) {
    field().onWaveGenerationBegin(nullptr);
    field().onWaveGenerationEnd();
    EXPECT_DOUBLE_EQ(field().clock().engineDelay(), field().constants.WaveSpawnTime);
    EXPECT_EQ(field().waveSpawner.touchedCount(), 0u);
    EXPECT_DOUBLE_EQ(field().waveSpawner.latestStart(), 0);
}

// Nothing is played between the two batches, so the sounds of both are counted from the same zero.
// The special generation reports its chips through the same callback as the wave; only its begin
// and end differ.
TEST_F(WaveSpawnerTest, ASpecialGenerationAfterAWaveSoundsOnlyItsOwnOffsets) {
    field().onWaveGenerationBegin(nullptr);
    field().onWaveReplacedChip(&cell(0, 0), &chipAt(0, 0), nullptr, false);
    field().onWaveGenerationEnd();
    field().onSpecialGeneratorGenerationBegin(nullptr);
    field().onWaveReplacedChip(&cell(1, 0), nullptr, &hiddenChip(NormalChip::Make(engineField())),
                               false);
    field().onSpecialGeneratorGenerationEnd();
    // The generation only spawns, so the wave's offset of 0 must be gone from the list. Were it
    // kept, the list would have two entries and the smallest delay would be 0.
    EXPECT_EQ(field().waveSpawner.delayList(), std::vector<double>{WaveSpawner::chipSpawnDelay});
    EXPECT_DOUBLE_EQ(field().waveSpawner.minDelay(), WaveSpawner::chipSpawnDelay);
    std::vector<double> sounds;
    play(1, &sounds);
    // The wave's destruction at 0, then the generation's spawn at 0.2.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(within(sounds[0], 0));
    EXPECT_TRUE(within(sounds[1], 0.2));
}

TEST_F(WaveSpawnerTest, ReplacementsOutsideTheActiveFrameAreNotShown) {
    EngineCell& c = cell(0, 0);
    Chip& old = chipAt(0, 0);
    // The flag is cleared before the report, and the count is read before the batch is closed, so
    // it is the report itself that is turned away.
    c.active = false;
    field().onWaveGenerationBegin(nullptr);
    field().onWaveReplacedChip(&c, &old, &hiddenChip(NormalChip::Make(engineField())), false);
    EXPECT_EQ(field().waveSpawner.touchedCount(), 0u);
    field().onWaveGenerationEnd();
    // The cell is made active again for the rest of the test. The old chip still having its object
    // shows that the reported removal did not touch it.
    c.active = true;
    EXPECT_NE(objectOf(old), nullptr);
}

// A cell ranks at twice the sum of its row and column, and its right border one higher. Cell (2,
// 3) gives 2 × 5 = 10 and its right border 11; cells (0, 2) and (1, 1) share a diagonal and both
// give 4. The doubling leaves the odd ranks free for borders.
TEST_F(WaveSpawnerTest, ACellRanksBetweenItsDiagonalsAndABorderBetweenItsCells) {
    struct Case {
        int32_t row, column;
        bool border;
        int32_t rank;
    };
    const Case cases[] = {{0, 0, false, 0}, {0, 2, false, 4},  {1, 1, false, 4},
                          {0, 1, true, 3},  {2, 3, false, 10}, {2, 3, true, 11}};
    for (const Case& k : cases) {
        WaveSpawner::Anchor anchor;
        EngineBorder* b = nullptr;
        if (k.border) {
            // The border is created if the board has none there yet, so the pointer can be used
            // for ranking without putting a plate on it.
            b = engineField().borderSet.getOrCreateBorder(k.row, k.column, Side::Right);
            anchor.border = b;
        } else {
            anchor.cell = &cell(k.row, k.column);
        }
        EXPECT_EQ(WaveSpawner::resolveDiag(anchor), k.rank) << k.row << ", " << k.column;
    }
    try {
        // A fresh Anchor has neither a cell nor a border. FAIL by default records the failure and
        // returns from the test, so it does not end up in the catch below.
        WaveSpawner::resolveDiag(WaveSpawner::Anchor{});
        FAIL() << "an empty anchor was ranked";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "invalid anchor");
    }
}

// The name functions are static and are asked directly, so this test needs neither a batch nor
// objects for its pieces.
TEST_F(WaveSpawnerTest, CoversAndTilesTakeTheEffectsOfTheirKinds) {
    Field& ef = engineField();
    struct CoverCase {
        Cover* cover;
        bool withEffect;
        const char* destroy;
        const char* spawn;
    };
    // `withEffect` matters only for the removal: honey is listed twice and changes its destroy
    // name while the spawn name stays. The gum row shows the general names, WaveDestroyCover and
    // WaveSpawnGenericCover.
    const CoverCase covers[] = {
        {&keepCover(CoverBound::Make(ef, CoverBound::TYPE_BOUND, 1, false)), false,
         "WaveDestroyCover", "WaveSpawnBounds"},
        {&keepCover(CoverBound::Make(ef, CoverBound::TYPE_HONEY, 1, false)), false,
         "WaveDestroyCover", "WaveSpawnHoney"},
        {&keepCover(CoverBound::Make(ef, CoverBound::TYPE_HONEY, 1, false)), true,
         "WaveDestroyHoneyWithEffect", "WaveSpawnHoney"},
        {&keepCover(CoverBound::Make(ef, CoverBound::TYPE_CHOCOLATE, 1, false)), false,
         "WaveDestroyChocolate", "WaveSpawnChocolate"},
        {&keepCover(CoverBound::Make(ef, CoverBound::TYPE_STATUE, 1, false)), false,
         "WaveDestroyCover", "WaveSpawnStone"},
        {&keepCover(CoverBound::Make(ef, CoverBound::TYPE_HOTLAVA, 1, false)), false,
         "WaveDestroyHotlava", "WaveSpawnHotlava"},
        {&keepCover(CoverBound::Make(ef, CoverBound::TYPE_HOTVOLCANO, 1, false)), false,
         "WaveDestroyCover", "WaveSpawnVolcanoHotlava"},
        {&keepCover(CoverBound::Make(ef, CoverBound::TYPE_AQUARIUM, 1, false)), false,
         "WaveDestroyAquarium", "WaveSpawnAquarium"},
        {&keepCover(CoverBound::Make(ef, CoverBound::TYPE_LEAF, 1, false)), true, "WaveDestroyLeaf",
         "WaveSpawnLeaf"},
        {&keepCover(CoverBound::Make(ef, CoverBound::TYPE_GUM, 1, false)), false,
         "WaveDestroyCover", "WaveSpawnGenericCover"},
        {&keepCover(CoverGarden::Make(ef, 0, true)), false, "WaveDestroyCover",
         "WaveSpawnGardenWithFlower"},
        {&keepCover(CoverGarden::Make(ef, 0, false)), false, "WaveDestroyCover",
         "WaveSpawnGardenEmpty"},
        {&keepCover(CoverTrack::Make(ef, &Side::Left, &Side::Right)), false, "WaveDestroyCover",
         "WaveSpawnTrack"},
    };
    // The names are compared as text, since comparing the pointers would depend on where the
    // strings are stored. The spawn name is printed on failure to tell which row failed.
    for (const CoverCase& k : covers) {
        EXPECT_STREQ(WaveSpawner::getDestroyFXForCover(*k.cover, k.withEffect), k.destroy)
            << k.spawn;
        EXPECT_STREQ(WaveSpawner::getSpawnFXForCover(*k.cover), k.spawn);
    }

    struct TileCase {
        Tile* tile;
        bool hidden;
        const char* destroy;
        const char* spawn;
    };
    // Being hidden changes the destroy name of grass and ice to WaveHideDestroyTile, while the
    // jam, listed as hidden, has its own name. Ice also spawns differently at level 0 than at
    // level 2.
    const TileCase tiles[] = {
        {&keepTile(TileEngineJam::Make(ef)), true, "WaveDestroyJamTile", "WaveSpawnJamTile"},
        {&keepTile(TileEngineGold::Make(ef, 1)), false, "WaveDestroyGrassTile",
         "WaveSpawnGrassTile"},
        {&keepTile(TileEngineGrass::Make(ef)), false, "WaveDestroyTile", "WaveSpawnGrassTile"},
        {&keepTile(TileEngineGrass::Make(ef)), true, "WaveHideDestroyTile", "WaveSpawnGrassTile"},
        {&keepTile(TileEngineIce::Make(ef, 0)), false, "WaveDestroyTile",
         "WaveSpawnIceTile_level0"},
        {&keepTile(TileEngineIce::Make(ef, 2)), true, "WaveHideDestroyTile", "WaveSpawnIceTile"},
    };
    for (const TileCase& k : tiles) {
        EXPECT_STREQ(WaveSpawner::getDestroyFXForTile(*k.tile, k.hidden, false), k.destroy)
            << k.spawn;
        EXPECT_STREQ(WaveSpawner::getSpawnFXForTile(*k.tile, k.hidden), k.spawn) << k.destroy;
    }
}

TEST_F(WaveSpawnerTest, AFrozenBlockerLeavesItsSpawningChipAndRidesOnItAgainAfterTheSpawn) {
    // The object is made first and the cover put on the cell afterwards, so the blocker lies over
    // the chip with an object of its own when the wave begins.
    CoverBound& frozen =
        shownCover(CoverBound::Make(engineField(), CoverBound::TYPE_FROZEN, 1, false), 1, 1);
    CellLayerObject* frozenObject = field().cells().getObjectMapping(frozen);
    ASSERT_NE(frozenObject, nullptr);
    cell(1, 1).putCover(engineField(), &frozen);
    looseCovers.pop_back();  // the board owns it now

    // Only the chip is reported. The blocker stays on the cell through the wave, so what happens
    // to its object follows from the spawn beneath it.
    field().onWaveGenerationBegin(nullptr);
    field().onWaveReplacedChip(&cell(1, 1), &chipAt(1, 1),
                               &hiddenChip(NormalChip::Make(engineField())), false);
    field().onWaveGenerationEnd();
    // The flag is already set before the first step, so the blocker does not travel with the chip
    // in any frame of the spawn.
    EXPECT_TRUE(frozenObject->flags() & CellLayerObject::FLAG_DETACHED);
    // The spawn starts at 0.2 s at the latest and lasts 0.1 s.
    play(0.05);
    EXPECT_TRUE(frozenObject->flags() & CellLayerObject::FLAG_DETACHED);
    // The field's time adds up over both calls: 0.05 s holds one step and 0.5 s sixteen, together
    // 17/32 or about 0.53 s. That is well past the end of the spawn at 0.3 s.
    play(0.5);
    EXPECT_FALSE(frozenObject->flags() & CellLayerObject::FLAG_DETACHED);
}

TEST_F(WaveSpawnerTest, PadlocksWithoutObjectsTakeNoStepOfTheSweep) {
    // The capture is set up before the batch so that whatever the callbacks log falls into it.
    testing_support::LogCapture capture;
    EnginePadlock removed("p1");
    EnginePadlock added("p2");
    field().onWaveGenerationBegin(nullptr);
    // Neither padlock has a loaded cell: the removal and the spawn are not shown.
    field().onWaveReplacedPadlock(&removed, &added);
    field().onWaveGenerationEnd();
    EXPECT_TRUE(ReportFailures(capture).empty());
    EXPECT_EQ(field().waveSpawner.latestStart(), 0);
}

TEST_F(WaveSpawnerTest, NewPadlocksShowOneAfterAnotherAndOneNotShownTakesNoStep) {
    // The first and the third padlock lie on loaded cells (their objects renew their icons in
    // 0.3 s), the second off the board.
    PadlockManager& manager = engineField().padlockManager();
    // A padlock gets its cell and its task before it is handed to the manager, so it is complete
    // when updateActives runs.
    auto padlockOver = [&](const char* guid, int32_t row, int32_t column) {
        auto* padlock = new EnginePadlock(guid);
        padlock->addCell(row, column);
        padlock->addTask(TaskTypeRegistry::Get("stone"), 2);
        manager.add(padlock);
        return padlock;
    };
    EnginePadlock* first = padlockOver("first", 0, 0);
    EnginePadlock* hidden = padlockOver("hidden", 9, 9);
    EnginePadlock* third = padlockOver("third", 3, 3);
    manager.updateActives();
    // SetUp loaded these cells before the padlocks existed, so their loading has to be announced
    // to the padlocks again by hand. (9, 9) is left out, which leaves the second padlock without
    // an object.
    field().padlocks.onCellLoaded(0, 0);
    field().padlocks.onCellLoaded(3, 3);

    field().onWaveGenerationBegin(nullptr);
    // A chip destroyed at (1, 1) starts one step after the first diagonal's, at 0 + 6.5 s.
    field().onWaveReplacedChip(&cell(0, 0), &chipAt(0, 0), nullptr, false);
    field().onWaveReplacedChip(&cell(1, 1), &chipAt(1, 1), nullptr, false);
    // The padlocks show in the order in which they are reported here, and the hidden one is placed
    // between the other two so that a step wasted on it would delay the third.
    field().onWaveReplacedPadlock(nullptr, first);
    field().onWaveReplacedPadlock(nullptr, hidden);
    field().onWaveReplacedPadlock(nullptr, third);
    field().onWaveGenerationEnd();
    const GameConstants& c = field().constants;
    // The third one starts one PadlockSpawnDelay after the first, not two.
    const double latest = c.WaveIndexInterval + c.PadlockSpawnDelay + 0.3;
    // The sum has one WaveIndexInterval for the chip at (1, 1), one PadlockSpawnDelay from the
    // first padlock to the third, and the 0.3 s of its icons. The hold then adds WaveSpawnTime as
    // for any batch.
    EXPECT_DOUBLE_EQ(field().waveSpawner.latestStart(), latest);
    EXPECT_DOUBLE_EQ(field().clock().engineDelay(), latest + c.WaveSpawnTime);
    EXPECT_EQ(field().padlocks.getPadlockObject(hidden), nullptr);
}

// The cell was loaded in SetUp without the honey, so the single load request counted here can only
// come from the wave. It stands for the loaded cell, and unloading that cell takes it back and
// removes the object with it.
TEST_F(WaveSpawnerTest, AWaveCoverCountsTheLoadOfItsCellAndLeavesWithIt) {
    CoverBound& honey =
        keepCover(CoverBound::Make(engineField(), CoverBound::TYPE_HONEY, 1, false));
    cell(2, 2).putCover(engineField(), &honey);
    looseCovers.pop_back();  // the board owns it now
    field().onWaveGenerationBegin(nullptr);
    field().onWaveReplacedCover(&cell(2, 2), nullptr, &honey, false);
    field().onWaveGenerationEnd();
    ASSERT_NE(field().cells().getObjectMapping(honey), nullptr);
    EXPECT_EQ(field().cells().coverLoadRequests(honey), 1);
    field().cells().unloadCell(2, 2);
    EXPECT_EQ(field().cells().getObjectMapping(honey), nullptr);
}

TEST_F(WaveSpawnerTest, AWaveSpawnedTwoByTwoCoverStaysUntilItsLastCellUnloads) {
    // A bookshelf over (1, 1) to (2, 2), its main piece top-left.
    struct Piece {
        int32_t row, column, piece;
    };
    // The numbering runs down the first column and then down the second: piece 1 lies below the
    // main piece, 2 to its right and 3 diagonally across.
    const Piece pieces[] = {{1, 1, 0}, {2, 1, 1}, {1, 2, 2}, {2, 2, 3}};
    std::vector<CoverBookshelfPiece*> shelf;
    for (const Piece& p : pieces) {
        // The whole shelf is on the board, which owns it, before the first piece is reported.
        shelf.push_back(CoverBookshelfPiece::Make(engineField(), p.piece, 2, false));
        cell(p.row, p.column).putCover(engineField(), shelf.back());
    }
    field().onWaveGenerationBegin(nullptr);
    for (size_t i = 0; i < std::size(pieces); ++i)
        field().onWaveReplacedCover(&cell(pieces[i].row, pieces[i].column), nullptr, shelf[i],
                                    false);
    field().onWaveGenerationEnd();
    CoverBookshelfPiece& main = *shelf.front();
    ASSERT_NE(field().cells().getObjectMapping(main), nullptr);
    // The object belongs to the main piece, yet that piece's cell is the first to go. It has to
    // last through the next three unloads, as each cell of the shelf holds it, and may vanish only
    // after the fourth.
    for (size_t i = 0; i < std::size(pieces); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(field().cells().getObjectMapping(main), nullptr) << "gone before its last cell";
        // A placeholder's request goes with its object, at the frame's removal.
        field().cells().unloadCell(pieces[i].row, pieces[i].column);
        // A step of no length lets the field carry out the removals that are due without moving
        // its animations on.
        field().update(0);
    }
    EXPECT_EQ(field().cells().getObjectMapping(main), nullptr);
}

// Ducks and cages play their own spawn effect at their cell's step; a boomberry's berries and
// plate come at once, and go at once; their other pieces sweep as placeholders.
TEST_F(WaveSpawnerTest, TwoByTwoCoversSpawnThroughTheirOwnObjects) {
    Field& ef = engineField();
    struct Block {
        int32_t row, column;
        std::function<Cover*(int32_t piece)> make;
    };
    // Each maker takes just the piece number and hides the other arguments of its kind, so one
    // loop can lay out all three blocks. The row and column are those of the main piece.
    const Block blocks[] = {
        {0, 0, [&](int32_t piece) { return CoverDucksPiece::Make(ef, piece, 3, 3); }},
        {0, 2, [&](int32_t piece) { return CoverCagePiece::Make(ef, piece, 2); }},
        {2, 0, [&](int32_t piece) { return CoverBoomberryPiece::Make(ef, piece, 0); }},
    };
    // The pieces by their offsets from the top-left main piece.
    const int32_t offsets[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    Cover* berries = nullptr;
    field().onWaveGenerationBegin(nullptr);
    for (const Block& block : blocks)
        for (int32_t piece = 0; piece < 4; ++piece) {
            // The piece number picks its offset: piece 3 of the block at (2, 0) lies at (3, 1).
            EngineCell& at = cell(block.row + offsets[piece][0], block.column + offsets[piece][1]);
            Cover* cover = block.make(piece);
            at.putCover(ef, cover);
            field().onWaveReplacedCover(&at, nullptr, cover, false);
            // Of the three blocks only the boomberry starts in row 2, so this keeps its main
            // piece, which is taken away again further down.
            if (block.row == 2 && piece == 0)
                berries = cover;
        }
    field().onWaveGenerationEnd();

    std::map<std::string, std::vector<double>> at;
    for (const Started& s : play(field().clock().engineDelay()))
        at[s.id].push_back(s.at);
    // The ducks' main piece lies at (0, 0), the very start of the sweep, so its effect is noted at
    // the end of the first step.
    EXPECT_EQ(at["CoverDucks_WaveSpawn"], std::vector<double>{Step});
    // Looking up an id that never started gives an empty list. The count is asserted so that
    // reading the first entry below cannot go past its end.
    ASSERT_EQ(at["CageWaveSpawn"].size(), 1u);
    // The cage's cell is two diagonals on.
    EXPECT_GT(at["CageWaveSpawn"][0], Step);
    // The boomberry's cell (2, 0) has the same rank as the cage's (0, 2), yet its plate is noted
    // in the first step: it does not wait for its diagonal.
    EXPECT_EQ(at["BoomberryPlateSpawn"], std::vector<double>{Step});
    EXPECT_EQ(at["BoomberrySpawn"].size(), 8u);
    // Three blocks of four pieces make twelve; the three main pieces spawn through their own
    // objects, which leaves nine placeholders.
    EXPECT_EQ(at["WaveSpawnGenericCover"].size(), 9u);

    ASSERT_NE(berries, nullptr);
    FieldObject* shown = field().cells().getObjectMapping(*berries);
    ASSERT_NE(shown, nullptr);
    // The watch has to be set while the object is alive, since after its removal there is nothing
    // left to ask.
    Gone gone(*shown);
    field().onWaveGenerationBegin(nullptr);
    field().onWaveReplacedCover(&cell(2, 0), berries, nullptr, false);
    field().onWaveGenerationEnd();
    // `starts` still holds everything from the first batch. Its length is taken without making a
    // step, and the entries from there on belong to the removal.
    const size_t before = play(0).size();
    std::map<std::string, int> first;
    // A single step is played, so a berry or plate that waited for a diagonal would be missing
    // from the counts.
    const std::vector<Started> later = play(Step);
    for (size_t i = before; i < later.size(); ++i)
        ++first[later[i].id];
    EXPECT_EQ(first["BoomberryPlateDespawn"], 1);
    EXPECT_EQ(first["BoomberryDespawn"], 8);
    // A further second lets the despawn effects of 0.1 s run out, and the update that follows
    // clears away the finished object.
    play(1);
    field().update(0);
    EXPECT_TRUE(gone.gone());
}

// An ice cream and a bookshelf come hidden, their container faded out so that their parts go
// with it, and play their own spawn effect at their cell's step.
TEST_F(WaveSpawnerTest, IceCreamsAndBookshelvesSpawnThroughTheirOwnObjects) {
    Field& ef = engineField();
    EngineColor* color = board->engine.colors().atIndex(0);
    struct Block {
        int32_t row, column;
        std::function<Cover*(int32_t piece)> make;
    };
    const Block blocks[] = {
        {0, 0,
         [&](int32_t piece) {
             // The piece number is split into row and column: 0 to 3 give (0, 0), (1, 0), (0, 1)
             // and (1, 1), the same order as `offsets`. The two must stay in step, or a piece
             // would land on the wrong cell.
             return CoverIceCreamPiece::Make(ef, piece % 2, piece / 2, color, false);
         }},
        {2, 2, [&](int32_t piece) { return CoverBookshelfPiece::Make(ef, piece, 3, false); }},
    };
    const int32_t offsets[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    std::vector<Cover*> mains;
    field().onWaveGenerationBegin(nullptr);
    for (const Block& block : blocks)
        for (int32_t piece = 0; piece < 4; ++piece) {
            EngineCell& at = cell(block.row + offsets[piece][0], block.column + offsets[piece][1]);
            Cover* cover = block.make(piece);
            at.putCover(ef, cover);
            field().onWaveReplacedCover(&at, nullptr, cover, false);
            if (piece == 0)
                mains.push_back(cover);
        }
    // This is checked before the batch is closed, so the objects must have been hidden when their
    // covers were reported. Hidden any later, they could be seen whole before their spawn.
    for (Cover* main : mains) {
        FieldObject* shown = field().cells().getObjectMapping(*main);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->containerTransform()->alpha.base(), 0) << shown->className();
    }
    field().onWaveGenerationEnd();

    std::map<std::string, std::vector<double>> at;
    for (const Started& s : play(field().clock().engineDelay()))
        at[s.id].push_back(s.at);
    // The ice cream lies at (0, 0), first in the sweep, and is noted in the first step.
    EXPECT_EQ(at["CoverIceCream_WaveSpawn"], std::vector<double>{Step});
    ASSERT_EQ(at["BookshelfWaveSpawn"].size(), 1u);
    EXPECT_GT(at["BookshelfWaveSpawn"][0], Step) << "its cell is four diagonals on";
    // Two blocks of four pieces less their two main pieces leave six placeholders.
    EXPECT_EQ(at["WaveSpawnGenericCover"].size(), 6u);
}

}  // namespace
}  // namespace match3

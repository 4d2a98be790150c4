// A named wave of a level stamped onto a board that is being played: one listener bracket, the
// pieces in place at once, and the game goes on over the stamped board.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/engine/observer/BracketChecker.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Cell.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayOptions.h"
#include "random/JavaLCG.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Counts the lines that contain the text, not exact matches, so a common prefix takes in a whole
// family: "onWaveReplaced" matches the chip, cover, plate, padlock and fossil records alike.
size_t count(const std::vector<std::string>& lines, const std::string& call) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        return line.find(call) != std::string::npos;
    }));
}

class LiveGame {
public:
    // Puts the wave into the level, then sets constants and listener before the engine is
    // initialized, so that reports made while the board is built are in the transcript as well.
    // The closing runTurn brings the opening board to the end of its turn, so the first playMove
    // starts from there.
    explicit LiveGame(int32_t seed) {
        instance_.level =
            PlayFiles::ReadLevel(std::string(GEMVALE_TEST_DATA) + "/levels/play-plain.match3");
        instance_.seed = seed;
        Wave* wave = Wave::Create("storm");
        wave->cells.getCell(2, 2).covers.put(CoverTemplate::Make(CoverRegistry::Stone(0)));
        wave->cells.getCell(3, 3).setChip(
            ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Colorless), nullptr));
        wave->cells.getCell(4, 4).covers.put(CoverTemplate::Make(CoverRegistry::Chocolate(0)));
        instance_.level->appendWave(wave);
        env_.allowFinish = true;
        engine.setConstants(&gameConstants());
        engine.setListener(&listener);
        engine.initializeFromLevel(instance_, EnginePresetRegistry::Default(), &env_);
        runTurn();
    }
    // Disposes the engine in the destructor body, while the listener and environment it was given
    // by pointer still exist; members are destroyed after the body has run.
    ~LiveGame() { engine.dispose(); }

    // Until the turn has ended; false when the game is over.
    bool runTurn() {
        // States are single objects compared by address. Time advances from the engine's own
        // timestamp, and the loop ends when the state leaves Yield or simulate reports completion,
        // whichever comes first.
        while (&engine.state() == &EngineState::Yield) {
            if (engine.simulate(engine.timestamp() + PlayOptions::TicksPerCall) ==
                Match3Engine::SimulationCompleted)
                break;
        }
        listener.mark("turn");
        // True for each state but GameOver, Error included, which is why the test looks for Error
        // itself at the end.
        return &engine.state() != &EngineState::GameOver;
    }

    // The best move of the finder, played to the end of its turn; false when none was played.
    bool playMove() {
        // The finder draws from a generator of the game's own, set from the engine's before each
        // search, instead of being handed the engine's.
        rng_.scrambleFrom(engine.rng().rng());
        finder_.start(engine.field(), rng_, engine.hint().suggestion);
        while (!finder_.process()) {
        }
        EngineMove* move = finder_.getBestMove();
        // A null move means the finder had nothing to offer and must be tested before the
        // dereference. A refused move ends here too, with no turn run and no mark written.
        if (!move || !engine.moveProcessor().submitMove(*move).valid)
            return false;
        return runTurn();
    }

    // Dereferences without a check, so the position has to be on the board.
    EngineCell& cell(int32_t row, int32_t column) {
        return *engine.field().getAnyCell(row, column);
    }

    Match3Engine engine;
    RecordingListener listener;

private:
    LevelInstance instance_;
    Match3Environment env_;
    BestMoveFinder finder_;
    kestrel::JavaLCG rng_;
};

TEST(WaveLiveBoardTest, ANamedWaveStampedBetweenMovesIsOneBracketAndTheGameGoesOn) {
    for (int32_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        LiveGame game(seed);
        ASSERT_TRUE(game.playMove());
        // The chip and its colour are read before the stamping because the wave replaces this
        // chip. Afterwards the old pointer serves as an address to compare with and is not
        // dereferenced.
        Chip* before = game.cell(3, 3).currentChip;
        ASSERT_NE(before, nullptr);
        const EngineColor* color = before->getColor();
        const size_t start = game.listener.lines().size();

        ASSERT_TRUE(game.engine.field().waveGenerator().spawnWaveByName("storm"));
        // A copy of the lines from the stamping alone: start is the transcript's length just
        // before it, and later moves cannot add to the copy.
        const std::vector<std::string> stamp(game.listener.lines().begin() + start,
                                             game.listener.lines().end());
        ASSERT_FALSE(stamp.empty());
        EXPECT_NE(stamp.front().find("onWaveGenerationBegin(Wave#"), std::string::npos);
        EXPECT_NE(stamp.back().find("onWaveGenerationEnd()"), std::string::npos);
        EXPECT_EQ(count(stamp, "onWaveGenerationBegin"), 1u);
        EXPECT_EQ(count(stamp, "onWaveGenerationEnd"), 1u);
        // Taking off the opening and closing lines must leave replacement records and nothing
        // else: a stamp of six lines needs four of them.
        EXPECT_EQ(stamp.size() - 2, count(stamp, "onWaveReplaced")) << "only records inside";
        EXPECT_EQ(game.engine.field().getWavesSpawnedCount(), 1);

        EXPECT_NE(game.cell(2, 2).covers.find(CoverLayer::Stone), nullptr);
        EXPECT_EQ(game.cell(2, 2).currentChip, nullptr) << "the stone took the chip's place";
        EXPECT_NE(game.cell(4, 4).covers.find(CoverLayer::Chocolate), nullptr);
        Chip* stamped = game.cell(3, 3).currentChip;
        ASSERT_NE(stamped, nullptr);
        EXPECT_NE(stamped, before);
        EXPECT_EQ(stamped->getColor(), color) << "a colourless wave chip keeps the cell's colour";

        // Up to five more moves. Stopping early is accepted, since the game may end or the finder
        // may have no move left.
        for (int32_t move = 0; move < 5 && game.playMove(); ++move) {
        }
        EXPECT_NE(&game.engine.state(), &EngineState::Error);
        // Checks the whole transcript from the building of the board on, so a bracket left open by
        // the stamping would show up against the later turns.
        EXPECT_TRUE(BracketChecker::Check(game.listener.lines()).empty());
    }
}

}  // namespace

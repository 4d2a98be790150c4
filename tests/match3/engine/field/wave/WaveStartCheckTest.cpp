// A level's waves are checked when the engine starts: a wave that could never be stamped on
// this board refuses the level, naming the wave, before any move is played, whether the
// level script stamps it at once or turns later.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Cell.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/fossil/FossilType.h"
#include "match3/play/PlayFiles.h"

using namespace match3;
using match3::testing::gameConstants;

namespace {

const std::string Levels = std::string(GEMVALE_TEST_DATA) + "/levels/";

struct Case {
    const char* name;
    // Fills the wave "late" of the 8 x 8 board of play-plain.
    void (*fill)(Wave& wave);
    // A script that stamps the wave at turn 3 only.
    bool stampedLater;
    // Empty when the level starts.
    const char* code;
    const char* message;
};

void fossilAt(Wave& wave, int32_t row, int32_t column) {
    wave.fossils.add(
        FossilTemplate::Make(FossilType::Fossil_2x1, row, column, FossilRotation::Base));
}

const Case Cases[] = {
    {"fossil over a missing cell", [](Wave& w) { fossilAt(w, 7, 3); }, false,
     "invalid_fossil_placement",
     "Wave 'late': the fossil at row 7, column 3 lies over row 8, column 3, which has no cell"},
    {"the same wave stamped by the script at turn 3", [](Wave& w) { fossilAt(w, 7, 3); }, true,
     "invalid_fossil_placement",
     "Wave 'late': the fossil at row 7, column 3 lies over row 8, column 3, which has no cell"},
    {"egg without its data",
     [](Wave& w) {
         w.cells.getCell(2, 2).setChip(ChipTemplate::Make(ChipRegistry::Egg(0), nullptr));
     },
     false, "missing_chip_data",
     "Wave 'late': Chip 'egg' at row 2, column 2 has no container data saying what it holds"},
    // Content over a position without a cell is skipped when stamped, so it refuses nothing.
    {"a chip and an egg outside the board, a fossil on it",
     [](Wave& w) {
         w.cells.getCell(9, 9).setChip(ChipTemplate::Make(ChipRegistry::Egg(0), nullptr));
         w.cells.getCell(0, 0).setChip(
             ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Blue), nullptr));
         fossilAt(w, 6, 3);
     },
     true, "", ""},
};

}  // namespace

TEST(WaveStartCheck, AWaveThatCouldNeverBeStampedRefusesTheLevelAtStart) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        LevelInstance instance;
        instance.level = PlayFiles::ReadLevel(Levels + "play-plain.match3");
        instance.seed = 1;
        instance.level->appendWave(Wave::Create("early"));
        Wave* wave = Wave::Create("late");
        c.fill(*wave);
        instance.level->appendWave(wave);
        if (c.stampedLater) {
            ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "later");
            chunk->copySource(
                "OnRest(function() if Turn() == 3 then DoWave('late', function() end) end "
                "Repeat() end)\n");
            instance.level->script.addChunk(chunk);
        }
        Match3Environment env;
        NullListener quiet;
        auto engine = std::make_unique<Match3Engine>();
        engine->setConstants(&gameConstants());
        engine->setListener(&quiet);
        try {
            engine->initializeFromLevel(instance, EnginePresetRegistry::Default(), &env);
            EXPECT_STREQ(c.code, "") << "started";
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.why(), c.message);
        }
        engine->dispose();
    }
}

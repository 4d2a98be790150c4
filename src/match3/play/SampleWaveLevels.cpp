/*
 * Builds two levels on the same kind of board from three waves of three stones, differing in what
 * brings the waves on. In one the start-up and repeat flags decide, in the other a script spawns
 * them by name. Both get their waves from one helper and append them to the level, and the names
 * given there must match the ones in the script text.
 */
#include "match3/level/Cell.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Wave.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/play/SampleLevelParts.h"
#include "match3/play/SampleLevels.h"

namespace match3 {

using namespace sample;

namespace {

// Three stones across the given row, in columns 2, 4 and 6.
Wave* stoneWave(const char* name, int32_t row, bool startup, bool repeat) {
    Wave* wave = Wave::Create(name);
    wave->startup = startup;
    wave->repeat = repeat;
    for (int32_t column : {2, 4, 6})
        wave->cells.getCell(row, column).covers.put(CoverTemplate::Make(CoverRegistry::Stone(0)));
    return wave;
}

}  // namespace

std::unique_ptr<Level> SampleLevels::Waves() {
    auto level = board(9, 5, 30);
    level->appendWave(stoneWave("opening", 4, true, false));
    level->appendWave(stoneWave("second", 2, false, false));
    level->appendWave(stoneWave("again", 6, false, true));
    // The opening and second waves bring 3 + 3 stones, so the other 9 take three rounds of the
    // repeating wave.
    task(*level, "stone", 15);
    return level;
}

std::unique_ptr<Level> SampleLevels::Scripted() {
    auto level = board(9, 5, 30);
    // The start-up flag is off because the script spawns this wave itself with SpawnWave.
    level->appendWave(stoneWave("opening", 4, false, false));
    level->appendWave(stoneWave("second", 2, false, false));
    level->appendWave(stoneWave("again", 6, false, true));
    // One pass of the three waves is enough: 3 * 3 = 9.
    task(*level, "stone", 9);
    ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "scripted");
    chunk->copySource(
        "Generator.Define('mix', '1, 2, 3')\n"
        "OnStart(function()\n"
        "  ShowTutorialDialog('stones', 'Match beside the stones')\n"
        "  Say('Clear the stones!', 'top'); Wait(1)\n"
        "end)\n"
        "Do(function() SpawnWave('opening'); Camera.Move(Frame()); Wait(0.5) end)\n"
        "When('Score() >= 3', function() Print('three', Score()) end)\n"
        "DoWave({'second', 'again'}, function() Print('waves done', Turn()) end)\n"
        "OnTurnStart(function() turns = (turns or 0) + 1; Repeat() end)\n"
        "OnScore('Score() >= 6', function() Print('six', Score(), turns) end)\n");
    level->script.addChunk(chunk);
    return level;
}

}  // namespace match3

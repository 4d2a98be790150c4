// The scripted special generation fixture, tests/data/levels/play-scripted-specialgen.match3:
// the special generation board without generators of its own, whose level script makes them
// (diamonds spawned from the start, food handed to the generators, gold tiles and a changed food
// chance from turn 8, the tiles alone from turn 16). Its games from three seeds are recorded in
// tests/data/levels/play-script-transcripts.txt, as the headless player's fixtures are in
// play-transcripts.txt. Run the tests with GEMVALE_UPDATE_HASHES=1 to write the level file and
// the records afresh, then review their diffs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "match3/engine/observer/BracketChecker.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Level.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/TranscriptHash.h"
#include "utils/ByteArray.h"

using namespace match3;
using match3::testing::gameConstants;

namespace {

const std::string Levels = std::string(GEMVALE_TEST_DATA) + "/levels/";
const std::string File = "play-scripted-specialgen.match3";
const std::string RecordFile = Levels + "play-script-transcripts.txt";
constexpr int32_t Seeds[] = {1, 2, 3};

constexpr const char* Script =
    "diamonds = SpecialGen.new(SpecialGen.Diamond, SpecialGen.Spawn, 2, 30, 1, 4)\n"
    "food = SpecialGen.new(SpecialGen.Food, SpecialGen.Generate, 2, 40)\n"
    "local tiles = SpecialGen.new(SpecialGen.Tile, SpecialGen.Spawn, 3, 25)\n"
    "SpecialGen.enableOnly(diamonds)\n"
    "food:enabled(true)\n"
    "OnTurnStart(function()\n"
    "  local turn = Turn()\n"
    "  if turn == 8 then\n"
    "    tiles:enabled(true); food:percent(1, 3)\n"
    "    Print('tiles too', diamonds:count(), food:percent())\n"
    "  end\n"
    "  if turn == 16 then\n"
    "    SpecialGen.enableOnly(tiles)\n"
    "    Print('tiles only', diamonds:count(), food:percent())\n"
    "  end\n"
    "  Repeat()\n"
    "end)\n";

std::unique_ptr<Level> build() {
    std::unique_ptr<Level> level = PlayFiles::ReadLevel(Levels + "play-special-generation.match3");
    for (const SpecialGeneratorType* type : SpecialGeneratorType::All)
        level->removeSpecialGenerator(*type);
    ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "specialgen");
    chunk->copySource(Script);
    level->script.addChunk(chunk);
    return level;
}

bool updating() {
    const char* flag = std::getenv("GEMVALE_UPDATE_HASHES");
    return flag && std::string(flag) == "1";
}

size_t count(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace

TEST(ScriptedSpecialGeneration, TheKeptFixtureIsWhatTheWriterMakes) {
    kestrel::ByteArray bytes;
    LevelWriter().saveText(*build(), bytes);
    if (updating()) {
        std::ofstream out(Levels + File, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.bytes().data()),
                  static_cast<std::streamsize>(bytes.bytes().size()));
        ASSERT_TRUE(out.good());
        return;
    }
    std::ifstream in(Levels + File, std::ios::binary);
    const std::string kept{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(kept == bytes.view()) << "rewrite with GEMVALE_UPDATE_HASHES=1";
}

TEST(ScriptedSpecialGeneration, PlaysTheRecordedGamesWithTheScriptsGenerators) {
    std::map<std::string, std::string> recorded;
    {
        std::ifstream in(RecordFile);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string file, seed;
            fields >> file >> seed;
            recorded[file + " " + seed] = line;
        }
    }
    std::vector<std::string> written{
        "# Transcript hashes of the scripted special generation games "
        "(ScriptedSpecialGenerationTest).",
        "# Regenerate: GEMVALE_UPDATE_HASHES=1 build/match3_level_tests "
        "--gtest_filter='ScriptedSpecialGeneration.*'",
    };
    HeadlessPlayer player(gameConstants());
    player.setLevel(PlayFiles::ReadLevel(Levels + File));
    std::vector<std::string> first;
    for (int32_t seed : Seeds) {
        SCOPED_TRACE(seed);
        PlayOptions options;
        options.seed = seed;
        RecordingListener listener;
        const PlayResult result = player.play(options, &listener);
        const std::vector<std::string>& lines = listener.lines();
        EXPECT_NE(result.outcome, PlayResult::Outcome::Stopped) << result.reason;
        EXPECT_EQ(BracketChecker::Check(lines), std::vector<std::string>());
        EXPECT_EQ(count(lines, "onError"), 0u);
        EXPECT_GT(count(lines, "onSpecialGeneratorGenerationBegin"), 0u);
        EXPECT_GT(count(lines, "onWaveReplacedChip"), 0u) << "spawned diamonds";
        EXPECT_GT(count(lines, "onWaveReplacedTile"), 0u) << "spawned gold tiles";
        std::ostringstream record;
        record << File << " " << seed << " " << TranscriptHash::Hex(TranscriptHash::Of(lines))
               << " " << result.summary() << " score=" << result.score
               << " moves=" << result.moves.size();
        written.push_back(record.str());
        if (seed == Seeds[0])
            first = lines;
        if (updating())
            continue;
        const auto it = recorded.find(File + " " + std::to_string(seed));
        ASSERT_NE(it, recorded.end()) << "no recorded hash; run with GEMVALE_UPDATE_HASHES=1";
        EXPECT_EQ(record.str(), it->second);
    }
    PlayOptions again;
    again.seed = Seeds[0];
    RecordingListener listener;
    player.play(again, &listener);
    EXPECT_TRUE(listener.lines() == first) << "a replayed seed differs";
    if (updating()) {
        std::ofstream out(RecordFile, std::ios::binary);
        for (const std::string& line : written)
            out << line << "\n";
        ASSERT_TRUE(out.good()) << "cannot write " << RecordFile;
    }
}

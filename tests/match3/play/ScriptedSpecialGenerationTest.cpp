// The scripted special generation fixture, tests/data/levels/play-scripted-specialgen.match3
// (SampleLevels::ScriptedSpecialGeneration): the generators its level script makes place their
// pieces, and a replayed seed plays the same game. Its transcript hashes are recorded with the
// other fixtures' in play-transcripts.txt.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/observer/BracketChecker.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"

using namespace match3;
using match3::testing::gameConstants;

namespace {

const std::string Fixture =
    std::string(GEMVALE_TEST_DATA) + "/levels/play-scripted-specialgen.match3";

// Counts lines that contain the text, not occurrences: a line with the text twice adds one.
size_t count(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace

// One player plays four games on a level set once, each with a new listener. Besides the script's
// pieces, each of the first three games must end by itself, with properly paired reports and no
// error.
TEST(ScriptedSpecialGeneration, TheScriptsGeneratorsPlaceTheirPieces) {
    HeadlessPlayer player(gameConstants());
    player.setLevel(PlayFiles::ReadLevel(Fixture));
    std::vector<std::string> first;
    for (int32_t seed : {1, 2, 3}) {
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
        // Seed 1 is kept for the comparison after the loop.
        if (seed == 1)
            first = lines;
    }
    PlayOptions again;
    again.seed = 1;
    RecordingListener listener;
    player.play(again, &listener);
    // The games with seeds 2 and 3 lie between the two compared here, so anything they left in the
    // player would change this transcript. Comparing inside EXPECT_TRUE keeps a failure from
    // printing both transcripts in full.
    EXPECT_TRUE(listener.lines() == first) << "a replayed seed differs";
}

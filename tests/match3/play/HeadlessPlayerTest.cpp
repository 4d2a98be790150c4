// Whole games played headless: every fixture level from several seeds to its end, each
// game's full listener transcript compared by hash with tests/data/levels/play-transcripts.txt.
// The hashes change whenever the engine's reports change; run the tests with
// GEMVALE_UPDATE_HASHES=1 to write the file afresh, then review its diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/engine/observer/BracketChecker.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Cell.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayWarnings.h"
#include "match3/play/SampleLevels.h"
#include "match3/play/TranscriptHash.h"

using namespace match3;
using match3::testing::gameConstants;

namespace {

const std::string Levels = std::string(GEMVALE_TEST_DATA) + "/levels/";
// The demo level lies outside the test data, so this path climbs two directories from
// GEMVALE_TEST_DATA before going down into data/levels.
const std::string Demo = std::string(GEMVALE_TEST_DATA) + "/../../data/levels/demo.match3";
const std::string HashFile = Levels + "play-transcripts.txt";
// The first seed has a second duty: the transcript test plays it once more after the others and
// expects an identical game.
constexpr int32_t Seeds[] = {1, 2, 3};
// These names are looked up by the plain file name of a sample entry, without folder or preset
// suffix, so a renamed fixture has to be renamed here too or it silently loses its games under the
// second preset.
const std::set<std::string> BothPresets{
    "play-bonuses.match3",   "play-special-chips.match3", "play-waterfish.match3",
    "play-road-walk.match3", "play-collectibles.match3",  "play-critters.match3",
};

// For the demo entry the file name plays no part in the path; the others are resolved inside the
// levels folder.
std::string pathOf(const SampleLevels::Entry& entry) {
    return entry.demo ? Demo : Levels + entry.file;
}

PlayOptions optionsFor(int32_t seed) {
    PlayOptions options;
    options.seed = seed;
    return options;
}

struct Game {
    PlayResult result;
    std::vector<std::string> lines;
};

// The listener lives only for this call, so its lines are stored in the returned Game. The player
// is passed in by reference and keeps its engine and level, which lets callers play several games
// in a row on one player.
Game play(HeadlessPlayer& player, const PlayOptions& options) {
    RecordingListener listener;
    Game game;
    game.result = player.play(options, &listener);
    game.lines = listener.lines();
    return game;
}

// "<file> <seed> <hash> <outcome> <score> <moves>", the key being "<file> <seed>".
std::string recordOf(const std::string& file, int32_t seed, const Game& game) {
    std::ostringstream line;
    // The summary holds a space itself, as in "won (goal_reached)", so a record can't be split
    // into a fixed set of fields. Only the first two, file and seed, are read back on their own,
    // which means a file name must not contain blanks.
    line << file << " " << seed << " " << TranscriptHash::Hex(TranscriptHash::Of(game.lines)) << " "
         << game.result.summary() << " score=" << game.result.score
         << " moves=" << game.result.moves.size();
    return line.str();
}

std::map<std::string, std::string> readRecords() {
    std::map<std::string, std::string> records;
    std::ifstream in(HashFile);
    std::string line;
    while (std::getline(in, line)) {
        // The emptiness test has to come first, since line[0] is looked at next. Lines with '#'
        // are the header that the transcript test writes at the top of the file.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string file, seed;
        fields >> file >> seed;
        // The line is stored unsplit because the test compares it as a whole. If a key occurs
        // twice, the later line wins.
        records[file + " " + seed] = line;
    }
    return records;
}

// Only the exact value "1" switches updating on; an unset variable, "0" or "true" leaves the run
// comparing.
bool updating() {
    const char* flag = std::getenv("GEMVALE_UPDATE_HASHES");
    return flag && std::string(flag) == "1";
}

}  // namespace

// Each game is turned into one record line, which is gathered in `written` and, outside update
// mode, compared with the line kept under the same key. Updating skips only that comparison: the
// checks on outcome, moves, brackets and replay still run. The file is rewritten once, after the
// last level, so its order is that of the samples, then presets, then seeds.
TEST(HeadlessPlayer, EveryFixtureLevelPlaysToItsEndWithTheRecordedTranscript) {
    const std::map<std::string, std::string> recorded = readRecords();
    std::vector<std::string> written{
        "# Transcript hashes of the headless player's games (HeadlessPlayerTest).",
        "# Regenerate: GEMVALE_UPDATE_HASHES=1 build/match3_level_tests "
        "--gtest_filter='HeadlessPlayer.*'",
    };
    for (const SampleLevels::Entry& entry : SampleLevels::All()) {
        // One player serves all presets and seeds of an entry, so every game but the first starts
        // on an engine that has been used before. State left over from an earlier game would show
        // up as a changed transcript.
        HeadlessPlayer player(gameConstants());
        player.setLevel(PlayFiles::ReadLevel(pathOf(entry)));
        // The bonus, special-chip and obstacle fixtures play under the alternate preset too,
        // recorded as "<file>@<preset>".
        std::vector<const Match3EnginePreset*> presets = {nullptr};
        // The null preset comes first and its records carry the bare file name; the alternate one
        // is added only for the listed fixtures, giving them six recorded games instead of three.
        if (BothPresets.count(entry.file))
            presets.push_back(&EnginePresetRegistry::OrbhavenNew);
        for (const Match3EnginePreset* preset : presets) {
            const std::string file = preset ? entry.file + "@" + preset->id() : entry.file;
            const auto options = [&](int32_t seed) {
                PlayOptions o = optionsFor(seed);
                o.preset = preset;
                return o;
            };
            std::vector<std::string> firstSeed;
            for (int32_t seed : Seeds) {
                SCOPED_TRACE(file + " seed " + std::to_string(seed));
                const Game game = play(player, options(seed));
                // A stopped game was cut off by a cap, so its transcript would not be that of a
                // finished game; won and lost are both accepted.
                EXPECT_NE(game.result.outcome, PlayResult::Outcome::Stopped) << game.result.reason;
                EXPECT_FALSE(game.result.moves.empty());
                // Comparing with an empty list, rather than asking whether the result is empty,
                // makes a failure print the entries the checker returned.
                EXPECT_EQ(BracketChecker::Check(game.lines), std::vector<std::string>());
                const std::string line = recordOf(file, seed, game);
                written.push_back(line);
                // Kept for the replay after the seed loop. It must be taken before the `continue`
                // below, or the replay would be compared with nothing in update mode.
                if (seed == Seeds[0])
                    firstSeed = game.lines;
                if (updating())
                    continue;
                const auto it = recorded.find(file + " " + std::to_string(seed));
                // This has to be an ASSERT, because the iterator is dereferenced next. It leaves
                // the whole test, so one missing record also keeps the remaining levels from being
                // played.
                ASSERT_NE(it, recorded.end())
                    << "no recorded hash; run with GEMVALE_UPDATE_HASHES=1";
                // The whole line is compared, not just the hash: a hash says only that something
                // differs, while outcome, score and number of moves give a first hint of what.
                EXPECT_EQ(line, it->second);
            }
            // The same seed again, on an engine that played other games since, gives the same
            // transcript line for line.
            const Game again = play(player, options(Seeds[0]));
            // The vectors are compared inside EXPECT_TRUE so that a failure prints the short
            // message and not two full transcripts.
            EXPECT_TRUE(again.lines == firstSeed) << file << ": a replayed seed differs";
        }
    }
    if (updating()) {
        // Opening the stream empties the old file. Binary mode keeps "\n" a single byte on each
        // platform, so the written file doesn't depend on where it was made.
        std::ofstream out(HashFile, std::ios::binary);
        for (const std::string& line : written)
            out << line << "\n";
        // One check after the loop also covers a failed open, since the stream's error state stays
        // set through all the writes that follow.
        ASSERT_TRUE(out.good()) << "cannot write " << HashFile;
    }
}

// Each sample is built in memory, written in the encoding its entry asks for and compared byte for
// byte with the kept file. A change to a sample or to the writer therefore needs the files made
// again, and the transcript records may change with them.
TEST(HeadlessPlayer, KeptLevelFilesAreWhatTheWriterMakes) {
    for (const SampleLevels::Entry& entry : SampleLevels::All()) {
        SCOPED_TRACE(entry.file);
        auto level = entry.make();
        kestrel::ByteArray bytes;
        if (entry.compressed)
            LevelWriter().saveBinary(*level, bytes);
        else
            LevelWriter().saveText(*level, bytes);
        std::ifstream in(pathOf(entry), std::ios::binary);
        // The buffer iterators take the raw bytes, without skipping white space as formatted input
        // would. A file that can't be opened gives an empty string and so fails the comparison
        // with the written level.
        const std::string kept{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(kept == bytes.view()) << "regenerate with gemvale_make_levels <tree root>";
        std::string encoding;
        // The level itself is dropped here; the call is made for the encoding it reports, which
        // shows that the reader tells the two forms apart by itself.
        PlayFiles::ReadLevel(pathOf(entry), &encoding);
        EXPECT_EQ(encoding, entry.compressed ? LevelGenericParser::TYPE_COMPRESSED
                                             : LevelGenericParser::TYPE_SOURCE);
    }
}

TEST(HeadlessPlayer, BothEncodingsOfALevelPlayTheSameGame) {
    std::vector<std::vector<std::string>> transcripts;
    // The order fixes the indices used below: transcripts[0] comes from the text form,
    // transcripts[1] from the compressed one.
    for (bool compressed : {false, true}) {
        auto level = SampleLevels::Plain();
        kestrel::ByteArray bytes;
        if (compressed)
            LevelWriter().saveBinary(*level, bytes);
        else
            LevelWriter().saveText(*level, bytes);
        auto read = std::make_unique<Level>();
        LevelGenericParser().parseData(*read, bytes);
        HeadlessPlayer player(gameConstants());
        player.setLevel(std::move(read));
        PlayOptions options;
        options.seed = 11;
        transcripts.push_back(play(player, options).lines);
    }
    EXPECT_TRUE(transcripts[0] == transcripts[1]);
    // Two empty transcripts would also be equal, so this makes sure that a game was really
    // recorded.
    EXPECT_FALSE(transcripts[0].empty());
}

TEST(HeadlessPlayer, ResultListsEveryMoveWithTheScoreAndMovesLeft) {
    HeadlessPlayer player(gameConstants());
    player.setLevel(SampleLevels::Plain());
    PlayOptions options;
    options.seed = 5;
    // With finishing switched off and no score goal set, running out of moves is the one ending
    // this test expects, which makes the number of moves predictable.
    options.allowFinish = false;
    const PlayResult result = player.play(options);
    // Without a goal that can be reached the game is lost when the moves run out.
    EXPECT_EQ(result.outcome, PlayResult::Outcome::Lost);
    EXPECT_EQ(result.reason, PlayResult::OutOfMoves);
    EXPECT_EQ(result.moves.size(), 20u);
    EXPECT_EQ(result.movesLeft, 0);
    for (size_t i = 0; i < result.moves.size(); ++i) {
        // The level gives 20 moves and each one played costs one: after the move at index 0 there
        // are 19 left, after the one at index 19 there are 0. The cast keeps the subtraction
        // signed.
        EXPECT_EQ(result.moves[i].movesLeftAfter, 19 - static_cast<int32_t>(i));
        // rfind with position 0 can match only at the very start, so this is a prefix test on the
        // two forms that Describe produces.
        EXPECT_TRUE(result.moves[i].move.rfind("swap ", 0) == 0 ||
                    result.moves[i].move.rfind("tap ", 0) == 0)
            << result.moves[i].move;
    }
    EXPECT_EQ(result.moves.back().scoreAfter, result.score);
    EXPECT_FALSE(player.environment().allowFinish);
    // No score goal was given in the options, and -1 is how the environment shows that.
    EXPECT_EQ(player.environment().scoreGoal, -1);
}

// The same result object is filled first by a longer game and then by the short one. Whatever the
// second call failed to reset would differ from the result of the same short game in a fresh
// object.
TEST(HeadlessPlayer, AResultPlayedIntoAgainHoldsOnlyTheNewGame) {
    HeadlessPlayer player(gameConstants());
    player.setLevel(SampleLevels::Plain());
    PlayOptions options;
    options.seed = 5;
    options.maxTurns = 3;
    const PlayResult fresh = player.play(options);
    PlayResult reused;
    PlayOptions longer;
    longer.seed = 7;
    player.play(longer, nullptr, reused);
    // Without this the test could pass for nothing: leftover moves are visible only if the first
    // game stored more of them than the capped one, which has at most three.
    ASSERT_GT(reused.moves.size(), fresh.moves.size());
    player.play(options, nullptr, reused);
    EXPECT_EQ(reused.summary(), fresh.summary());
    EXPECT_EQ(reused.score, fresh.score);
    EXPECT_EQ(reused.movesLeft, fresh.movesLeft);
    EXPECT_EQ(reused.turns, fresh.turns);
    EXPECT_EQ(reused.simulateCalls, fresh.simulateCalls);
    EXPECT_EQ(reused.ticks, fresh.ticks);
    // An ASSERT, because the loop below uses the indices of one list on both.
    ASSERT_EQ(reused.moves.size(), fresh.moves.size());
    for (size_t i = 0; i < fresh.moves.size(); ++i) {
        EXPECT_EQ(reused.moves[i].move, fresh.moves[i].move) << i;
        EXPECT_EQ(reused.moves[i].turn, fresh.moves[i].turn) << i;
        EXPECT_EQ(reused.moves[i].scoreAfter, fresh.moves[i].scoreAfter) << i;
        EXPECT_EQ(reused.moves[i].ticks, fresh.moves[i].ticks) << i;
    }
}

TEST(HeadlessPlayer, DescribesSwapsAndTapsByTheirCells) {
    EXPECT_EQ(HeadlessPlayer::Describe(*EngineMovePtr(InteractMoveSwap::Make(0, 2, 0, 3))),
              "swap 0,2 > 0,3");
    // The second swap runs from the higher coordinate to the lower, so it shows that the two cells
    // are printed in the order given and not sorted.
    EXPECT_EQ(HeadlessPlayer::Describe(*EngineMovePtr(InteractMoveSwap::Make(19, 10, 18, 10))),
              "swap 19,10 > 18,10");
    EXPECT_EQ(HeadlessPlayer::Describe(*EngineMovePtr(InteractMoveUse::Make(4, 17))), "tap 4,17");
}

TEST(HeadlessPlayer, AScoreGoalOfOneIsReachedByTheFirstScore) {
    HeadlessPlayer player(gameConstants());
    player.setLevel(SampleLevels::Plain());
    PlayOptions options;
    // Finishing is switched off so that a win can come only from the score goal, not from the
    // level's tasks.
    options.allowFinish = false;
    options.scoreGoal = 1;
    const PlayResult result = player.play(options);
    if (result.score > 0) {
        EXPECT_EQ(result.summary(), "won (goal_reached)");
    } else {
        // No goal task counts yet, so nothing scores.
        EXPECT_EQ(result.summary(), "lost (out_of_moves)");
    }
}

TEST(HeadlessPlayer, ABoardThatCascadesForEverIsStoppedAtTheTickCap) {
    // Generators without weight drop chips of one colour for ever.
    auto level = SampleLevels::Plain();
    for (size_t i = 0; i < level->field.generators.count(); ++i) {
        // Taken by reference so that the level's own generator is changed. The defaults have to be
        // off as well as the weights at zero, as the board is meant to use these weights and not
        // the default ones.
        Generator& generator = *level->field.generators.at(i);
        generator.setUseDefaults(false);
        generator.resetWeightsToZero();
    }
    HeadlessPlayer player(gameConstants());
    player.setLevel(std::move(level));
    PlayOptions options;
    options.maxTicksPerTurn = 1000000;
    const PlayResult result = player.play(options);
    EXPECT_EQ(result.summary(), "stopped (tick_cap)");
    // The cap may be overrun, but by no more than the ticks of one simulate call; the next line
    // checks that the game was not given up before the cap either.
    EXPECT_LE(result.ticks, 1000000 + PlayOptions::TicksPerCall);
    EXPECT_GE(result.ticks, 1000000);
    // The player can start the next game at once.
    player.setLevel(SampleLevels::Plain());
    EXPECT_NE(player.play(PlayOptions()).outcome, PlayResult::Outcome::Stopped);
}

// A cap of three allows exactly three turns with one move each. The game then counts as stopped,
// neither won nor lost, and the moves already played stay in the result.
TEST(HeadlessPlayer, TheTurnCapStopsALongGame) {
    HeadlessPlayer player(gameConstants());
    player.setLevel(SampleLevels::Plain());
    PlayOptions options;
    options.maxTurns = 3;
    const PlayResult result = player.play(options);
    EXPECT_EQ(result.summary(), "stopped (turn_cap)");
    EXPECT_EQ(result.moves.size(), 3u);
    EXPECT_EQ(result.turns, 3);
}

TEST(HeadlessPlayer, ASpecialGeneratorSequenceThatDoesNotParseEndsTheStart) {
    auto level = SampleLevels::Plain();
    // The sequence is only stored here. It is parsed when the game starts, which is why setLevel
    // can stay outside the try block and the error is expected from play.
    level->getSpecialGenerator(SpecialGeneratorType::Custom1).sequence = "12";
    HeadlessPlayer player(gameConstants());
    player.setLevel(std::move(level));
    try {
        player.play(PlayOptions());
        FAIL() << "a level with a broken special generator sequence was played";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "generator_parse_failed");
        // The position in the message, 2, is the length of the sequence: the whole text "12" has
        // been read as a tag before it is turned down.
        EXPECT_EQ(std::string(e.what()), "parse failed at 2: invalid tag '12'");
    }
    // A start that threw must not spoil the player: given a good level, the same object has to
    // play a normal game.
    player.setLevel(SampleLevels::Plain());
    EXPECT_NE(player.play(PlayOptions()).outcome, PlayResult::Outcome::Stopped);
}

TEST(HeadlessPlayer, FileErrorsNameTheFile) {
    try {
        PlayFiles::ReadLevel(Levels + "missing.match3");
        FAIL();
    } catch (const PlayFileError& e) {
        EXPECT_EQ(std::string(e.what()), Levels + "missing.match3: no such file");
    }
    try {
        // This path exists but is a folder, so it needs a message of its own, different from that
        // for a missing file.
        PlayFiles::ReadLevel(Levels + "errors");
        FAIL();
    } catch (const PlayFileError& e) {
        EXPECT_EQ(std::string(e.what()), Levels + "errors: is a directory, not a file");
    }
    try {
        PlayFiles::ReadLevel(Levels + "errors/invalid_cell_type.match3");
        FAIL();
    } catch (const PlayFileError& e) {
        // Only the file's name is looked for, so the wording of the parser's message can change
        // without breaking this check.
        EXPECT_NE(std::string(e.what()).find("invalid_cell_type"), std::string::npos) << e.what();
    }
}

namespace {

// Returns the raw bytes; a file that can't be opened comes back as an empty string, not as an
// error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string writeTemp(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the path is handed to a reader. A file of the same name from an earlier run
    // is overwritten.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Turns the outcome of a read into text for the table below. Success gives "read", which can't
// match an expected message because each of those begins with a path. An exception of another type
// passes through and fails the test.
std::string readError(const std::string& path) {
    try {
        PlayFiles::ReadLevel(path);
    } catch (const PlayFileError& e) {
        return e.what();
    }
    return "read";
}

}  // namespace

TEST(HeadlessPlayer, ReadErrorsSayWhatIsWrongWithTheLevel) {
    const std::string compressed = readFile(Levels + "play-20x20.match3");
    const std::string source = readFile(Levels + "play-plain.match3");
    const std::string cut = writeTemp("cut.match3", compressed.substr(0, compressed.size() / 2));
    const std::string cutSource = writeTemp("cut-source.match3", source.substr(0, 40));
    const std::string noise = writeTemp("noise.match3", "not a level at all");
    const std::string cage = Levels + "errors/plain-cage_level.match3";
    // Each message is only the beginning of the expected text, up to the point where details from
    // zlib or the parser follow.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        // A zlib stream that ends early, and source that does not parse, are damaged levels.
        {cut, cut + ": a damaged level: the compressed data does not inflate (zlib: "},
        {cutSource, cutSource + ": a damaged level: the source does not parse ("},
        // Bytes that are neither encoding.
        {noise, noise + ": not a level (unknown_format): unknown file format"},
        // A plain error raised in a cell keeps the cell.
        {cage, cage + ": not a level (at cell (0,0)): invalid cage level 6"},
    };
    for (const auto& c : cases) {
        const std::string message = readError(c.path);
        // The actual message is cut to the expected length before comparing. If it is shorter,
        // substr returns what there is and the comparison fails normally.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
    }
}

TEST(HeadlessPlayer, TheWarningsOfAReadReachTheWarningStream) {
    kestrel::ByteArray bytes;
    LevelWriter().saveText(*SampleLevels::Plain(), bytes);
    std::string text(bytes.view());
    const std::string blue = "\"blue\"";
    // Needed before the replace: with npos as its position, replace would throw and hide the real
    // cause.
    ASSERT_NE(text.find(blue), std::string::npos);
    // The quotes belong to the search text, so only a complete "blue" string is hit, and only its
    // first occurrence is changed.
    text.replace(text.find(blue), blue.size(), "\"bogus\"");
    const std::string path = writeTemp("bogus-task.match3", text);
    std::ostringstream out;
    {
        // The surrounding block sets how long this object lives: the first read happens while it
        // exists, the second after it has been destroyed.
        PlayWarnings warnings(out);
        PlayFiles::ReadLevel(path);
    }
    EXPECT_NE(out.str().find("warning: level-parser: "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Invalid task type bogus\n"), std::string::npos) << out.str();
    // Once the object is gone the logger no longer writes to the stream.
    const std::string before = out.str();
    // The same file gave a warning a moment ago, so an unchanged stream means that the warning
    // went elsewhere and not that there was none.
    PlayFiles::ReadLevel(path);
    EXPECT_EQ(out.str(), before);
}

// The fixtures of the mechanisms that work between turns do work in every recorded game:
// liquid 0 rises 0 to 3 to 5 and liquid 1 0 to 2, and both belt loops move, the bottom row
// through its portal.
TEST(HeadlessPlayer, TheLiquidAndBeltFixturesRunTheirMechanisms) {
    // Counts lines, not occurrences: a line that holds the part twice still adds one.
    const auto count = [](const std::vector<std::string>& lines, const std::string& part) {
        size_t n = 0;
        for (const std::string& line : lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    };
    HeadlessPlayer liquids(gameConstants());
    liquids.setLevel(SampleLevels::Liquids());
    HeadlessPlayer belts(gameConstants());
    belts.setLevel(SampleLevels::Belts());
    for (int32_t seed : Seeds) {
        SCOPED_TRACE(seed);
        std::vector<std::string> rises;
        // The loop binds to a member of the temporary Game, which keeps the whole Game alive until
        // the loop ends.
        for (const std::string& line : play(liquids, optionsFor(seed)).lines) {
            if (line.find("onLiquidIncreased") != std::string::npos)
                rises.push_back(line);
        }
        std::vector<std::string> liquid0;
        for (const std::string& line : rises) {
            // The opening bracket ties the 0 to the first argument: "onLiquidIncreased(0, 3, 5)"
            // matches, while "onLiquidIncreased(1, 0, 2)" does not, although it has a 0 further
            // on.
            if (line.find("(0, ") != std::string::npos)
                liquid0.push_back(line);
        }
        // These lines are compared in full, with the number in front, so a shift in when the rises
        // are reported fails here even if their levels stay right. The expectation is the same for
        // each seed.
        EXPECT_EQ(liquid0, (std::vector<std::string>{"177 onLiquidIncreased(0, 0, 3)",
                                                     "177 onLiquidIncreased(0, 3, 5)"}));
        EXPECT_EQ(count(rises, "onLiquidIncreased(1, 0, 2)"), 1u);
        // Two rises of liquid 0 and one of liquid 1 make three, so this rules out a rise of any
        // further liquid.
        EXPECT_EQ(rises.size(), 3u);

        const Game game = play(belts, optionsFor(seed));
        EXPECT_GT(count(game.lines, "onBeltMoveBegin"), 0u);
        EXPECT_GT(count(game.lines, "PortalNodeLink"), 0u);
        EXPECT_EQ(count(game.lines, "onError"), 0u);
    }
}

// The special chip fixtures do their work in every recorded game: diamonds are collected on
// the fall-away row, frogs and snails go, and each destroyed water fish raises the liquid.
TEST(HeadlessPlayer, TheSpecialChipFixturesRunTheirChips) {
    const auto count = [](const std::vector<std::string>& lines, const std::string& part) {
        size_t n = 0;
        for (const std::string& line : lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    };
    HeadlessPlayer chips(gameConstants());
    chips.setLevel(SampleLevels::SpecialChips());
    HeadlessPlayer fish(gameConstants());
    fish.setLevel(SampleLevels::WaterFish());
    for (int32_t seed : Seeds) {
        SCOPED_TRACE(seed);
        const Game game = play(chips, optionsFor(seed));
        // Most checks here ask only that a report occurs at all; the exact numbers are left to the
        // recorded hashes.
        EXPECT_GT(count(game.lines, "diamondCollected"), 0u);
        EXPECT_GT(count(game.lines, "onChipSnailConvertBegins"), 0u);
        EXPECT_GT(count(game.lines, "onChipFrogLevelDestroy"), 0u);
        EXPECT_EQ(count(game.lines, "onError"), 0u);

        const Game water = play(fish, optionsFor(seed));
        EXPECT_GT(count(water.lines, "onBubbleIncreasesLiquid"), 0u);
        EXPECT_GT(count(water.lines, "onLiquidIncreased"), 0u);
    }
}

TEST(HeadlessPlayer, TheSpecialGenerationFixturesMakeTheirPieces) {
    const auto count = [](const std::vector<std::string>& lines, const std::string& part) {
        size_t n = 0;
        for (const std::string& line : lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    };
    HeadlessPlayer generation(gameConstants());
    generation.setLevel(SampleLevels::SpecialGeneration());
    HeadlessPlayer entry(gameConstants());
    entry.setLevel(SampleLevels::EntryFromOutside());
    // Counted over all seeds, because a single game may be lost; at least one of the three has to
    // be won. The entry fixture below is stricter and must be won with each seed.
    int32_t won = 0;
    for (int32_t seed : Seeds) {
        SCOPED_TRACE(seed);
        const Game game = play(generation, optionsFor(seed));
        EXPECT_EQ(count(game.lines, "onSpecialGeneratorGenerationBegin"),
                  count(game.lines, "onSpecialGeneratorGenerationEnd"));
        // Equal numbers of begins and ends would also hold for zero of both, so at least one
        // generation is required as well.
        EXPECT_GT(count(game.lines, "onSpecialGeneratorGenerationBegin"), 0u);
        EXPECT_GT(count(game.lines, "onWaveReplacedChip"), 0u) << "spawned diamonds";
        EXPECT_GT(count(game.lines, "onWaveReplacedTile"), 0u) << "spawned gold tiles";
        // The food task is met only by food chips the generators hand out.
        won += game.result.outcome == PlayResult::Outcome::Won ? 1 : 0;

        const Game outside = play(entry, optionsFor(seed));
        EXPECT_EQ(outside.result.outcome, PlayResult::Outcome::Won);
        EXPECT_EQ(count(outside.lines, "onError"), 0u);
    }
    EXPECT_GT(won, 0);
}

TEST(HeadlessPlayer, TheWaveFixturesSpawnTheirWavesAndTheScriptWaitsAreAnsweredAtOnce) {
    const auto count = [](const std::vector<std::string>& lines, const std::string& part) {
        size_t n = 0;
        for (const std::string& line : lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    };
    HeadlessPlayer waves(gameConstants());
    waves.setLevel(SampleLevels::Waves());
    HeadlessPlayer scripted(gameConstants());
    scripted.setLevel(SampleLevels::Scripted());
    for (int32_t seed : Seeds) {
        SCOPED_TRACE(seed);
        // Three stones a wave and 15 to collect: the start-up wave, the regular one, and the
        // loop wave as a regular wave and then twice round the loop.
        const Game standard = play(waves, optionsFor(seed));
        EXPECT_EQ(standard.result.outcome, PlayResult::Outcome::Won);
        // The bracket in the search text ends the name, so a report whose name merely starts the
        // same way isn't counted.
        EXPECT_EQ(count(standard.lines, "onWaveGenerationBegin("), 5u);
        const Game game = play(scripted, optionsFor(seed));
        // Winning shows that the two waits counted below did not hold the game up.
        EXPECT_EQ(game.result.outcome, PlayResult::Outcome::Won);
        EXPECT_EQ(count(game.lines, "onWaveGenerationBegin("), 3u);
        EXPECT_EQ(count(game.lines, "onUIWait("), 2u);
        EXPECT_EQ(count(game.lines, "onSpeech("), 1u);
        EXPECT_EQ(count(game.lines, "onCameraMove("), 1u);
        EXPECT_EQ(count(game.lines, "onShowTutorialDialog("), 1u);
    }
}

TEST(TranscriptHash, IsTheFnv1aOfTheTranscriptText) {
    // FNV-1a 64 of "" (the offset basis) and of "a\n", from the published algorithm.
    EXPECT_EQ(TranscriptHash::Of({}), 0xcbf29ce484222325ull);
    // One line "a" is hashed as "a\n", so the line breaks count: the lines "a" and "b" give
    // "a\nb\n", which differs from the "ab\n" of a single line. The expected text also shows that
    // Hex keeps the leading zero.
    EXPECT_EQ(TranscriptHash::Hex(TranscriptHash::Of({"a"})), "089bdc07b544e7b2");
}

// A game played through the field is the same game: every level and seed of the headless
// player's transcripts, played frame by frame through a field (best moves submitted as a bot
// does), reports the same engine transcript as the headless game, apart from the onTimestamp
// lines (their number follows the frame steps), and ends the same; each time the board is
// settled it shows every chip the engine holds at its cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/LineArrow.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayOptions.h"
#include "math/Transform2D.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"
#include "support/SettledBoardCheck.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;
using Lines = std::vector<std::string>;

const std::string Levels = std::string(GEMVALE_TEST_DATA) + "/levels/";
const std::string Demo = std::string(GEMVALE_TEST_DATA) + "/../../data/levels/demo.match3";

// The lines without the clock's, and a move named without its object number: the transcript
// numbers objects by address, and the field's record keeps copies of the moves from the moves'
// pools, so a move of the same game may come from another slot. What the move is and does is
// in the lines that follow it.
Lines WithoutTimestamps(const Lines& lines) {
    static const std::string Move = "EngineMove#";
    Lines kept;
    for (std::string line : lines) {
        if (line.find(" onTimestamp(") != std::string::npos)
            continue;
        for (size_t at = line.find(Move); at != std::string::npos; at = line.find(Move, at)) {
            size_t end = at + Move.size();
            while (end < line.size() && line[end] >= '0' && line[end] <= '9')
                ++end;
            line.replace(at, end - at, "EngineMove");
            at += Move.size() - 1;
        }
        kept.push_back(std::move(line));
    }
    return kept;
}

struct Entry {
    std::string file;
    int32_t seed = 0;
    // None: the default.
    const Match3EnginePreset* preset = nullptr;
};

// The games of the transcript list: "<file> <seed>", or "<file>@<preset> <seed>" under
// another preset.
std::vector<Entry> Games() {
    std::ifstream in(Levels + "play-transcripts.txt");
    std::vector<Entry> games;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Entry entry;
        fields >> entry.file >> entry.seed;
        const size_t at = entry.file.find('@');
        if (at != std::string::npos) {
            entry.preset = EnginePresetRegistry::Find(entry.file.substr(at + 1));
            if (!entry.preset)
                ADD_FAILURE() << "no preset " << entry.file.substr(at + 1);
            entry.file.resize(at);
        }
        games.push_back(entry);
    }
    return games;
}

struct Played {
    Lines lines;
    // What the settled boards showed wrong (support/SettledBoardCheck.h), the first of each
    // settled board.
    Lines faults;
    int32_t score = 0;
    int32_t movesLeft = 0;
    int32_t turns = 0;
    bool won = false;
};

Played PlayHeadless(const std::string& path, const Entry& entry) {
    HeadlessPlayer player(testing::gameConstants());
    player.setLevel(PlayFiles::ReadLevel(path));
    PlayOptions options;
    options.seed = entry.seed;
    options.preset = entry.preset;
    RecordingListener listener;
    const PlayResult result = player.play(options, &listener);
    return {listener.lines(), {},           result.score,
            result.movesLeft, result.turns, result.outcome == PlayResult::Outcome::Won};
}

Played PlayThroughField(FieldHarness& harness, const std::string& path, const Entry& entry) {
    const PlayOptions options;
    harness.environment = Match3Environment();
    harness.environment.allowFinish = options.allowFinish;
    harness.environment.scoreGoal = options.scoreGoal;
    harness.environment.allowValeSplash = options.allowValeSplash;
    harness.preset = entry.preset;
    RecordingListener listener;
    harness.loadGame(path, entry.seed, FieldHarness::ConstantsFile, &listener);
    GameField& field = harness.field();
    field.setInteractive(true);
    Match3Engine& engine = harness.engine();
    Lines faults;
    for (;;) {
        const bool settled = harness.stepUntil(
            [&field] { return field.state() == GameField::StateReadyForMove || field.isEnded(); },
            1.0 / 30, 200000);
        if (!settled || field.isEnded() || engine.turn() >= options.maxTurns)
            break;
        const Lines shown = testsupport::SettledBoardFaults(field);
        if (!shown.empty())
            faults.push_back(
                "turn " + std::to_string(engine.turn()) + ": " + shown.front() +
                (shown.size() > 1 ? " (and " + std::to_string(shown.size() - 1) + " more)" : ""));
        if (!harness.submitBestMove())
            break;
    }
    return {listener.lines(), std::move(faults),
            engine.score(),   engine.movesLeft,
            engine.turn(),    &engine.state() == &EngineState::GameOver && engine.isGoalReached()};
}

// Every settled board also shows each chip at its cell (SettledBoardFaults).
void ExpectHeadlessGames(FieldHarness& harness) {
    const std::vector<Entry> games = Games();
    ASSERT_GT(games.size(), 120u);
    for (const Entry& entry : games) {
        SCOPED_TRACE(entry.file + (entry.preset ? "@" + std::string(entry.preset->id()) : "") +
                     " " + std::to_string(entry.seed));
        const std::string path = entry.file == "demo.match3" ? Demo : Levels + entry.file;
        const Played headless = PlayHeadless(path, entry);
        const Played field = PlayThroughField(harness, path, entry);
        EXPECT_EQ(field.score, headless.score);
        EXPECT_EQ(field.movesLeft, headless.movesLeft);
        EXPECT_EQ(field.turns, headless.turns);
        EXPECT_EQ(field.won, headless.won);
        EXPECT_EQ(field.faults, Lines{});
        const Lines expected = WithoutTimestamps(headless.lines);
        const Lines got = WithoutTimestamps(field.lines);
        for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
            ASSERT_EQ(got[i], expected[i]) << "line " << i;
        ASSERT_EQ(got.size(), expected.size());
    }
}

// The games also lose no object on the way (no field object outlives its engine piece for the
// ten seconds that are reported) and give back everything they took from the pools once the
// field is gone. The board store's tunables are numbered placeholders: a wave's diagonals 6.5 s
// apart outlast the report's ten seconds by design, and a bounce factor of 3.75 makes a chip
// gain speed at every bounce. These games take values of the game's own range for those two.
TEST(FieldPlayTranscript, EveryFixtureGamePlayedThroughTheFieldIsTheHeadlessGame) {
    testing_support::LogCapture log;
    const uint64_t mark = kestrel::FreeListSlots::takeCount();
    {
        FieldHarness harness;
        harness.start();
        GameConstants& tunables = harness.resources().gameConstants;
        tunables.WaveIndexInterval = 0.05;
        tunables.BounceFactor = 0.5;
        ExpectHeadlessGames(harness);
    }
    // A line arrow given back keeps its view for the next one, and the view its transform.
    std::string live;
    size_t keptTransforms = 0;
    for (const char* type : kestrel::FreeListSlots::liveTakenSince(mark)) {
        if (std::string_view(type) == typeid(kestrel::Transform2D).name())
            ++keptTransforms;
        else
            live += std::string(type) + "\n";
    }
    EXPECT_EQ(live, "");
    EXPECT_LE(keptTransforms, kestrel::FreeList<LineArrow>::Shared().idleCount());
    for (const auto& line : log.lines)
        EXPECT_EQ(line.text.find("lost_object_reference"), std::string::npos) << line.text;
}

// A content without the effects and pictures the field asks for changes nothing of the game,
// and a chip that an effect would have carried (along a belt, out of a portal, into a combo)
// still stands at its cell.
TEST(FieldPlayTranscript, MissingEffectsAndTemplatesLeaveTheGameAsItIs) {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    FieldHarness harness(FieldHarness::OwnContent{writer.content(), "return {}", ""});
    harness.start();
    ExpectHeadlessGames(harness);
}

}  // namespace
}  // namespace match3

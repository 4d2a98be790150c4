// Whole matches played by the scripts of a content store the application starts on
// (tests/data/match-store, written by tests/tools/match_store.py): a single-player match with
// one undo, then a versus match against the simple bot, each to its result. The player's
// field has the interactive driver, so the test stands in for the person: whenever that
// field waits for a move, it hands the best move of the engine's move finder to the engine's
// move processor, as a bot does (no swipe on the stage).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lua/LuaContext.h"
#include "match3/app/GameLauncher.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/game/field/GameField.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "platform/headless/HeadlessHost.h"
#include "random/JavaLCG.h"
#include "shell/ShellTestSupport.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

struct MatchRun {
    std::vector<std::string> results;
    std::vector<std::string> errors;
    int frames = 0;
};

// The field the scripts name as the one to play, or none.
GameField* FieldToPlay(kestrel::LuaContext& lua) {
    lua.getGlobal("MATCH_FIELD");
    kestrel::DisplayObject* node = kestrel::LuaDisplayTypes::ToHandleNode(lua, -1);
    lua.pop();
    auto* widget = dynamic_cast<GameFieldWidget*>(node);
    return widget ? &widget->presenter() : nullptr;
}

// The person's move: the finder's best, its ties broken by the person's own generator (a bot
// breaks them from a copy of the engine's, so the two sides choose differently).
void PlayBestMove(GameField& field, kestrel::JavaLCG& rng) {
    Match3Engine& engine = field.requireEngine();
    BestMoveFinder finder;
    finder.start(engine.field(), rng, engine.hint().suggestion);
    finder.finish();
    if (EngineMove* best = finder.hasMove() ? finder.getBestMove() : nullptr)
        engine.moveProcessor().submitMove(*best);
}

MatchRun PlayTheStore() {
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    kestrel::HostDescription description;
    description.system = {"Desktop", "Linux 6.1", "1.0", 96};
    description.screenWidth = 1280;
    description.screenHeight = 720;
    description.stage = &host.stage();
    MatchRun run;
    {
        GameLauncher launcher(
            GameAppSettings{
                [] { return GameLauncher::PackageStore(GEMVALE_TEST_DATA "/match-store"); },
                {},
                ""},
            description);
        host.setFrameHandler([&launcher] { launcher.frameTick(); });
        kestrel::JavaLCG rng(0, 2027);
        const auto done = [&log] {
            for (const auto& line : log.lines)
                if (line.text == "\"matches: done\"")
                    return true;
            return false;
        };
        for (; run.frames < 20000 && !done(); ++run.frames) {
            host.tick(33);
            std::shared_ptr<kestrel::LuaContext> lua = launcher.game().context().mainLua();
            GameField* field = lua ? FieldToPlay(*lua) : nullptr;
            if (field && field->isInteractive() && field->state() == GameField::StateReadyForMove)
                PlayBestMove(*field, rng);
        }
    }
    kestrel::shelltest::ResetProcessWide();
    for (const auto& line : log.lines) {
        if (line.sender == "lua-print" &&
            (line.text.rfind("\"single:", 0) == 0 || line.text.rfind("\"versus:", 0) == 0))
            run.results.push_back(line.text);
        if (line.level == "error")
            run.errors.push_back(line.sender + ": " + line.text);
    }
    return run;
}

// The key=value words of a printed result line ("\"single: score=6 ...\"").
std::map<std::string, std::string> Fields(const std::string& line) {
    std::map<std::string, std::string> out;
    std::istringstream words(line.substr(1, line.size() - 2));
    std::string word;
    while (words >> word)
        if (const size_t at = word.find('='); at != std::string::npos)
            out[word.substr(0, at)] = word.substr(at + 1);
    return out;
}

TEST(MatchStoreTest, TheStoresScriptsPlayBothMatchesToTheSameResultsTwice) {
    const MatchRun first = PlayTheStore();
    EXPECT_EQ(first.errors, std::vector<std::string>{});
    ASSERT_EQ(first.results.size(), 2u) << first.frames << " frames";
    const auto single = Fields(first.results[0]);
    const auto versus = Fields(first.results[1]);
    EXPECT_EQ(first.results[0].rfind("\"single:", 0), 0u) << first.results[0];
    // The store's level allows six moves; the undo gave one back (6, 5, then 6 again), so the
    // player made seven and the engine counts six turns.
    EXPECT_EQ(single.at("turn"), "6");
    EXPECT_EQ(single.at("turnsLeft"), "0");
    EXPECT_EQ(single.at("completed"), "true");
    EXPECT_EQ(single.at("undo"), "true");
    EXPECT_EQ(single.at("undos"), "0");
    EXPECT_EQ(single.at("moves"), "6,5,6,5,4,3,2,1,0");
    EXPECT_EQ(single.at("target"), "20");
    // The winner agrees with the two scores.
    const int mine = std::stoi(versus.at("mine")), theirs = std::stoi(versus.at("theirs"));
    EXPECT_EQ(versus.at("winner"), mine > theirs ? "player" : mine < theirs ? "opponent" : "draw");
    EXPECT_EQ(versus.at("completed"), "true");

    // Only the results are compared: in one process the frame counts differ by a few, as
    // the start-up waits on file reads and the board's views (pickup seeds, chip idles) draw
    // on the process's random source, which the first run has moved on.
    const MatchRun second = PlayTheStore();
    EXPECT_EQ(second.errors, std::vector<std::string>{});
    EXPECT_EQ(second.results, first.results);
}

}  // namespace
}  // namespace match3

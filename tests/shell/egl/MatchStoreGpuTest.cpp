// The demo of the match store (tests/data/match-store, written by tests/tools/match_store.py)
// on screen, headless over OpenGL ES on llvmpipe: its scripts play by themselves (the menu,
// "Single" tapped, a swap, the undo, swaps to the end with the moves-left shoutouts, the last
// move, the offer of three more moves for an ad and the placeholder ad counting down, the
// three moves, the declined second offer, the end of a lost game (no "Well done!": its goal
// was not reached), the result panel; then
// "Versus" against the bot, the turn lead, the end-of-level bonus and the winner; then "Daily"
// and its result panel, offline without a leaderboard, its title the device's date (the
// device's clock stands at a set moment in UTC); then the shop, which the desktop has not; then
// the profile's avatar carousel, dragged by a finger).
// Natively the whole demo plays once more against the in-process fake game server, whose
// daily leaderboard holds other players' records besides the demo's own: its panel shows the
// top three with their avatars; it holds the versus search 2 s, while the opponent spinner
// turns, and the versus boards' bars then carry both players' avatars. Frames a set
// number of frames after the lines the demo prints are compared with golden images
// (rendered/match-store-*), and a second run in the same process draws the same frames to the pixel
// and prints the same results and replays. Natively one more run, started at "Versus" (the start
// parameter demo=versus) against the in-process fake game server, shows the opponent's board
// playing the served replay, and one started at the shop (demo=shop) on a scripted Yandex Games
// page shows a purchase credited.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "display/scene/SceneContainer.h"
#include "display/support/GoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "platform/Http.h"
#include "platform/Stage.h"
#include "shell/egl/AppStoreGpuRig.h"
#include "support/FixedCalendar.h"
#include "support/SettledBoardCheck.h"
#if !defined(__EMSCRIPTEN__)
#include "app/Platform.h"
#include "app/WorldTime.h"
#include "config/DeveloperData.h"
#include "match3/service/HostSession.h"
#include "match3/service/daily/DailyService.h"
#include "support/FakeDailyServer.h"
#include "support/FakeGameServer.h"
#include "support/FakeMatchMakingServer.h"
#include "support/FakeReplayHostServer.h"
#include "support/FakeSaveServer.h"
#include "support/FakeUsercontentServer.h"
#include "support/StoreReplay.h"
#include "support/YandexShopPage.h"
#endif

namespace match3 {
namespace {

// A frame to keep: `frames` frames after the `occurrence`-th printed line (from 1) that begins
// with `after`.
struct Shot {
    const char* name;
    const char* after;
    int occurrence;
    int frames;
};

// Each frame is 33 ms.
constexpr Shot Shots[] = {
    {"menu", "match: levels loaded", 1, 10},
    // The board, the goal icon's count, the level script's bubble and its move hint.
    {"single-start", "demo: taps Single", 1, 14},
    {"single-swap", "demo: swaps", 1, 5},
    {"single-undo", "demo: taps Undo", 1, 8},
    // The goal icon counts down; specials on the board.
    {"single-turns", "demo: swaps", 4, 40},
    {"single-two-moves-left", "demo: swaps", 5, 110},
    {"single-last-move", "demo: swaps", 7, 20},
    // Out of moves: the offer of three more for an ad, then the placeholder ad halfway
    // through its 3 s countdown.
    {"single-ad-offer", "offer:", 1, 8},
    {"single-ad", "ad: shows the placeholder", 1, 45},
    {"single-result", "single:", 1, 12},
    // Keyed to the opponent found: the search may take a few frames. The found one shows for
    // 1.5 s before the boards, whose score bars carry both players' avatars.
    {"versus-start", "versus: opponent", 1, 62},
    // The player's board refilling after a cascade.
    {"versus-cascade", "demo: swaps", 14, 98},
    // The end-of-level bonus announced.
    {"versus-lead-and-bonus", "demo: swaps", 16, 49},
    {"versus-result", "versus: winner", 1, 12},
    // No server: the daily record is not sent, and the panel has no leaderboard; its title
    // has the device's date.
    {"daily-result", "daily: submitted=", 1, 12},
    // The profile's carousel held by a finger 150 units to the left of where it came down: the
    // next avatar on its way to the middle.
    {"profile-drag", "demo: taps Profile", 1, 8},
};

// A finger on the stage: `frames` frames after the first printed line that begins with
// `after`.
struct Touch {
    const char* after;
    int frames;
    kestrel::platform::StageInputKind kind;
    double x, y;
};

// The drag of the profile's carousel (the middle of the 960 x 540 stage is on it), let go
// after the frame is kept.
constexpr Touch ProfileDrag[] = {
    {"demo: taps Profile", 3, kestrel::platform::StageInputKind::PointerDown, 480, 248},
    {"demo: taps Profile", 4, kestrel::platform::StageInputKind::PointerMove, 430, 248},
    {"demo: taps Profile", 5, kestrel::platform::StageInputKind::PointerMove, 380, 248},
    {"demo: taps Profile", 6, kestrel::platform::StageInputKind::PointerMove, 330, 248},
    {"demo: taps Profile", 10, kestrel::platform::StageInputKind::PointerUp, 330, 248},
};

// The frame against its golden image, rendered/match-store-<name>. In the browser it is
// compared with rendered/match-store-<name>.web where one is kept: SwiftShader lights edge
// pixels of the round rectangles that llvmpipe leaves dark and gives ties on the edges of scaled
// pictures to the other side, in more pixels than the tolerance allows. With
// GEMVALE_PRINT_FRAMES=1 a frame that differs is printed for browser_golden.py --keep-frames.
::testing::AssertionResult MatchesStoreGolden(const kestrel::Bitmap& frame,
                                              const std::string& name) {
    std::string golden = "rendered/match-store-" + name;
#if defined(__EMSCRIPTEN__)
    if (std::filesystem::exists("/render/" + golden + ".web.png"))
        golden += ".web";
    ::testing::AssertionResult result = kestrel::testsupport::MatchesGolden(frame, golden);
    if (const char* print = std::getenv("GEMVALE_PRINT_FRAMES");
        !result && print && std::string(print) == "1")
        kestrel::testsupport::PrintFrame("match-store-" + name, frame);
    return result;
#else
    return kestrel::testsupport::MatchesGolden(frame, golden);
#endif
}

#if !defined(__EMSCRIPTEN__)
// A service's method whose first call the server holds for a number of frames of the run.
struct HeldCall {
    testing_support::ScriptedService* service = nullptr;
    const char* method = "";
    int frames = 0;
};
#endif

// What a run reaches: no server (none), or the fake game server's base address; the start
// parameters; the web page that hosts it (none: the desktop); a call held; the fingers.
struct DemoSetup {
    std::optional<std::string> server;
    kestrel::Record parameters;
#if !defined(__EMSCRIPTEN__)
    testsupport::YandexShopPage* page = nullptr;
    HeldCall held;
#endif
    std::span<const Touch> touches = ProfileDrag;
};

// The secondary (the opponent's) field among the node's subtree, or none.
GameField* OpponentsField(kestrel::DisplayObject& node) {
    if (auto* widget = dynamic_cast<GameFieldWidget*>(&node);
        widget && !widget->primary() && widget->gameField())
        return widget->gameField();
    for (kestrel::DisplayObject* child = node.firstChild(); child; child = child->nextSibling())
        if (GameField* found = OpponentsField(*child))
            return found;
    return nullptr;
}

struct DemoRun {
    std::map<std::string, kestrel::Bitmap> frames;
    // For each frame kept, whether the opponent's board was settled then, and its faults.
    std::map<std::string, bool> opponentSettled;
    std::map<std::string, std::vector<std::string>> opponentFaults;
    // The demo's printed lines, and the log's warnings and errors.
    std::vector<std::string> printed;
    std::vector<std::string> problems;
    int frameCount = 0;
};

class MatchStoreGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
#if defined(__EMSCRIPTEN__)
        kestrel::testsupport::ReplaceCanvas(960, 540);
#endif
    }

    DemoRun play(std::span<const Shot> shots = Shots, const DemoSetup& setup = {}) {
        DemoRun run;
        testsupport::KeptServiceClients kept;
        {
            const testsupport::FreshStorage storage;
            // 2026-01-01 12:00:00 UTC: the daily panel's date.
            const kestrel::testsupport::FixedCalendar calendar(1767268800);
            kestrel::platform::HeadlessHost host;
            kestrel::platform::IRenderHost* previous =
                kestrel::platform::IRenderHost::install(&gpu);
            kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(4096)};
            testing_support::LogCapture log;
            const std::string store = GEMVALE_TEST_DATA "/match-store";
            std::shared_ptr<const kestrel::EnvironmentConfig> environment;
            if (setup.server)
                environment = std::make_shared<kestrel::EnvironmentConfig>(
                    GameLauncher::PackageSettings(store, setup.server));
#if !defined(__EMSCRIPTEN__)
            kestrel::platform::PageBridge* page = setup.page ? &setup.page->page : nullptr;
#else
            kestrel::platform::PageBridge* page = nullptr;
#endif
            std::unique_ptr<GameLauncher> launcher = testsupport::LaunchStore(
                host, store, 960, 540, environment, setup.parameters, page);
            std::map<int, std::vector<std::string>> due;
            std::map<int, std::vector<Touch>> fingers;
            std::map<std::string, int> seen;
            size_t read = 0;
            bool done = false;
#if !defined(__EMSCRIPTEN__)
            const HeldCall& held = setup.held;
            if (held.service)
                held.service->stall(held.method);
            // The frame the held call arrived at (-1: not yet), and whether it was let go.
            int heldSince = -1;
            bool released = false;
            const auto holding = [&] {
                return held.service && !released && held.service->count(held.method) > 0;
            };
#else
            const auto holding = [] { return false; };
#endif
            for (; run.frameCount < 3000 && !done; ++run.frameCount) {
                gpu.deliverDue();
#if !defined(__EMSCRIPTEN__)
                if (setup.page)
                    setup.page->settleDue();
                if (holding()) {
                    if (heldSince < 0)
                        heldSince = run.frameCount;
                    if (run.frameCount - heldSince >= held.frames) {
                        held.service->release(held.method);
                        released = true;
                    }
                }
#endif
                // The fake clock stands still while the server answers, but for the call it
                // holds.
                while (kestrel::platform::Http::current().active() > (holding() ? 1u : 0u)) {
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                    host.timers().fireDue(host.clock().nowMs());
                }
                host.tick(33);
                if (auto at = fingers.find(run.frameCount); at != fingers.end())
                    for (const Touch& touch : at->second)
                        host.stage().pointer(touch.kind, touch.x, touch.y);
                for (; read < log.lines.size(); ++read) {
                    const testing_support::CapturedLine& line = log.lines[read];
                    // The session warns when an earlier test in the process left its
                    // session open; without a server the versus search warns of its fallback,
                    // and the demo's new account is not registered and its cloud saves fail,
                    // each with a warning.
                    const bool expected =
                        line.sender == "session" ||
                        (line.sender == "MatchMaking" &&
                         line.text.rfind("MatchMaking server request failed", 0) == 0) ||
                        line.text.find("has no server address") != std::string::npos ||
                        // The page has no page bridge here, so its save slots are not read, and
                        // its friends sources have no linked network.
                        line.text.find("no page bridge for load_local_save") != std::string::npos ||
                        (line.sender.rfind("friends-", 0) == 0 &&
                         line.text.find("Failed to resolve friensd") != std::string::npos);
                    if ((line.level == "warning" && !expected) || line.level == "error")
                        run.problems.push_back(line.sender + ": " + line.text);
                    if (line.sender != "lua-print" || line.text.size() < 2)
                        continue;
                    const std::string text = line.text.substr(1, line.text.size() - 2);
                    run.printed.push_back(text);
                    done = done || text == "matches: done";
                    for (size_t i = 0; i < setup.touches.size(); ++i) {
                        const Touch& touch = setup.touches[i];
                        if (text.rfind(touch.after, 0) == 0 &&
                            ++seen["touch " + std::to_string(i)] == 1)
                            fingers[run.frameCount + touch.frames].push_back(touch);
                    }
                    for (const Shot& shot : shots)
                        if (text.rfind(shot.after, 0) == 0 &&
                            ++seen[shot.name + std::string("/") + shot.after] == shot.occurrence)
                            due[run.frameCount + shot.frames].push_back(shot.name);
                }
                if (auto at = due.find(run.frameCount); at != due.end())
                    for (const std::string& name : at->second) {
                        run.frames[name] = LastFrame(*launcher);
                        auto* scenes = dynamic_cast<kestrel::SceneContainer*>(
                            launcher->game().context().sceneContainer());
                        if (GameField* field = scenes ? OpponentsField(scenes->scene()) : nullptr) {
                            run.opponentSettled[name] = testsupport::SettledBoard(*field);
                            run.opponentFaults[name] = testsupport::SettledBoardFaults(*field);
                        }
                    }
            }
            launcher.reset();
            kestrel::platform::IRenderHost::install(previous);
        }
        kestrel::TextManager::Instance().reset();
        kestrel::shelltest::ResetProcessWide();
        return run;
    }

    StoreRenderHost gpu;
};

TEST_F(MatchStoreGpuTest, TheDemoPlaysBothMatchesOnScreenAndAgainTheSame) {
    const DemoRun first = play();
    EXPECT_EQ(first.problems, std::vector<std::string>{});
    ASSERT_FALSE(first.printed.empty());
    EXPECT_EQ(first.printed.back(), "matches: done") << first.frameCount << " frames";
    // The shop's outcome, on the desktop and on a page without a portal alike.
    std::vector<std::string> shop;
    std::copy_if(first.printed.begin(), first.printed.end(), std::back_inserter(shop),
                 [](const std::string& line) { return line.rfind("shop: ", 0) == 0; });
    EXPECT_EQ(shop, std::vector<std::string>{"shop: not available"});
    for (const Shot& shot : Shots) {
        auto frame = first.frames.find(shot.name);
        ASSERT_NE(frame, first.frames.end()) << shot.name << " was never drawn";
        EXPECT_TRUE(MatchesStoreGolden(frame->second, shot.name));
    }

    const DemoRun second = play();
    EXPECT_EQ(second.printed, first.printed);
    EXPECT_EQ(second.frameCount, first.frameCount);
    for (const auto& [name, frame] : first.frames) {
        auto again = second.frames.find(name);
        ASSERT_NE(again, second.frames.end()) << name;
        const kestrel::testsupport::ImageDifference d =
            kestrel::testsupport::CompareImages(again->second, frame);
        EXPECT_TRUE(d.sameSize && d.worst == 0)
            << name << ": " << d.beyondTwo << " pixels beyond 2, the worst " << d.worst << " at "
            << d.worstX << "," << d.worstY;
    }
}

#if !defined(__EMSCRIPTEN__)
// Started at "Versus" against the fake game server, which serves another player's recorded play
// of the level and seed: the opponent's board plays it, 1.5 s a move; the frame is kept while
// that board stands settled between two of the play's moves, each chip in its cell.
TEST_F(MatchStoreGpuTest, OnTheServerTheOpponentsBoardPlaysTheServedReplay) {
    // The demo's account registers with the server's auth and save services.
    testing_support::FakeSaveServer services;
    testing_support::FakeGameServer& server = services.auth.game;
    testing_support::FakeMatchMakingServer matchMaking(server);
    testing_support::FakeReplayHostServer replays(server);
    // The new account uploads its avatar.
    testing_support::FakeUsercontentServer usercontent(server, services.auth);
    matchMaking.serveReplay(testsupport::StoreReplay(GEMVALE_TEST_DATA "/match-store", "1", 7,
                                                     GEMVALE_TEST_DATA
                                                     "/../../data/engine_constants.json")
                                .base64);
    constexpr Shot Replaying[] = {{"versus-replay", "versus: opponent", 1, 199}};
    const DemoRun run =
        play(Replaying, DemoSetup{server.base(), kestrel::Record{{"demo", "versus"}}, nullptr, {}});
    // The store's settings send the analytics events to an address that does not resolve
    // here: their sends fail, which is all they do.
    std::vector<std::string> problems;
    for (const std::string& problem : run.problems)
        if (problem.find("analytics.example.test") == std::string::npos)
            problems.push_back(problem);
    EXPECT_EQ(problems, std::vector<std::string>{});
    ASSERT_FALSE(run.printed.empty());
    EXPECT_EQ(run.printed.back(), "matches: done") << run.frameCount << " frames";
    ASSERT_EQ(
        std::count(run.printed.begin(), run.printed.end(), "versus: opponent=replay stat=replay"),
        1);
    const auto frame = run.frames.find("versus-replay");
    ASSERT_NE(frame, run.frames.end());
    EXPECT_TRUE(run.opponentSettled.at("versus-replay"));
    EXPECT_EQ(run.opponentFaults.at("versus-replay"), std::vector<std::string>{});
    EXPECT_TRUE(MatchesStoreGolden(frame->second, "versus-replay"));
}

// The whole demo against the fake game server: the new account registers, its daily record is
// taken, and the panel lists the top three of the day's leaderboard as the server holds it, the
// player's own row among other players' (a fourth, the lowest, is left out).
TEST_F(MatchStoreGpuTest, OnTheServerTheDailyPanelListsTheLeaderboard) {
    // The demo's clock correction and the daily service's address are process-wide; the other
    // runs of the process find them as they were.
    struct Restored {
        ~Restored() {
            DailyService::Configured() = DailyService::Settings{};
            kestrel::WorldTime::Instance().reset();
        }
    } restored;
    testing_support::FakeSaveServer services;
    testing_support::FakeGameServer& server = services.auth.game;
    // The server's day is the device's (the clock of the runs, 2026-01-01 12:00:00 UTC).
    services.auth.setNow(1767268800);
    // Match-making finds no opponent: the versus match is against the bot.
    testing_support::FakeMatchMakingServer matchMaking(server);
    testing_support::FakeReplayHostServer replays(server);
    testing_support::FakeDailyServer daily(server, services.auth);
    // The new account uploads its avatar.
    testing_support::FakeUsercontentServer usercontent(server, services.auth);
    const std::string challenge = "daily-20260101";
    const struct {
        const char* uid;
        const char* nickname;
        int score;
        const char* avatar;
    } others[] = {{"a1", "text:Ann", 90, "gemvale:p5"},
                  {"b2", "text:Bo", 2, "gemvale:p9"},
                  {"c3", "text:Cy", 1, "gemvale:p13"}};
    for (const auto& other : others)
        daily.hold(other.uid,
                   kestrel::Record{{"challenge_id", challenge},
                                   {"attempt_id", std::string("held-") + other.uid},
                                   {"score", other.score},
                                   {"profile", std::string(R"({"nickname":")") + other.nickname +
                                                   R"(","avatar":")" + other.avatar + R"("})"}});
    // The search held 2 s: the spinner turns through random opponents meanwhile. Then the
    // found one's avatar and name over its board, the player's uploaded one over the other;
    // the leaderboard's rows with their avatars, shown and two frames on.
    constexpr Shot Leaderboard[] = {{"versus-search", "demo: taps Versus", 1, 30},
                                    {"versus-avatars", "versus: opponent", 1, 80},
                                    {"daily-leaderboard", "daily: submitted=", 1, 12},
                                    {"daily-avatars", "daily: submitted=", 1, 14}};
    const DemoRun run =
        play(Leaderboard,
             DemoSetup{server.base(), {}, nullptr, HeldCall{&matchMaking, "searchMatch", 61}});
    std::vector<std::string> problems;
    for (const std::string& problem : run.problems)
        if (problem.find("analytics.example.test") == std::string::npos)
            problems.push_back(problem);
    EXPECT_EQ(problems, std::vector<std::string>{});
    ASSERT_FALSE(run.printed.empty());
    EXPECT_EQ(run.printed.back(), "matches: done") << run.frameCount << " frames";
    std::string score, outcome;
    for (const std::string& line : run.printed) {
        if (line.rfind("daily: score=", 0) == 0)
            score = line.substr(13, line.find(' ', 13) - 13);
        if (line.rfind("daily: submitted=", 0) == 0)
            outcome = line;
    }
    // The player's record between Ann's and Bo's: Cy's, the fourth, is not shown.
    ASSERT_FALSE(score.empty());
    ASSERT_GT(std::stoi(score), 2);
    EXPECT_EQ(outcome, "daily: submitted=true top=Ann:90,You:" + score + ",Bo:2");
    const std::vector<kestrel::Record> submits = daily.submits();
    ASSERT_EQ(submits.size(), 4u);
    EXPECT_EQ(submits[3].find("challenge_id")->asString(), challenge);
    EXPECT_EQ(std::to_string(static_cast<int>(submits[3].find("score")->asNumber())), score);
    // The search was held, and the spinner ran through it.
    EXPECT_EQ(matchMaking.count("searchMatch"), 1u);
    for (const Shot& shot : Leaderboard) {
        const auto frame = run.frames.find(shot.name);
        ASSERT_NE(frame, run.frames.end()) << shot.name << " was never drawn";
        EXPECT_TRUE(MatchesStoreGolden(frame->second, shot.name));
    }
}

// Started at the shop on a Yandex Games page: the page's two products with their prices, the
// first bought, its gems counted and the purchase consumed.
TEST_F(MatchStoreGpuTest, OnAYandexPageTheShopShowsThePurchaseCredited) {
    testsupport::YandexShopPage yandex;
    constexpr Shot Bought[] = {{"shop", "shop: bought", 1, 10}};
    const DemoRun run =
        play(Bought, DemoSetup{{}, testsupport::YandexShopPage::Parameters("shop"), &yandex, {}});
    match3::HostSession::Embed({}, {kestrel::Platform::Detect({"Desktop", "Linux 6.1", "1.0", 96}),
                                    nullptr,
                                    kestrel::DeveloperData::Instance(),
                                    {}});
    EXPECT_EQ(run.problems, std::vector<std::string>{});
    EXPECT_EQ(std::count(run.printed.begin(), run.printed.end(),
                         "shop: bought gems_1 pending=false gems=100"),
              1);
    EXPECT_EQ(yandex.open(), std::vector<std::string>{});
    const auto frame = run.frames.find("shop");
    ASSERT_NE(frame, run.frames.end());
    EXPECT_TRUE(MatchesStoreGolden(frame->second, "shop"));
}
#endif

}  // namespace
}  // namespace match3

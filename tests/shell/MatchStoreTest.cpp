// The demo a content store plays (tests/data/match-store, written by tests/tools/match_store.py):
// headless, its scripts play by themselves, from the menu to a single-player match with one
// undo on a level whose script speaks and three more moves for the placeholder ad, back to the
// menu, then a versus match against the opponent that match-making finds (without a server the
// simple bot), then the daily level with its record and leaderboard (offline and against the
// fake game server), each to its result panel and back, then the shop (on the desktop "not
// available"; on a scripted Yandex Games page a purchase bought, credited and consumed), the
// account's count of played matches kept in its save. The test only ticks the host and reads what
// the scripts print, the log's errors, the speech bubbles of the player's field and, on every
// frame, what both boards show once settled. Against the in-process fake game server the opponent
// is another player's recorded play and the player's matches are uploaded, and on a scripted VK
// page the daily record is taken and the player's VK friends who play are named; while an HTTP
// transfer runs the fake clock stands still, so the server's time to answer never shows in the
// match.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/EnvironmentConfig.h"
#include "app/Platform.h"
#include "app/WorldTime.h"
#include "config/DeveloperData.h"
#include "data/Base64.h"
#include "data/JsonText.h"
#include "data/Zlib.h"
#include "display/scene/SceneContainer.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/app/GameLauncher.h"
#include "match3/app/GemvaleContext.h"
#include "match3/debug/DebugServer.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/speech/FieldSpeechManager.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "match3/model/GameModel.h"
#include "match3/model/UserProfile.h"
#include "match3/model/user/UserProfileTranslator.h"
#include "match3/model/user/avatar/UsercontentAvatarProvider.h"
#include "match3/model/user/avatar/UsercontentService.h"
#include "match3/service/HostSession.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/daily/DailyService.h"
#include "match3/service/inapp/Inapp.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/matchmaking/MatchMaking.h"
#include "match3/service/push/PushSettings.h"
#include "match3/service/replay/ReplaySubmit.h"
#include "match3/service/save/SaveService.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/VKSocialService.h"
#include "platform/Http.h"
#include "platform/headless/HeadlessHost.h"
#include "serialize/JsonParser.h"
#include "shell/ShellTestSupport.h"
#include "support/FakeDailyServer.h"
#include "support/FakeGameServer.h"
#include "support/FakeMatchMakingServer.h"
#include "support/FakePage.h"
#include "support/FakeReplayHostServer.h"
#include "support/FakeSaveServer.h"
#include "support/FakeUsercontentServer.h"
#include "support/FixedCalendar.h"
#include "support/LogCapture.h"
#include "support/SettledBoardCheck.h"
#include "support/StoreLaunch.h"
#include "support/StoreReplay.h"
#include "support/YandexShopPage.h"

namespace match3 {
namespace {

const std::string Store = GEMVALE_TEST_DATA "/match-store";

// The device's clock in the daily tests: 2026-01-01 12:00:00 UTC, that day in every zone a
// browser (whose zone is not TZ) may have; natively, 22:00:00 UTC, two hours before the next day.
constexpr int64_t DeviceNoon = 1767268800, DeviceEvening = 1767304800;

struct MatchRun {
    // "versus: opponent=...", as the versus match's search printed it.
    std::vector<std::string> opponents;
    std::vector<std::string> ratings;
    std::vector<std::string> results;
    std::vector<std::string> replays;
    std::vector<std::string> taps;
    // The offers of moves for an ad and the ads' lines, in order.
    std::vector<std::string> ads;
    // The account's line at the start and the daily record's outcome.
    std::vector<std::string> account;
    // "daily: challenge=...", the day's challenge the demo played.
    std::vector<std::string> challenges;
    // The shop's lines ("shop: ...").
    std::vector<std::string> shop;
    // The avatar's line ("avatar: ...").
    std::vector<std::string> avatar;
    // The profile's line ("profile: ...").
    std::vector<std::string> profile;
    // The replay host's lines on the uploaded replays.
    std::vector<std::string> uploads;
    std::vector<std::string> errors;
    // Each text a speech bubble of the player's field showed, in order, once for each showing.
    std::vector<std::string> speech;
    // The first faults of the settled boards' views, each with its frame.
    std::vector<std::string> boardFaults;
    int frames = 0;
};

// The player's field among the node's subtree, or none.
GameField* PlayersField(kestrel::DisplayObject& node) {
    if (auto* widget = dynamic_cast<GameFieldWidget*>(&node);
        widget && widget->primary() && widget->gameField())
        return widget->gameField();
    for (kestrel::DisplayObject* child = node.firstChild(); child; child = child->nextSibling())
        if (GameField* found = PlayersField(*child))
            return found;
    return nullptr;
}

// Every field among the node's subtree.
void Fields(kestrel::DisplayObject& node, std::vector<GameField*>& out) {
    if (auto* widget = dynamic_cast<GameFieldWidget*>(&node); widget && widget->gameField())
        out.push_back(widget->gameField());
    for (kestrel::DisplayObject* child = node.firstChild(); child; child = child->nextSibling())
        Fields(*child, out);
}

// A printed line of the prefix, without its quotes.
bool Printed(const testing_support::CapturedLine& line, const std::string& prefix,
             std::vector<std::string>& into) {
    if (line.sender != "lua-print" || line.text.rfind("\"" + prefix, 0) != 0)
        return false;
    into.push_back(line.text.substr(1, line.text.size() - 2));
    return true;
}

// How a run reaches a game server: the server's base address (none: no addresses at all),
// what the test does once the levels are loaded (an account made current), and whether the run
// keeps the caller's storage folder (else it has one of its own, as a new device).
struct Online {
    std::optional<std::string> server;
    std::function<void(GameLauncher&)> loaded;
    bool keepStorage = false;
};

// Runs the host's timers (the HTTP client's pump among them) without a frame while a transfer
// of this run is under way, at most a few real seconds. Transfers an earlier test's host left
// behind (counted before the run) have no pump any more and are not waited for.
void AwaitTransfers(kestrel::platform::HeadlessHost& host, size_t leftBefore) {
    const auto start = std::chrono::steady_clock::now();
    while (kestrel::platform::Http::current().active() > leftBefore &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        host.timers().fireDue(host.clock().nowMs());
    }
}

MatchRun PlayTheStore(const Online& online = {}) {
    testsupport::KeptServiceClients kept;
    std::optional<testsupport::FreshStorage> storage;
    if (!online.keepStorage)
        storage.emplace();
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    MatchRun run;
    const size_t leftBefore = kestrel::platform::Http::current().active();
    {
        std::shared_ptr<const kestrel::EnvironmentConfig> environment;
        if (online.server)
            environment = std::make_shared<kestrel::EnvironmentConfig>(
                GameLauncher::PackageSettings(Store, online.server));
        std::unique_ptr<GameLauncher> launcher =
            testsupport::LaunchStore(host, Store, 1280, 720, environment);
        const auto done = [&log] {
            for (const auto& line : log.lines)
                if (line.text == "\"matches: done\"")
                    return true;
            return false;
        };
        std::string shown;
        bool loaded = false;
        for (; run.frames < 20000 && !done(); ++run.frames) {
            AwaitTransfers(host, leftBefore);
            host.tick(33);
            if (!loaded && online.loaded)
                for (const auto& line : log.lines)
                    if (line.text == "\"match: levels loaded\"") {
                        loaded = true;
                        online.loaded(*launcher);
                        break;
                    }
            auto* scenes =
                dynamic_cast<kestrel::SceneContainer*>(launcher->game().context().sceneContainer());
            GameField* field = scenes ? PlayersField(scenes->scene()) : nullptr;
            const match3::SpeechObject* bubble = field ? field->speech.shown() : nullptr;
            const std::string* said = bubble ? &bubble->text() : nullptr;
            if (said && *said != shown)
                run.speech.push_back(*said);
            shown = said ? *said : std::string();
            std::vector<GameField*> fields;
            if (scenes)
                Fields(scenes->scene(), fields);
            for (GameField* board : fields)
                for (const std::string& fault : testsupport::SettledBoardFaults(*board))
                    if (run.boardFaults.size() < 12)
                        run.boardFaults.push_back("frame " + std::to_string(run.frames) + ": " +
                                                  fault);
        }
    }
    kestrel::shelltest::ResetProcessWide();
    for (const auto& line : log.lines) {
        Printed(line, "versus: opponent=", run.opponents) ||
            Printed(line, "single:", run.results) || Printed(line, "versus:", run.results) ||
            Printed(line, "daily: submitted=", run.account) ||
            Printed(line, "daily: challenge=", run.challenges) ||
            Printed(line, "daily:", run.results) || Printed(line, "rating: ", run.ratings) ||
            Printed(line, "replay: ", run.replays) || Printed(line, "demo: taps ", run.taps) ||
            Printed(line, "offer: ", run.ads) || Printed(line, "ad: ", run.ads) ||
            Printed(line, "account: ", run.account) || Printed(line, "shop: ", run.shop) ||
            Printed(line, "avatar: ", run.avatar) || Printed(line, "profile: ", run.profile);
        if (line.level == "error")
            run.errors.push_back(line.sender + ": " + line.text);
        if (line.sender == "replay-host")
            run.uploads.push_back(line.text);
    }
    return run;
}

// The key=value words of a printed result line ("single: score=6 ...").
std::map<std::string, std::string> Fields(const std::string& line) {
    std::map<std::string, std::string> out;
    std::istringstream words(line);
    std::string word;
    while (words >> word)
        if (const size_t at = word.find('='); at != std::string::npos)
            out[word.substr(0, at)] = word.substr(at + 1);
    return out;
}

// The rating the demo prints for a versus score: the expected rating of its bucket in the
// store's distribution as tests/tools/matchmaking_golden.py --store computes it, truncated.
std::string GoldenRating(int score) {
    std::ifstream in(GEMVALE_TEST_DATA "/matchmaking/match_store_ratings.json");
    std::stringstream text;
    text << in.rdbuf();
    // The demo's score points a bucket (match_store.py's RATING_BUCKET).
    const int bucket = score / 2;
    const kestrel::Value rows = kestrel::JsonParser::parse(text.str());
    for (const kestrel::Value& row : *rows.asArray()) {
        const kestrel::Record& r = *row.asRecord();
        if (r.find("score")->asNumber() == bucket)
            return "rating: " +
                   std::to_string(r.find("rating")->isNull()
                                      ? 0
                                      : static_cast<int>(r.find("rating")->asNumber()));
    }
    return "no golden rating for bucket " + std::to_string(bucket);
}

// The result lines without their whole seconds played ("time="), which depend on where the
// match's start falls between two seconds of the wall clock.
std::vector<std::string> WithoutTime(std::vector<std::string> results) {
    for (std::string& line : results)
        if (const size_t at = line.find(" time="); at != std::string::npos)
            line.erase(at, line.find(' ', at + 1) - at);
    return results;
}

#if !defined(__EMSCRIPTEN__)
// A loopback address where nobody listens: the port of a server that has stopped.
std::string ClosedServer() {
    auto server = std::make_unique<testing_support::LoopbackHttpServer>();
    const std::string base = server->base();
    server.reset();
    return base;
}
#endif

// Without a server's address, and again against a closed port, the search falls back at once to
// the offline match: the simple bot on the level's one seed, the same match both times.
TEST(MatchStoreTest, TheDemoPlaysBothMatchesByItselfToTheSameResultsTwice) {
    const kestrel::testsupport::FixedCalendar device(DeviceNoon);
    const MatchRun first = PlayTheStore();
    EXPECT_EQ(first.errors, std::vector<std::string>{});
    EXPECT_EQ(first.boardFaults, std::vector<std::string>{});
    ASSERT_EQ(first.results.size(), 3u) << first.frames << " frames";
    EXPECT_EQ(first.taps,
              (std::vector<std::string>{
                  "demo: taps Single", "demo: taps Undo", "demo: taps Watch an ad: +3 moves",
                  "demo: taps No thanks", "demo: taps Menu", "demo: taps Versus", "demo: taps Menu",
                  "demo: taps Daily", "demo: taps Menu", "demo: taps Shop", "demo: taps Menu",
                  "demo: taps Profile", "demo: taps Save", "demo: taps Menu"}));
    // The desktop sells nothing: the shop says so and the demo goes back.
    EXPECT_EQ(first.shop, std::vector<std::string>{"shop: not available"});
    // The profile's carousel starts on the player's avatar, which the demo keeps.
#if defined(__EMSCRIPTEN__)
    EXPECT_EQ(first.profile,
              std::vector<std::string>{"profile: gemvale:p1 not saved (no account)"});
#else
    EXPECT_EQ(first.profile, std::vector<std::string>{"profile: saved gemvale:p1"});
#endif
    // Out of moves, the desktop's placeholder ad buys three more; out of moves again, the demo
    // declines.
    EXPECT_EQ(first.ads,
              (std::vector<std::string>{"offer: Watch an ad: +3 moves / No thanks",
                                        "ad: shows the placeholder", "ad: success placeholder",
                                        "offer: Watch an ad: +3 moves / No thanks"}));
    const auto single = Fields(first.results[0]);
    const auto versus = Fields(first.results[1]);
    EXPECT_EQ(first.results[0].rfind("single:", 0), 0u) << first.results[0];
    // The store's level allows six moves; the undo gave one back (6, 5, then 6 again) and the
    // ad three more (3 after 0), so the player made ten and the engine counts nine turns.
    EXPECT_EQ(single.at("turn"), "9");
    EXPECT_EQ(single.at("turnsLeft"), "0");
    EXPECT_EQ(single.at("completed"), "true");
    EXPECT_EQ(single.at("undo"), "true");
    EXPECT_EQ(single.at("undos"), "0");
    EXPECT_EQ(single.at("moves"), "6,5,6,5,4,3,2,1,0,3,2,1,0");
    EXPECT_EQ(single.at("target"), "20");
    // The single-player level's script speaks at the start; nobody touches the board, so the
    // bubble stays for the whole match.
    EXPECT_EQ(first.speech, std::vector<std::string>{"Collect the yellow gems!"});
    // The winner agrees with the two scores.
    const int mine = std::stoi(versus.at("mine")), theirs = std::stoi(versus.at("theirs"));
    EXPECT_EQ(versus.at("winner"), mine > theirs ? "player" : mine < theirs ? "opponent" : "draw");
    EXPECT_EQ(versus.at("completed"), "true");
    // The daily level allows three moves.
    const auto daily = Fields(first.results[2]);
    EXPECT_EQ(first.results[2].rfind("daily:", 0), 0u) << first.results[2];
    EXPECT_EQ(daily.at("turn"), "3");
    EXPECT_EQ(daily.at("completed"), "true");
    // A new device: the account is made with an empty save. The test's host has no game
    // server, so the daily record is never sent and the panel has no leaderboard.
    // (The log writes a printed line's quotes escaped.)
#if defined(__EMSCRIPTEN__)
    // The web build is a page without a page bridge here: the page's save slots cannot be
    // read, so the demo goes on without an account.
    EXPECT_EQ(first.account,
              (std::vector<std::string>{
                  "account: none, the matches count for this run only (cannot read the page's "
                  "save slot 1: no page bridge for load_local_save)",
                  "daily: submitted=false top=none (no account)"}));
#else
    EXPECT_EQ(first.account,
              (std::vector<std::string>{
                  "account: created played=0",
                  R"(daily: submitted=false top=none (no server token: the auth service has )"
                  R"(no server address (call \"login_pkey\")))"}));
#endif
    // Each match's replay follows its result.
    ASSERT_EQ(first.replays.size(), 3u);
    EXPECT_EQ(first.replays[0].rfind("replay: single ", 0), 0u);
    EXPECT_EQ(first.replays[1].rfind("replay: versus ", 0), 0u);
    EXPECT_EQ(first.opponents,
              std::vector<std::string>{"versus: opponent=bot stat=bot_offline no_internet=true"});
    // No server: the rating comes from the store's copy of the level's distribution.
    EXPECT_EQ(first.ratings, std::vector<std::string>{GoldenRating(mine)});
    EXPECT_EQ(first.replays[2].rfind("replay: daily ", 0), 0u);
    // No server to correct the clock: the day is the device's.
    EXPECT_EQ(first.challenges, std::vector<std::string>{"daily: challenge=daily-20260101"});

    // Only the results are compared: in one process the frame counts differ by a few, as
    // the start-up waits on file reads and the board's views (pickup seeds, chip idles) draw
    // on the process's random source, which the first run has moved on.
#if defined(__EMSCRIPTEN__)
    // No sockets in the web build's tests: the second run has no server either.
    const MatchRun second = PlayTheStore();
#else
    const MatchRun second = PlayTheStore(Online{ClosedServer(), {}});
#endif
    EXPECT_EQ(second.errors, std::vector<std::string>{});
    EXPECT_EQ(second.opponents, first.opponents);
    // The failed connection is seen a frame later than the missing address.
    EXPECT_EQ(WithoutTime(second.results), WithoutTime(first.results));
    EXPECT_EQ(second.replays, first.replays);
    EXPECT_EQ(second.ratings, first.ratings);
    EXPECT_EQ(second.challenges, first.challenges);
    EXPECT_EQ(second.shop, first.shop);
    EXPECT_EQ(second.profile, first.profile);
#if defined(__EMSCRIPTEN__)
    EXPECT_EQ(second.account, first.account);
#else
    // The closed port gives no token within the demo's 10 s.
    EXPECT_EQ(second.account,
              (std::vector<std::string>{"account: created played=0",
                                        "daily: submitted=false top=none (no server token: "
                                        "timeout)"}));
#endif
}

// The game server's clients are configured process-wide at a launch with an environment, and a
// launch without one leaves them as they are: after the online runs they are set back to no
// address, as the other store tests of the process expect.
struct NoServerAfterwards {
    ~NoServerAfterwards() {
        AuthService::Instance().configure(AuthService::Settings{});
        GemvaleContext::SaveSettings() = SaveService::Settings{};
        InappService::Instance().configure(InappService::Settings{});
        MatchMaking::Configured() = MatchMaking::Settings{};
        ReplaySubmit::Configured() = ReplaySubmit::Settings{};
        DailyService::Configured() = DailyService::Settings{};
        UsercontentService::Instance().configure(UsercontentService::Settings{});
        UsercontentAvatarProvider::Configured() = UsercontentAvatarProvider::Settings{};
        VKSocialService::Instance().configure(VKSocialService::Settings{});
        VKPush::Instance().configure("");
        OKPush::Instance().configure("");
        MYPush::Instance().configure("");
        DebugServer::Instance().configure("");
        UserProfileTranslator::ScrambleByte() = 0;
        // The demo's corrections set the process-wide clock's offset to the server's.
        kestrel::WorldTime::Instance().reset();
    }
};

// On the fake game server with an account current: match-making serves another player's
// recorded play of the level and seed, which the opponent's board plays move by move to the
// play's score; the player's finished match reaches the replay host under the account; the
// rating comes from the store's copy of the distribution, as the service has none.
TEST(MatchStoreTest, OnTheServerTheOpponentPlaysTheServedReplayAndTheMatchIsUploaded) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "no HTTP transport in the web build";
#endif
    const NoServerAfterwards reset;
    testing_support::FakeSaveServer services;
    testing_support::FakeGameServer& server = services.auth.game;
    testing_support::FakeMatchMakingServer matchMaking(server);
    testing_support::FakeReplayHostServer replays(server);
    testing_support::FakeDailyServer daily(server, services.auth);
    const testsupport::StorePlay played = testsupport::StoreReplay(
        Store, "1", 7, GEMVALE_TEST_DATA "/../../data/engine_constants.json");
    matchMaking.serveReplay(played.base64);
    const std::string uid = "0123456789abcdef0123456789abcdef01234567";
    services.auth.addAccount(uid, "demo-player-key");
    std::shared_ptr<UserState> user;
    const MatchRun run = PlayTheStore(
        Online{server.base(), [&](GameLauncher& launcher) {
                   GameModel& model = *launcher.game().context().gameModel();
                   user = UserState::FromSharedObject(
                       model, kestrel::Record{{"uid", uid},
                                              {"pkey", "demo-player-key"},
                                              {"token", services.auth.issueToken(uid)}});
                   model.setUser(user);
               }});
    EXPECT_EQ(run.errors, std::vector<std::string>{});
    EXPECT_EQ(run.opponents, std::vector<std::string>{"versus: opponent=replay stat=replay"});
    ASSERT_EQ(run.results.size(), 3u) << run.frames << " frames";
    const auto versus = Fields(run.results[1]);
    EXPECT_EQ(versus.at("completed"), "true");
    // The play's score, which is not the simple bot's on this level and seed (7).
    EXPECT_EQ(versus.at("theirs"), std::to_string(played.score));
    EXPECT_NE(played.score, 7);
    EXPECT_EQ(run.ratings, std::vector<std::string>{GoldenRating(std::stoi(versus.at("mine")))});
    // The versus match's upload: the single-player and daily levels are uploaded too.
    const std::vector<kestrel::Record> sent = replays.records();
    std::vector<std::string> levels;
    for (const kestrel::Record& r : sent) {
        levels.push_back(r.find("level_id")->asString());
        EXPECT_EQ(r.find("player")->asString(), uid);
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"2", "1", "3"}));
    if (sent.size() == 3) {
        EXPECT_EQ(sent[1].find("seed")->asNumber(), 7);
        EXPECT_EQ(std::to_string(static_cast<int>(sent[1].find("score")->asNumber())),
                  versus.at("mine"));
    }
}

// Against the fake game server the new account registers, the daily record is taken and the
// leaderboard names the player; each match's replay is uploaded. The server's clock is three
// hours ahead of the device's, past midnight: the corrected clock names the server's day. A
// restart keeps the account and its count; another device's account sees the first one's record
// under the default name.
TEST(MatchStoreTest, OnlineTheDailyRecordIsTakenAndTheLeaderboardShown) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "no HTTP transport in the web build";
#endif
    const NoServerAfterwards reset;
    const kestrel::testsupport::FixedCalendar clock(DeviceEvening);
    testing_support::FakeSaveServer services;
    testing_support::FakeGameServer& server = services.auth.game;
    services.auth.setNow(static_cast<double>(DeviceEvening + 10800));
    testing_support::FakeReplayHostServer replays(server);
    testing_support::FakeDailyServer daily(server, services.auth);
    testing_support::FakeUsercontentServer usercontent(server, services.auth);
    // The fetches of the first account's uploaded picture.
    const auto pictureFetches = [&server] {
        const std::vector<std::string> paths = server.http.requests();
        return std::count(paths.begin(), paths.end(), "/api/usercontent/avatars/avatars/u1.png");
    };
    const testsupport::FreshStorage device;
    const MatchRun first = PlayTheStore(Online{server.base(), {}, true});
    EXPECT_EQ(first.errors, std::vector<std::string>{});
    ASSERT_EQ(first.results.size(), 3u) << first.frames << " frames";
    // The new account uploads the built-in picture and keeps the id it is shown under.
    EXPECT_EQ(first.avatar, std::vector<std::string>{"avatar: uploaded user:avatars/u1.png"});
    ASSERT_EQ(usercontent.uploads().size(), 1u);
    EXPECT_EQ(usercontent.uploads()[0].width, 256);
    // Shown in the run, on the versus bar (small) and on the profile's carousel (normal), the
    // uploaded picture is fetched once for each size.
    EXPECT_EQ(pictureFetches(), 2);
    const std::string score = Fields(first.results[2]).at("score");
    EXPECT_EQ(first.account, (std::vector<std::string>{"account: created played=0",
                                                       "daily: submitted=true top=You:" + score}));
    EXPECT_EQ(first.challenges, std::vector<std::string>{"daily: challenge=daily-20260102"});
    ASSERT_EQ(first.uploads.size(), 3u);
    EXPECT_NE(first.uploads[1].find("Replay for level 1 saved"), std::string::npos)
        << first.uploads[1];

    // The same account's better record would replace its row: an equal one leaves it.
    const MatchRun restarted = PlayTheStore(Online{server.base(), {}, true});
    EXPECT_EQ(restarted.errors, std::vector<std::string>{});
    EXPECT_EQ(restarted.account,
              (std::vector<std::string>{"account: loaded played=3",
                                        "daily: submitted=true top=You:" + score}));
    // The restarted account shows its picture from the device's avatar cache.
    EXPECT_EQ(restarted.avatar, std::vector<std::string>{"avatar: shown user:avatars/u1.png"});
    EXPECT_EQ(pictureFetches(), 2);

    const MatchRun second = PlayTheStore(Online{server.base(), {}});
    EXPECT_EQ(second.errors, std::vector<std::string>{});
    ASSERT_EQ(second.account.size(), 2u);
    EXPECT_EQ(second.account[0], "account: created played=0");
    // The two records tie (the same moves on the same level): the server orders them as it
    // will.
    const std::string top = "daily: submitted=true top=";
    ASSERT_EQ(second.account[1].rfind(top, 0), 0u) << second.account[1];
    std::vector<std::string> rows;
    std::istringstream words(second.account[1].substr(top.size()));
    for (std::string row; std::getline(words, row, ',');)
        rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Player:" + score, "You:" + score}));
    EXPECT_EQ(second.avatar, std::vector<std::string>{"avatar: uploaded user:avatars/u2.png"});

    // Back on the first device the picture comes from its avatar cache, not the server.
    const MatchRun third = PlayTheStore(Online{server.base(), {}, true});
    EXPECT_EQ(third.errors, std::vector<std::string>{});
    EXPECT_EQ(third.avatar, std::vector<std::string>{"avatar: shown user:avatars/u1.png"});
    EXPECT_EQ(pictureFetches(), 2);
}

// In a window the person's click on a menu button starts its match; the test's stage is the
// headless host's, so the demo would tap "Single" itself half a second after the menu shows:
// the click comes first and the demo's own tap, whose button is gone, never fires.
// On a Yandex Games page, started at the shop: the page's two products are listed, the demo buys
// the first, is credited its gems once and consumes the purchase, which leaves the page's open
// purchases empty.
TEST(MatchStoreTest, OnAYandexPageTheShopBuysTheFirstProductAndConsumesIt) {
    const testsupport::FreshStorage storage;
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    testsupport::YandexShopPage yandex;
    std::vector<std::string> shop, taps, errors;
    {
        std::unique_ptr<GameLauncher> launcher =
            testsupport::LaunchStore(host, Store, 1280, 720, {},
                                     testsupport::YandexShopPage::Parameters("shop"), &yandex.page);
        const auto done = [&log] {
            return std::any_of(log.lines.begin(), log.lines.end(),
                               [](const auto& line) { return line.text == "\"matches: done\""; });
        };
        for (int frame = 0; frame < 3000 && !done(); ++frame) {
            yandex.settleDue();
            host.tick(33);
        }
        for (const auto& line : log.lines) {
            Printed(line, "shop: ", shop) || Printed(line, "demo: taps ", taps);
            if (line.level == "error")
                errors.push_back(line.sender + ": " + line.text);
        }
    }
    HostSession::Embed({}, {kestrel::Platform::Detect({"Desktop", "Linux 6.1", "1.0", 96}),
                            nullptr,
                            kestrel::DeveloperData::Instance(),
                            {}});
    kestrel::shelltest::ResetProcessWide();
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(taps, (std::vector<std::string>{"demo: taps Buy", "demo: taps Menu"}));
    EXPECT_EQ(shop, std::vector<std::string>{"shop: bought gems_1 pending=false gems=100"});
    EXPECT_EQ(yandex.page.argsOf("ya_purchase"), std::vector<std::string>{R"(["gems_1"])"});
    EXPECT_EQ(yandex.page.argsOf("ya_consume_purchase"),
              std::vector<std::string>{R"(["yandex-token-1"])"});
    EXPECT_EQ(yandex.open(), std::vector<std::string>{});
}

// A store whose payment stays pending at first: two gem packs; a purchase answers pending, and
// the test reports it later through the module's callback, as a store does once it is paid.
class PendingStore final : public Inapp {
public:
    bool isAvailable() override { return true; }
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override {
        asked.push_back(ids);
        kestrel::ValueArray products;
        for (const char* id : {"gems_pack_1", "gems_pack_2"})
            products.emplace_back(std::make_shared<InappProduct>(id));
        return kestrel::Promise::Resolve(kestrel::Value(products));
    }
    kestrel::PromisePtr fetchPurchases() override {
        return kestrel::Promise::Resolve(kestrel::Value(kestrel::ValueArray{}));
    }
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override {
        consumed.push_back(purchase->id);
        return kestrel::Promise::Resolve(kestrel::Value(true));
    }
    kestrel::PromisePtr purchase(const InappProduct::Ptr& product) override {
        auto bought = std::make_shared<InappPurchase>("order-1", product->id);
        bought->setPending(true);
        return kestrel::Promise::Resolve(kestrel::Value(bought));
    }
    void installCallback(std::shared_ptr<InappCallback> installed) override {
        callback = std::move(installed);
    }
    std::string getRequiredNetwork() override { return ""; }
    std::string getPriceModel() override { return "other"; }

    std::shared_ptr<InappCallback> callback;
    std::vector<std::string> consumed;
    // The ids of each product query.
    std::vector<std::vector<std::string>> asked;
};

// A pending purchase is shown, not credited nor consumed; reported paid it is credited and
// consumed, and the same purchase reported again is not credited twice.
TEST(MatchStoreTest, APendingPurchaseIsCreditedOnceWhenItsPaymentArrives) {
    const testsupport::FreshStorage storage;
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    auto store = std::make_shared<PendingStore>();
    const std::shared_ptr<Inapp> saved = HostSession::Instance().inapp;
    std::vector<std::string> shop;
    {
        std::unique_ptr<GameLauncher> launcher =
            testsupport::LaunchStore(host, Store, 1280, 720, {}, kestrel::Record{{"demo", "shop"}});
        size_t from = 0;
        const auto printed = [&log, &from](const std::string& text) {
            return std::any_of(log.lines.begin() + static_cast<std::ptrdiff_t>(from),
                               log.lines.end(),
                               [&](const auto& line) { return line.text == "\"" + text + "\""; });
        };
        for (int frame = 0; frame < 300 && !printed("match: levels loaded"); ++frame)
            host.tick(33);
        // The launch chose the desktop's provider; the scripts' module takes this one when the
        // reload makes it, and the demo starts again.
        HostSession::Instance().inapp = store;
        launcher->game().reload();
        from = log.lines.size();
        for (int frame = 0; frame < 3000 && !printed("matches: done"); ++frame) {
            host.tick(33);
            if (store->callback && printed("shop: bought gems_pack_1 pending=true gems=0") &&
                !printed("shop: reported gems_pack_1 pending=false gems=100")) {
                EXPECT_EQ(store->consumed, std::vector<std::string>{});
                auto paid = std::make_shared<InappPurchase>("order-1", "gems_pack_1");
                store->callback->onPurchase(paid);
                store->callback->onPurchase(paid);
            }
        }
        for (size_t at = from; at < log.lines.size(); ++at)
            Printed(log.lines[at], "shop: ", shop);
    }
    HostSession::Instance().inapp = saved;
    kestrel::shelltest::ResetProcessWide();
    EXPECT_EQ(shop,
              (std::vector<std::string>{"shop: bought gems_pack_1 pending=true gems=0",
                                        "shop: reported gems_pack_1 pending=false gems=100",
                                        "shop: reported gems_pack_1 pending=false gems=100"}));
    // The flag stays as the store sets it, so the second report consumes again.
    EXPECT_EQ(store->consumed, (std::vector<std::string>{"order-1", "order-1"}));
    // The shop asks for the game's products by id, as a store that lists only those needs.
    EXPECT_EQ(store->asked,
              (std::vector<std::vector<std::string>>{
                  {"gems_pack_1", "gems_pack_2", "gems_pack_3", "gems_pack_4", "gems_pack_5"}}));
}

TEST(MatchStoreTest, AClickOnSingleStartsTheSinglePlayerMatch) {
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    {
        std::unique_ptr<GameLauncher> launcher =
            testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/match-store", 1280, 720);
        const auto printed = [&log](const std::string& text) {
            for (const auto& line : log.lines)
                if (line.text == text)
                    return true;
            return false;
        };
        for (int i = 0; i < 300 && !printed("\"match: levels loaded\""); ++i)
            host.tick(16);
        host.tick(16);
        // The menu's "Single" button: 320 x 72 at the top of the middle of the screen's
        // lower part.
        host.stage().pointer(kestrel::platform::StageInputKind::PointerDown, 640, 366);
        host.stage().pointer(kestrel::platform::StageInputKind::PointerUp, 640, 366);
        for (int i = 0; i < 60; ++i)
            host.tick(16);
        EXPECT_TRUE(printed("Starting match3 game with nonblocking=false"));
        EXPECT_FALSE(printed("\"demo: taps Single\""));
    }
    kestrel::shelltest::ResetProcessWide();
}

// The store's hub reads its nickname lists and its scrambled bad words: another player named
// by one of the store's words, even with look-alikes, shows the default name; the player
// himself, the trainer and the drawn and generated opponents show theirs.
TEST(MatchStoreTest, TheHubReadsTheStoresNamesAndFiltersOtherPlayers) {
    // The byte the store's settings name, as the game application configures it.
    UserProfileTranslator::ScrambleByte() =
        static_cast<uint8_t>(GameLauncher::PackageSettings(GEMVALE_TEST_DATA "/match-store")
                                 .get("BADWORDS_XOR")
                                 .asNumber());
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    {
        std::unique_ptr<GameLauncher> launcher =
            testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/match-store", 1280, 720);
        const auto printed = [&log](const std::string& text) {
            for (const auto& line : log.lines)
                if (line.text == text)
                    return true;
            return false;
        };
        for (int i = 0; i < 300 && !printed("\"match: levels loaded\""); ++i)
            host.tick(16);
        GemvaleContext& context = launcher->game().context();
        ASSERT_TRUE(context.gameModel());
        bool read = false;
        context.gameModel()
            ->initialize(*context.dataRegistry())
            ->then([&read](const kestrel::Value&) {
                read = true;
                return kestrel::Value();
            });
        for (int i = 0; i < 30 && !read; ++i)
            host.tick(16);
        ASSERT_TRUE(read);
        kestrel::LuaContext& lua = *context.mainLua();
        EXPECT_EQ(
            kestrel::luatest::Eval(lua,
                                   "local m3 = require('core.game.match3') return table.concat({"
                                   "m3.TranslateNickname('gemvale:default', true), "
                                   "m3.TranslateNickname('trainer:text:Max', false), "
                                   "m3.TranslateNickname('text:Snarfle', false), "
                                   "m3.TranslateNickname('text:Mr gr\u0443mpk1n', false), "
                                   "m3.TranslateNickname('text:Owl', false)}, '|')"),
            kestrel::Value("You|Coach Max|Player|Player|Owl"));
        const kestrel::Value drawn = kestrel::luatest::Eval(
            lua, "return require('core.game.utils').GetNickname('animals', true)");
        EXPECT_TRUE(drawn == kestrel::Value("text:Fox") || drawn == kestrel::Value("text:Owl"))
            << drawn.typeName();
        EXPECT_EQ(context.gameModel()->profileGenerator().createTrainerProfile()->getNickname(),
                  "trainer:text:Max");
        const std::string random =
            context.gameModel()->profileGenerator().createRandomProfile()->getNickname();
        EXPECT_TRUE(random == "text:Fox" || random == "text:Owl") << random;
    }
    kestrel::shelltest::ResetProcessWide();
    UserProfileTranslator::ScrambleByte() = 0;
}

// The menu's friends line, from the answers the game model hands the demo's globals: the
// networks' lists are joined (each uid once) and resolved together; the resolved profiles name
// the friends who play by their nicknames, those the server does not know (false) are left out.
// Off a portal the menu asks for nothing: here the answers are handed in by the test.
TEST(MatchStoreTest, TheFriendsLineNamesTheResolvedFriends) {
    testsupport::KeptServiceClients kept;
    const testsupport::FreshStorage storage;
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    {
        std::unique_ptr<GameLauncher> launcher = testsupport::LaunchStore(host, Store, 1280, 720);
        const auto printed = [&log](const std::string& prefix) {
            std::vector<std::string> lines;
            for (const auto& line : log.lines)
                if (line.sender == "lua-print" && line.text.rfind("\"" + prefix, 0) == 0)
                    lines.push_back(line.text.substr(1, line.text.size() - 2));
            return lines;
        };
        for (int i = 0; i < 300 && printed("match: levels loaded").empty(); ++i)
            host.tick(16);
        EXPECT_EQ(printed("friends:"), std::vector<std::string>{});
        kestrel::LuaContext& lua = *launcher->game().context().mainLua();
        // No server: the resolution of both networks' friends gives false for each.
        kestrel::luatest::Eval(lua,
                               "OnFriendsListUpdated('vk', {'12', '11'}) "
                               "OnFriendsListUpdated('fb', {'11'})");
        for (int i = 0; i < 10; ++i)
            host.tick(16);
        std::vector<std::string> resolving;
        for (const auto& line : log.lines)
            if (line.sender == "friends" && line.text.rfind("resolving", 0) == 0)
                resolving.push_back(line.text);
        EXPECT_EQ(resolving, (std::vector<std::string>{
                                 R"(resolving the following friends uids: ["11","12"])",
                                 R"(resolving the following friends uids: ["11","12"])"}));
        kestrel::luatest::Eval(
            lua,
            "OnFriendsProfilesResolved({['12'] = {uid = '12', data = {nickname = 'text:Bo'}}, "
            "['11'] = {uid = '11', data = {nickname = 'text:Ann'}}, ['13'] = false})");
        EXPECT_EQ(
            printed("friends:"),
            (std::vector<std::string>{"friends: Friends playing: 0", "friends: Friends playing: 0",
                                      "friends: Friends playing: 2 (Ann, Bo)"}));
        std::vector<std::string> errors;
        for (const auto& line : log.lines)
            if (line.level == "error")
                errors.push_back(line.sender + ": " + line.text);
        EXPECT_EQ(errors, std::vector<std::string>{});
    }
    kestrel::shelltest::ResetProcessWide();
}

// On a VK page against the fake game server, started at the daily level: the page's player logs
// in by the VK connection's auth token to the account linked to their VK identity and the daily
// record is taken. The friends of the player on VK then resolve: of "11" and "12" the server
// knows "11", whose public data names them "Ann", and the demo's line names that one friend.
// (The menu asks for friends on a web host only: here the test asks, once the menu shows.)
TEST(MatchStoreTest, OnAVKPageTheDailyRecordIsTakenAndTheFriendWhoPlaysNamed) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "no HTTP transport in the web build";
#endif
    const NoServerAfterwards reset;
    const testsupport::FreshStorage storage;
    testing_support::FakeSaveServer services;
    testing_support::FakeGameServer& server = services.auth.game;
    testing_support::FakeDailyServer daily(server, services.auth);
    testing_support::FakeReplayHostServer replays(server);
    // The new account uploads its avatar.
    testing_support::FakeUsercontentServer usercontent(server, services.auth);
    services.auth.addAccount(
        "vk-friend", "vk-friend-key",
        kestrel::ValueArray{kestrel::Record{{"type", "vk"}, {"vk_uid", "11"}}});
    services.putPublicData(
        "vk-friend", kestrel::Base64::encode(kestrel::Zlib::compress(kestrel::ByteArray::fromString(
                         kestrel::JsonText::compact(kestrel::Record{{"nickname", "text:Ann"}})))));
    services.auth.addAccount("vk-player", "vk-player-key",
                             kestrel::ValueArray{kestrel::Record{
                                 {"type", "vk"}, {"vk_uid", "777001"}, {"vk_appid", "5123456"}}});
    // The VK connection's auth token: the application, the player and the page's auth key.
    services.auth.addIdentity("login_vk", "5123456$777001$pagekey", "vk-player");
    testing_support::FakePage page;
    std::vector<std::pair<int, std::string>> due;
    const auto later = [&](const std::string& name, std::string json) {
        page.script(name, [&due, json](testing_support::FakePage& p, const std::string&) {
            due.emplace_back(p.allocate(), json);
            return std::string("\"promise\"");
        });
    };
    page.answer("portal_network", "\"vk\"");
    page.answer("set_locale", "null");
    page.answer("analytics_reset_user", "null");
    for (const char* notice :
         {"preload_ready", "swf_ready", "on_preload_progress", "on_preload_finished"})
        page.answer(notice, "null");
    later("vk_query_profile",
          R"({"app_id":"5123456","user_id":"777001","auth_key":"pagekey","name":"Ilya",)"
          R"("permissions":{"friends":true}})");
    later("vk_query_friends", R"(["11","12"])");
    // A new device: no account record and empty save slots on the page.
    later("load_local_user", "null");
    later("store_local_user", "true");
    later("load_local_save", "[]");
    later("store_local_save", "true");
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    const size_t leftBefore = kestrel::platform::Http::current().active();
    const auto printed = [&log](const std::string& prefix) {
        std::vector<std::string> lines;
        for (const auto& line : log.lines)
            if (line.sender == "lua-print" && line.text.rfind("\"" + prefix, 0) == 0)
                lines.push_back(line.text.substr(1, line.text.size() - 2));
        return lines;
    };
    {
        std::unique_ptr<GameLauncher> launcher = testsupport::LaunchStore(
            host, Store, 1280, 720,
            std::make_shared<kestrel::EnvironmentConfig>(
                GameLauncher::PackageSettings(Store, server.base())),
            kestrel::Record{{"embed", "vk"},
                            {"vk_app", kestrel::Record{{"app-id", "5123456"}}},
                            {"demo", "daily"}},
            &page);
        const auto frames = [&](const std::string& until) {
            for (int frame = 0; frame < 3000 && printed(until).empty(); ++frame) {
                AwaitTransfers(host, leftBefore);
                auto settled = std::move(due);
                due.clear();
                for (const auto& [id, json] : settled)
                    page.settle(id, true, json);
                host.tick(33);
            }
        };
        frames("matches: done");
        if (!printed("matches: done").empty()) {
            kestrel::luatest::Eval(*launcher->game().context().mainLua(),
                                   "require('core.game.model').RequestFriendsUpdate()");
            frames("friends:");
        }
    }
    kestrel::shelltest::ResetProcessWide();
    std::vector<std::string> problems;
    for (const auto& line : log.lines)
        if (line.level == "error" ||
            (line.level == "warning" &&
             !(line.sender == "browser-save" && line.text == "Loaded from fallback")))
            problems.push_back(line.sender + ": " + line.text);
    EXPECT_EQ(problems, std::vector<std::string>{});
    const std::vector<std::string> scores = printed("daily: score=");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(printed("account: "), std::vector<std::string>{"account: loaded played=0"});
    EXPECT_EQ(printed("daily: challenge="),
              std::vector<std::string>{"daily: challenge=daily-20270115"});
    EXPECT_EQ(
        printed("daily: submitted="),
        std::vector<std::string>{"daily: submitted=true top=You:" + Fields(scores[0]).at("score")});
    EXPECT_EQ(printed("friends:"), std::vector<std::string>{"friends: Friends playing: 1 (Ann)"});
    ASSERT_EQ(daily.submits().size(), 1u);
    EXPECT_EQ(daily.submits()[0].find("challenge_id")->asString(), "daily-20270115");
}

}  // namespace
}  // namespace match3

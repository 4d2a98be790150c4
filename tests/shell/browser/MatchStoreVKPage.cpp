// The web build's page of the demo on a fake VK portal page (match-store-vk-page.html): the
// store runs as the game on the VK page, its server clients at the fake game server the driver
// starts (browser_golden.py --serve; its port in the query), started at the daily level (the
// start parameter demo=daily). The daily record goes to the server and the day's leaderboard
// comes back; then the menu asks the page for the player's VK friends, the server's auth
// service finds the one who plays ("11", linked to the server's account with the public
// nickname "text:Ann") and the menu's line names them. The frame of the menu with that line is
// compared with rendered/match-store-friends.web; the demo's "daily:" and "friends:" lines and
// the verdict are printed under "match-store-vk: ". Opened with "frames" in its query
// (browser_golden.py --keep-frames), the page prints the frame when it differs.

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/support/GoldenImage.h"
#include "platform/Http.h"
#include "platform/PageBridge.h"
#include "shell/egl/AppStoreGpuRig.h"
#include "support/FixedCalendar.h"

namespace {

using namespace match3;

constexpr const char* Prefix = "match-store-vk: ";
// Frames of 33 ms the run may take: the daily level's three moves, its panel, the menu.
constexpr int MaxFrames = 3000;
// The menu's frame is kept this many frames after the friends' line is printed.
constexpr int ShotFrames = 10;
// The fake game server's clock stands at 1800000000 (2027-01-15 08:00:00 UTC): the demo's
// clock, corrected against it, names that day.
constexpr const char* Challenge = "daily: challenge=daily-20270115";

// clang-format off
EM_JS(int, gemvalePagePort, (), {
    return Number(new URLSearchParams(location.search).get("port")) | 0;
});
EM_JS(int, gemvaleKeepsFrames, (), {
    return location.search.indexOf("frames") >= 0 ? 1 : 0;
});
// clang-format on

struct Run {
    testsupport::FreshStorage storage;
    // 2026-01-01 12:00:00 UTC, as the other runs of the demo on screen.
    kestrel::testsupport::FixedCalendar calendar{1767268800};
    kestrel::platform::HeadlessHost host;
    StoreRenderHost gpu;
    kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(4096)};
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher;
    size_t read = 0;
    int frames = 0;
    std::optional<int> shotAt;
    std::vector<std::string> printed;
    std::vector<std::string> problems;
};

Run* run = nullptr;

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

void Finish(const std::vector<std::string>& failures) {
    for (const std::string& line : run->printed)
        if (StartsWith(line, "daily:") || StartsWith(line, "friends:"))
            std::printf("%s%s\n", Prefix, line.c_str());
    for (const std::string& failure : failures)
        std::printf("%scheck failed: %s\n", Prefix, failure.c_str());
    std::printf("%s%s frames=%d\n", Prefix, failures.empty() ? "PASS" : "FAIL", run->frames);
    std::fflush(stdout);
    emscripten_cancel_main_loop();
}

// The demo's lines against what the page and the server answer, and the menu's frame.
std::vector<std::string> Checks() {
    std::vector<std::string> failures = run->problems;
    std::vector<std::string> friends, challenges, outcomes;
    std::string score;
    for (const std::string& line : run->printed) {
        if (StartsWith(line, "friends:"))
            friends.push_back(line);
        else if (StartsWith(line, "daily: challenge="))
            challenges.push_back(line);
        else if (StartsWith(line, "daily: submitted="))
            outcomes.push_back(line);
        else if (StartsWith(line, "daily: score="))
            score = line.substr(13, line.find(' ', 13) - 13);
    }
    if (friends != std::vector<std::string>{"friends: Friends playing: 1 (Ann)"})
        failures.push_back("the friends' lines: " + std::to_string(friends.size()));
    if (challenges != std::vector<std::string>{Challenge})
        failures.push_back("the day's challenge: " +
                           (challenges.empty() ? std::string("none") : challenges.front()));
    if (score.empty() ||
        outcomes != std::vector<std::string>{"daily: submitted=true top=You:" + score})
        failures.push_back("the daily record's outcome: " +
                           (outcomes.empty() ? std::string("none") : outcomes.front()));
    const kestrel::Bitmap frame = LastFrame(*run->launcher);
    if (const ::testing::AssertionResult same =
            kestrel::testsupport::MatchesGolden(frame, "rendered/match-store-friends.web");
        !same) {
        failures.push_back(same.message());
        if (gemvaleKeepsFrames())
            kestrel::testsupport::PrintFrame("match-store-friends", frame);
    }
    return failures;
}

void ReadLog() {
    for (; run->read < run->log.lines.size(); ++run->read) {
        const testing_support::CapturedLine& line = run->log.lines[run->read];
        // The session warns of a session an earlier page left open; the page's save slots
        // are empty (a new device: the save is the fallback) and the analytics address does
        // not resolve.
        const bool expected =
            line.sender == "session" ||
            line.text.find("analytics.example.test") != std::string::npos ||
            (line.sender == "browser-save" && line.text == "Loaded from fallback");
        if ((line.level == "warning" && !expected) || line.level == "error")
            run->problems.push_back(line.sender + ": " + line.text);
        if (line.sender != "lua-print" || line.text.size() < 2)
            continue;
        const std::string text = line.text.substr(1, line.text.size() - 2);
        run->printed.push_back(text);
        if (!run->shotAt && StartsWith(text, "friends: Friends playing: "))
            run->shotAt = run->frames + ShotFrames;
    }
}

void Frame() {
    run->gpu.deliverDue();
    // The fake clock stands still while the server answers, as in the native runs.
    if (kestrel::platform::Http::current().active() > 0) {
        run->host.timers().fireDue(run->host.clock().nowMs());
        return;
    }
    run->host.tick(33);
    ++run->frames;
    ReadLog();
    if (run->shotAt && run->frames >= *run->shotAt) {
        Finish(Checks());
        return;
    }
    if (run->frames >= MaxFrames) {
        std::vector<std::string> failures = run->problems;
        failures.push_back("no friends' line within " + std::to_string(MaxFrames) + " frames");
        Finish(failures);
    }
}

}  // namespace

int main() {
    kestrel::testsupport::ReplaceCanvas(960, 540);
    run = new Run();
    kestrel::platform::IRenderHost::install(&run->gpu);
    const std::string store = "/match-store";
    auto environment = std::make_shared<kestrel::EnvironmentConfig>(GameLauncher::PackageSettings(
        store, "http://127.0.0.1:" + std::to_string(gemvalePagePort())));
    run->launcher = testsupport::LaunchStore(
        run->host, store, 960, 540, environment,
        kestrel::Record{
            {"embed", "vk"}, {"vk_app", kestrel::Record{{"app-id", "5123456"}}}, {"demo", "daily"}},
        kestrel::platform::PageBridge::Instance());
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

// The program of the fake portal pages (web build): drives the page bridge and the page host
// against the page's functions, waits for the asynchronous answers as the page's mode says
// ("now", "late" or "never"), and prints one verdict line, "portal-bridge: PASS ..." or
// "portal-bridge: FAIL ...", after a line per failed check.

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "log/Logger.h"
#include "match3/service/ads/AdResult.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/JSHost.h"
#include "match3/service/jsapi/JSLogHandler.h"
#include "platform/PageBridge.h"
#include "promise/Promise.h"

namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;
using match3::JSApi;
using match3::JSHost;

constexpr int TICK_MS = 20;
// How long the program waits for late answers, and for never-answered calls to stay pending.
constexpr int WAIT_MS = 600;

// What main sets up and the later ticks read. The three promises are set by main before the first
// tick is scheduled, so Tick can look at them without a null check.
struct Run {
    std::string mode;
    std::vector<std::string> failures;
    PromisePtr reward, prepare, image;
    int waited = 0;
};

Run& State() {
    // A static, because the scheduled ticks still use it after main has returned.
    static Run run;
    return run;
}

// Records a failure and carries on, so one run reports each check that went wrong.
void Check(bool ok, const std::string& what) {
    if (!ok)
        State().failures.push_back(what);
}

std::string Recorded() {
    return kestrel::JsonText::compact(JSApi::Instance()->invoke("recorded_calls"));
}

// A rejected promise counts as settled too: it ends the wait, and the checks of the answers then
// find the wrong outcome.
bool Settled(const PromisePtr& p) {
    return p->status() != Promise::StatusPending;
}

void CheckAnswers() {
    Run& run = State();
    // Here silence is the right outcome: the three calls must still be open on both sides, as
    // promises and in the interface's count.
    if (run.mode == "never") {
        for (const PromisePtr& p : {run.reward, run.prepare, run.image})
            Check(!Settled(p), "a call the page never answered settled");
        Check(JSApi::Instance()->pendingCount() == 3, "the unanswered calls are not pending");
        return;
    }
    auto reward = run.reward->result().objectAs<match3::AdResult>();
    Check(reward && reward->getStatus() == "success" && reward->getSource().isString() &&
              reward->getSource().asString() == "fake-portal" && reward->getClickCount() == 1,
          "the rewarded ad's result");
    auto prepare = run.prepare->result().objectAs<match3::AdResult>();
    Check(prepare && prepare->getStatus() == "success" && !prepare->doesDetectClicks(),
          "the prepared interstitial's result");
    Check(run.image->status() == Promise::StatusFulfilled && run.image->result().isBytes() &&
              run.image->result().asBytes()->toString() == "Gemvale",
          "the proxy load's bytes");
    Check(JSApi::Instance()->pendingCount() == 0, "settled calls are still pending");
}

void Finish() {
    CheckAnswers();
    const std::string calls = Recorded();
    // A recorded call is itself a string such as log["info","..."], and writing the list as JSON
    // escapes its inner quotes. Hence the backslashes in the text sought.
    Check(calls.find("\"log[\\\"info\\\",\\\"portal: showing rewarded\\\"]\"") != std::string::npos,
          "the page's log line came back through the page host: " + calls);
    Run& run = State();
    for (const std::string& f : run.failures)
        std::printf("portal-bridge: check failed: %s\n", f.c_str());
    std::printf("portal-bridge: %s answer=%s\n", run.failures.empty() ? "PASS" : "FAIL",
                run.mode.c_str());
    std::fflush(stdout);
}

// Runs the promise queue before it looks at the promises, so an answer processed in this tick is
// seen in it. The time waited is counted in nominal steps of 20 ms, which makes 30 ticks at most.
// In "never" mode the run takes the full wait even if the calls settle, since only the passing of
// time can show that they stay open.
void Tick(void*) {
    Promise::ProcessAll();
    Run& run = State();
    const bool all = Settled(run.reward) && Settled(run.prepare) && Settled(run.image);
    run.waited += TICK_MS;
    if ((all && run.mode != "never") || run.waited >= WAIT_MS) {
        Finish();
        return;
    }
    // Each tick schedules the next one, so none follows once Finish has printed the verdict.
    emscripten_async_call(Tick, nullptr, TICK_MS);
}

}  // namespace

int main() {
    kestrel::platform::PageBridge* page = kestrel::platform::PageBridge::Instance();
    // The interface has to be installed before the page host, which is built on a reference to it.
    JSApi::SetInstance(std::make_unique<JSApi>(*page));
    JSApi& api = *JSApi::Instance();
    JSHost::SetInstance(std::make_unique<JSHost>(api));
    JSHost& host = *JSHost::Instance();
    // Static, so that the address given to the logger stays valid for the ticks after main has
    // returned.
    static match3::JSLogHandler pageLog;
    kestrel::Log.addHandler(&pageLog);

    Run& run = State();
    const Value mode = api.invoke("test_mode");
    // A page that gives no text for its mode runs as "?", which is treated like a mode that
    // answers.
    run.mode = mode.isString() ? mode.asString() : "?";

    Check(host.getLocale().asString() == "pt-BR", "the page's locale");
    Check(host.get_collected_log() == "page log", "the page's collected log");
    Check(kestrel::JsonText::compact(host.get_extra_info()) == "{\"agent\":\"fake\",\"ratio\":2}",
          "the page's extra facts");
    host.reloadPageWithOutOfSync();
    host.setLocale("de-DE");
    // The whole list is compared, so this check must come before the ad and load calls below,
    // which could add entries of their own.
    Check(Recorded() == "[\"reload[\\\"out_of_sync\\\"]\",\"set_locale[\\\"de-DE\\\"]\"]",
          "the recorded plain calls: " + Recorded());

    run.reward = host.showRewardAd(nullptr);
    run.prepare = host.prepareVideoAd();
    run.image = host.proxyLoad("https://pics.example/a.png");
    for (const PromisePtr& p : {run.reward, run.prepare, run.image})
        p->suppress();
    emscripten_async_call(Tick, nullptr, TICK_MS);
    // Returning does not end the run: the tick scheduled above goes on from the page's event loop.
    return 0;
}

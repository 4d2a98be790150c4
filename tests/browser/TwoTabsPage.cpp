// The program of the two-copies page (web build). The first copy saves the device's account
// record and captures the single-tab session, then opens the second copy, which must read
// that account from the site's localStorage and captures the session in turn. The first copy's
// checks run on a fake clock: no conflict 9 s after the second capture, one at the 10 s check
// with one "Debug.OutOfSync" "mismatch". The first copy prints "two-tabs: PASS" or
// "two-tabs: FAIL ..." after a line per failed check.

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Analytics.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/auth/SharedObjectLocalAuth.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/user/LocalSession.h"
#include "platform/LocalRecords.h"
#include "platform/PageBridge.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"
#include "support/RecordingAnalytics.h"

namespace {

using kestrel::Promise;
using kestrel::Record;
using kestrel::Value;
using kestrel::platform::LocalRecords;
using match3::JSApi;

constexpr int TICK_MS = 20;
// How long the first copy waits for the second (real time).
constexpr int WAIT_MS = 20000;
// Where the second copy leaves the uid it read from the account record.
constexpr const char* kSeen = "gemvale-test/second";

struct Run {
    std::string tab;
    std::vector<std::string> failures;
    std::unique_ptr<kestrel::platform::HeadlessHost> host;
    std::shared_ptr<testing_support::RecordingAnalytics> analytics;
    std::unique_ptr<match3::LocalSession> session;
    int conflicts = 0;
    int waited = 0;
};

Run& State() {
    static Run run;
    return run;
}

void Check(bool ok, const std::string& what) {
    if (!ok)
        State().failures.push_back(what);
}

// Moves the fake clock a second at a time, running what falls due.
void Advance(int seconds) {
    for (int i = 0; i < seconds; ++i) {
        State().host->tick(1000);
        Promise::ProcessAll();
    }
}

void Finish() {
    Run& run = State();
    for (const std::string& f : run.failures)
        std::printf("two-tabs: check failed: %s\n", f.c_str());
    std::printf("two-tabs: %s\n", run.failures.empty() ? "PASS" : "FAIL");
    std::fflush(stdout);
}

void Tick(void*) {
    Run& run = State();
    const LocalRecords::Entries seen = LocalRecords::current().read(kSeen, "/");
    run.waited += TICK_MS;
    if (seen.empty() && run.waited < WAIT_MS) {
        emscripten_async_call(Tick, nullptr, TICK_MS);
        return;
    }
    Check(seen == LocalRecords::Entries{{"uid", "\"first-uid\""}},
          "the second copy read the first copy's account");
    Advance(9);
    Check(run.conflicts == 0, "a conflict before the 10 s check");
    Advance(1);
    Check(run.conflicts == 1, "no conflict at the 10 s check");
    Check(run.analytics->lines ==
              std::vector<std::string>{
                  "send Debug.OutOfSync {\"type\":\"local\",\"reason\":\"mismatch\"}"},
          "the out-of-sync event");
    Advance(30);
    Check(run.conflicts == 1, "the checks went on after the conflict");
    Finish();
}

void First() {
    Run& run = State();
    match3::SharedObjectLocalAuth auth(std::nullopt);
    auth.saveState(Record{{"uid", "first-uid"}, {"pkey", "first-key"}})->suppress();
    run.session = std::make_unique<match3::LocalSession>([] { ++State().conflicts; });
    run.session->captureSession();
    Check(run.session->sessionId().has_value(), "the first copy captured");
    JSApi::Instance()->invoke("open_second");
    emscripten_async_call(Tick, nullptr, TICK_MS);
}

// Reads the account the first copy saved, then captures the session.
void Second() {
    match3::SharedObjectLocalAuth auth(std::nullopt);
    auth.loadState()->then([](const Value& account) -> Value {
        const Value* uid = account.isRecord() ? account.asRecord()->find("uid") : nullptr;
        static match3::LocalSession session([] {});
        session.captureSession();
        std::string text = "\"" + (uid && uid->isString() ? uid->asString() : "?") + "\"";
        LocalRecords::current().write(kSeen, "/", {{"uid", text}});
        return Value();
    });
    Promise::ProcessAll();
}

}  // namespace

int main() {
    kestrel::platform::PageBridge* page = kestrel::platform::PageBridge::Instance();
    JSApi::SetInstance(std::make_unique<JSApi>(*page));
    match3::HostSession::Instance().target = &match3::HostTarget::Web;
    Run& run = State();
    run.host = std::make_unique<kestrel::platform::HeadlessHost>();
    run.analytics = std::make_shared<testing_support::RecordingAnalytics>();
    kestrel::Analytics::Install(run.analytics);
    const Value tab = JSApi::Instance()->invoke("tab");
    run.tab = tab.isString() ? tab.asString() : "?";
    if (run.tab == "second")
        Second();
    else
        First();
    return 0;
}

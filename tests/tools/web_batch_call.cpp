// Batch calls through the web build's HTTP client (the host's fetch), against the fake game
// server: web_batch_call BASE (as "http://127.0.0.1:<port>"), or in a page whose query names
// the server's "port" (as the browser driver's --serve passes it). One call is echoed; one
// batch meets a redirect, which is not followed, and one an answer past the 16 MiB limit:
// both reject as transport errors. Runs the host's frames from the event loop until each
// batch settles, then prints PASS or FAIL and a reason, and exits with 0 or 1; each line
// starts "batch-call: ". Runs under node and in a browser page.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"

using namespace kestrel;

namespace {

struct Case {
    const char* path;
    // What the call's and the batch's outcomes start with, and a text the batch's holds.
    const char* call;
    const char* batch;
    const char* detail;
};

const std::vector<Case> kCases = {
    {"/api/echo", R"(ok {"method":"ping","args":{"n":1}})", "ok true", ""},
    {"/api/moved", R"(error {"code":"session_error","data":"got_no_response"})",
     R"(error {"code":"transport_error","data":{"internal_code":"io_error")", "(protocol)"},
    {"/api/huge", R"(error {"code":"session_error","data":"got_no_response"})",
     R"(error {"code":"transport_error","data":{"internal_code":"io_error")", "(too_large)"},
};

struct Run {
    platform::HeadlessHost host;
    std::string base;
    size_t next = 0;
    std::string call;
    std::string batch;
    int frames = 0;
};

Run* run = nullptr;

// The page query's "port" value, or 0 outside a page or without one.
// clang-format off
EM_JS(int, gemvalePagePort, (), {
    if (typeof location === "undefined")
        return 0;
    return Number(new URLSearchParams(location.search).get("port")) | 0;
});
// clang-format on

void finish(bool pass, const std::string& why) {
    std::printf("batch-call: %s %s\n", pass ? "PASS" : "FAIL", why.c_str());
    std::fflush(stdout);
    emscripten_force_exit(pass ? 0 : 1);
}

std::function<Value(const Value&)> note(std::string& into, const char* how) {
    return [&into, how](const Value& v) {
        into = std::string(how) + " " + JsonText::compact(v);
        return Value();
    };
}

void start(const Case& c) {
    run->call.clear();
    run->batch.clear();
    run->frames = 0;
    ClientAPI service(run->base + c.path, "Echo:0.0.1");
    auto batch = service.startBatch();
    batch->call("ping", Record{{"n", 1}})->then(note(run->call, "ok"), note(run->call, "error"));
    batch->submit()->then(note(run->batch, "ok"), note(run->batch, "error"));
}

void frame() {
    run->host.tick(16);
    Promise::ProcessAll();
    const Case& c = kCases[run->next];
    if (run->call.empty() || run->batch.empty()) {
        if (++run->frames > 1200)
            finish(false, std::string(c.path) + ": no answer within 1200 frames");
        return;
    }
    if (run->call.rfind(c.call, 0) != 0 || run->batch.rfind(c.batch, 0) != 0 ||
        run->batch.find(c.detail) == std::string::npos)
        finish(false, std::string(c.path) + ": call " + run->call + ", batch " + run->batch);
    if (++run->next == kCases.size())
        finish(true, std::to_string(kCases.size()) + " batches");
    else
        start(kCases[run->next]);
}

}  // namespace

int main(int argc, char** argv) {
    const int port = gemvalePagePort();
    if (argc != 2 && port == 0) {
        std::printf(
            "batch-call: FAIL usage: web_batch_call BASE, or a page query naming the port\n");
        return 1;
    }
    run = new Run();
    run->base = argc == 2 ? std::string(argv[1]) : "http://127.0.0.1:" + std::to_string(port);
    start(kCases[0]);
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}

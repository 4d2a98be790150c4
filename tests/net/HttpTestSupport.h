#pragma once
// Test rig for HTTP loads against the loopback server: the promise test host, a listener that
// writes one line per call, and a loop that runs frames until a condition holds. While a
// transfer is in flight frames pass no fake time, so fake-clock waits in the code under test
// are measured exactly, whatever the network's own time.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "log/DebugFormat.h"
#include "net/http/HttpLoadData.h"
#include "platform/Http.h"
#include "promise/PromiseTestFixture.h"
#include "support/LoopbackHttpServer.h"

namespace http_testing {

struct LoadTranscript : kestrel::IHttpLoadDataListener {
    std::vector<std::string> lines;
    std::vector<std::pair<double, double>> progress;
    kestrel::Value error;

    void onCompleted(const std::string& status) override { lines.push_back("completed " + status); }
    void onError(const std::string& code, const kestrel::Value& e) override {
        error = e;
        const auto* k = e.errorAs<kestrel::KestrelError>();
        lines.push_back("error " + code + (k ? " " + k->toString() : ""));
    }
    void onProgress(double amount, double total) override { progress.emplace_back(amount, total); }
    void onDataReady(const kestrel::Value& data) override {
        lines.push_back(data.isBytes() ? "bytes '" + data.asBytes()->toString() + "'"
                                       : "text '" + data.asString() + "'");
    }
    std::string joined() const {
        std::string out;
        for (const auto& l : lines)
            out += (out.empty() ? "" : " | ") + l;
        return out;
    }
};

// Notes the fake time at which each transfer starts, and hands it to the real client.
class StartClock : public kestrel::platform::IHttpClient {
public:
    StartClock(kestrel::platform::IHttpClient& inner, kestrel::platform::IClock& clock)
        : inner_(inner), clock_(clock) {}
    std::unique_ptr<kestrel::platform::IHttpTransfer> start(
        const kestrel::platform::HttpRequestData& request,
        kestrel::platform::IHttpEvents& events) override {
        starts.push_back(clock_.nowMs());
        urls.push_back(request.url);
        return inner_.start(request, events);
    }
    size_t active() const override { return inner_.active(); }

    std::vector<int64_t> starts;
    std::vector<std::string> urls;

private:
    kestrel::platform::IHttpClient& inner_;
    kestrel::platform::IClock& clock_;
};

class HttpTest : public promise_testing::PromiseTest {
protected:
    HttpTest() {
        saved_ = kestrel::platform::Http::settings();
        previous_ = kestrel::platform::Http::install(&client);
    }
    // The web build has no HTTP transport (its refusal has a test of its own).
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "no HTTP transport in the web build";
#else
        server = std::make_unique<testing_support::LoopbackHttpServer>();
#endif
    }
    ~HttpTest() override {
        kestrel::platform::Http::install(previous_);
        kestrel::platform::Http::settings() = saved_;
    }

    // Frames until done() holds: without fake time while a transfer runs; else the work due
    // now, then a jump of the fake clock to the next timer (or `stepMs` when none is set).
    // Fails the test after `realLimitMs` of real time.
    bool runUntil(const std::function<bool()>& done, int64_t stepMs = 100,
                  int64_t realLimitMs = 10000) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(realLimitMs)) {
                ADD_FAILURE() << "timed out";
                return false;
            }
            if (client.active() > 0) {
                frame(0);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                continue;
            }
            // Work due now first; then the fake clock jumps to the next timer.
            frame(0);
            if (done() || client.active() > 0)
                continue;
            const int64_t due = host.timers().nextDue();
            const int64_t now = host.clock().nowMs();
            frame(due > now ? due - now : stepMs);
        }
        return true;
    }

    std::unique_ptr<testing_support::LoopbackHttpServer> server;
    StartClock client{kestrel::platform::Http::current(), host.clock()};

private:
    kestrel::platform::IHttpClient* previous_ = nullptr;
    kestrel::platform::HttpSettings saved_;
};

}  // namespace http_testing

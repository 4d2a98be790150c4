#pragma once
// Test fixture for code built on promises: a headless host whose frames do the framework's
// per-frame work as KestrelApplication does it (green threads, then the asynchronous queue with
// promise processing, each guarded by the uncaught error handler), so that the layers below the
// application test on it; and every process-wide piece reset around each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "async/Async.h"
#include "async/GreenThreadScheduler.h"
#include "error/Error.h"
#include "lifecycle/Application.h"
#include "log/UncaughtErrorHandler.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"
#include "support/LogCapture.h"

namespace promise_testing {

// What a watched promise did.
struct Outcome {
    bool settled = false;
    bool success = false;
    kestrel::Value value;
    int calls = 0;
};

class PromiseTest : public ::testing::Test {
protected:
    PromiseTest() {
        ResetProcessState();
        kestrel::Async::Instance().registerPermanent([] { return kestrel::Promise::Process(); });
        host.setFrameHandler([] {
            Guarded([] { kestrel::GreenThreadScheduler::Instance().processFrame(); });
            Guarded([] { kestrel::Async::Instance().process(); });
        });
        host.setUncaughtErrorHandler(
            [](std::exception_ptr e) { kestrel::UncaughtErrorHandler::handle(e); });
    }
    ~PromiseTest() override { ResetProcessState(); }

    static void ResetProcessState() {
        kestrel::Promise::ResetForTesting();
        kestrel::Application::Instance().resetForTesting();
        kestrel::Async::Instance().resetForTesting();
        kestrel::GreenThreadScheduler::Instance().resetForTesting();
    }

    template <typename Work>
    static void Guarded(Work work) {
        try {
            work();
        } catch (...) {
            kestrel::UncaughtErrorHandler::handle(std::current_exception());
        }
    }

    // One frame of the headless host: timers due by then, then the frame handler.
    void frame(int64_t elapsedMs = 16) { host.tick(elapsedMs); }

    // Binds a handler that records the outcome (so the promise counts as handled).
    static std::shared_ptr<Outcome> watch(const kestrel::PromisePtr& p) {
        auto o = std::make_shared<Outcome>();
        p->then(
            [o](const kestrel::Value& v) {
                o->settled = true;
                o->success = true;
                o->value = v;
                ++o->calls;
                return kestrel::Value();
            },
            [o](const kestrel::Value& r) {
                o->settled = true;
                o->success = false;
                o->value = r;
                ++o->calls;
                return kestrel::Value();
            });
        return o;
    }

    // The message of an error value, or the text of a string value.
    static std::string messageOf(const kestrel::Value& v) {
        if (const auto* e = v.errorAs<kestrel::Error>())
            return e->message();
        if (v.isString())
            return v.asString();
        return "<" + v.typeName() + ">";
    }

    // The rendered "Uncaught error: ..." lines logged so far.
    std::vector<std::string> uncaught() const {
        std::vector<std::string> out;
        for (const auto& line : log.at("error"))
            if (line.sender == "app" && line.tmpl == "Uncaught error: $(error)")
                out.push_back(line.text);
        return out;
    }

    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
};

}  // namespace promise_testing

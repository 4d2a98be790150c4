#pragma once
// Test helpers: an event log that animation nodes and interpolators write to, and the nodes
// that write to it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fx/combinators/FXRun.h"
#include "fx/combinators/FXRunContext.h"
#include "fx/props/Interp.h"

namespace kestrel::fxtest {

// Numbers as the traces show them: shortest of up to 6 significant digits.
inline std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

struct EventLog {
    std::vector<std::string> events;

    void add(std::string event) { events.push_back(std::move(event)); }
    // The events since the last take, comma separated.
    std::string take() {
        std::string out;
        for (const std::string& e : events)
            out += (out.empty() ? "" : ",") + e;
        events.clear();
        return out;
    }
};

// An interpolator that logs "name.start" and "name=t"; its copies log under the same name.
class RecordingInterp final : public Interp {
public:
    RecordingInterp(std::string name, EventLog& log) : name_(std::move(name)), log_(log) {}
    void apply(double t) override { log_.add(name_ + "=" + Num(t)); }
    void start() override { log_.add(name_ + ".start"); }
    Interp* clone() override { return new RecordingInterp(name_, log_); }

private:
    std::string name_;
    EventLog& log_;
};

// A node that logs its name when it runs, with "!" when it was interrupted.
inline FXRun* Mark(EventLog& log, const std::string& name) {
    return FXRun::Make(
        [&log, name](bool interrupted) { log.add(name + (interrupted ? "!" : "")); });
}

// Ends fx the way `how` names: "advance" (by 0.1, which must end it), "finish" or "interrupt".
inline void EndBy(FX* fx, FXRunContext& ctx, const std::string& how) {
    if (how == "advance")
        EXPECT_EQ(nullptr, fx->advance(ctx, 0.1));
    else if (how == "finish")
        fx->finish(ctx);
    else
        fx->interrupt(ctx);
}

}  // namespace kestrel::fxtest

#pragma once
// The counting programs' wait for a stepped test run: the host's frames of 10 ms until its
// promise settles; the table as CSV, or empty when the run failed.

#include <string>

#include "match3/editor/test/SteppedTestRun.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"

inline std::string SteppedRunTable(kestrel::platform::HeadlessHost& host,
                                   match3::SteppedTestRun& run) {
    std::string table;
    bool settled = false;
    run.promise()->then(
        [&](const kestrel::Value& v) {
            settled = true;
            table = static_cast<const match3::TestResultsObject&>(*v.asObject()).results.toCSV();
            return kestrel::Value();
        },
        [&](const kestrel::Value&) {
            settled = true;
            return kestrel::Value();
        });
    while (!settled)
        host.tick(10);
    return table;
}

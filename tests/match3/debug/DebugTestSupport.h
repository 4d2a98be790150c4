#pragma once
// Rigs of the debug reports' tests: a host that counts restarts, a log buffer with a text the
// test sets, a recording debug service for the fake game server, and the decoding of the
// `log` field.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "data/Base64.h"
#include "data/Zlib.h"
#include "log/Logger.h"
#include "match3/debug/DebugHost.h"
#include "support/FakeGameServer.h"

namespace match3::debugtest {

class CountingHost : public DebugHost {
public:
    kestrel::Record sessionInfo() override { return session; }
    std::optional<kestrel::Value> pageExtraInfo() override { return page; }
    void restartAfterError() override { ++restarts; }

    kestrel::Record session;
    std::optional<kestrel::Value> page;
    int restarts = 0;
};

class TextLogBuffer : public kestrel::ILogBuffer {
public:
    kestrel::ByteArray getCollectedLog() override {
        return kestrel::ByteArray(std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string text;
};

// The text a `log` field carries.
inline std::string DecodedLog(const kestrel::Value* field) {
    if (!field || !field->isString())
        return "<no log text>";
    return kestrel::Zlib::uncompress(kestrel::Base64::decode(field->asString())).toString();
}

// "/api/debug" of the fake server: "log" answers a link, "error" and "feedback" true, or every
// call is refused while `refuse` is set.
inline void ServeDebug(testing_support::FakeGameServer& server, std::atomic<bool>& refuse) {
    using testing_support::FakeGameServer;
    server.service("/api/debug", [&refuse](const FakeGameServer::Batch& batch) {
        kestrel::ValueArray entries;
        for (const kestrel::Record& r : batch.requests) {
            const kestrel::Value id = r.find("id") ? *r.find("id") : kestrel::Value();
            const kestrel::Value* method = r.find("method");
            if (refuse)
                entries.push_back(FakeGameServer::Refusal(id, kestrel::Record{{"code", "down"}}));
            else if (method && method->isString() && method->asString() == "log")
                entries.push_back(FakeGameServer::Result(id, "https://logs.example/1"));
            else
                entries.push_back(FakeGameServer::Result(id, true));
        }
        return FakeGameServer::Answer(batch, std::move(entries));
    });
}

// The calls the fake server received, in order.
inline std::vector<kestrel::Record> Calls(const testing_support::FakeGameServer& server) {
    std::vector<kestrel::Record> out;
    for (const auto& batch : server.batches())
        for (const auto& r : batch.requests)
            out.push_back(r);
    return out;
}

inline const kestrel::Record& ArgsOf(const kestrel::Record& call) {
    static const kestrel::Record none;
    const kestrel::Value* args = call.find("args");
    return args && args->isRecord() ? *args->asRecord() : none;
}

}  // namespace match3::debugtest

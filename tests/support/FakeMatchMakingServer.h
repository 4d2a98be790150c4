#pragma once
// Test helper: the game server's match-making service "MatchMaking:0.0.1" at
// "/api/matchmaking" of a fake game server. "fetchMM" answers the distribution kept for the
// "level" hash (putDistribution), else null; "searchMatch" answers null unless a test scripted
// its answer (ScriptedService: a description with or without a replay, null, an error, a
// stall), or, after serveReplay, the served replay on the first candidate level and seed of
// the search. Replies run on the server's threads.

#include <map>
#include <string>

#include "data/Value.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedService.h"

namespace testing_support {

class FakeMatchMakingServer : public ScriptedService {
public:
    static constexpr const char* Path = "/api/matchmaking";

    explicit FakeMatchMakingServer(FakeGameServer& game);
    ~FakeMatchMakingServer();
    FakeMatchMakingServer(const FakeMatchMakingServer&) = delete;
    FakeMatchMakingServer& operator=(const FakeMatchMakingServer&) = delete;

    std::string url() const { return game_.url(Path); }
    // The distribution "fetchMM" answers for the level's hash.
    void putDistribution(const std::string& levelHash, const kestrel::Value& distribution);
    // From now on an unscripted "searchMatch" answers {"level_hash", "seed": the search's first
    // candidate hash and seed, "data": the replay's Base64 text, "stat": "replay"}.
    void serveReplay(const std::string& base64);

private:
    LoopbackHttpServer::Response reply(const FakeGameServer::Batch& batch);
    // Under the lock: the answer of a call without a scripted one.
    kestrel::Value serve(const std::string& method, const kestrel::Record& args) const;

    FakeGameServer& game_;
    std::map<std::string, kestrel::Value> distributions_;
    std::string servedReplay_;
};

}  // namespace testing_support

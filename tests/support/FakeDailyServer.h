#pragma once
// Test helper: the game server's daily challenge service "Daily:0.0.1" at "/api/daily" of a
// fake game server, on the tokens of a fake auth server: "submit", "update" and "finish"
// refuse a token that server did not issue (or revoked) with {"code": "bad_token"}. A submit
// is kept by its attempt id (a second with the same id replaces nothing) and answers true;
// "update" and "finish" answer the challenge's leaderboard {"top": [{"uid", "score",
// "profile"}]}, each player's best score once, highest first, at most "max_players" rows;
// "get_replay" answers {"replay"} of the player's latest submit of the challenge, else null.
// Tests script answers, refusals and stalls (ScriptedService); release lets stalled calls
// go on; failBatches answers the next batches with status 503. Replies run on the server's
// threads.

#include <map>
#include <string>
#include <vector>

#include "data/Value.h"
#include "support/FakeAuthServer.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedService.h"

namespace testing_support {

class FakeDailyServer : public ScriptedService {
public:
    static constexpr const char* Path = "/api/daily";
    static constexpr const char* Api = "Daily:0.0.1";

    FakeDailyServer(FakeGameServer& game, FakeAuthServer& auth);
    ~FakeDailyServer();
    FakeDailyServer(const FakeDailyServer&) = delete;
    FakeDailyServer& operator=(const FakeDailyServer&) = delete;

    std::string url() const { return game_.url(Path); }
    // The arguments of the submits kept so far, in order (the token left out).
    std::vector<kestrel::Record> submits() const;
    // Keeps another player's earlier submit (its arguments without a token), as if that player
    // had sent it: a leaderboard with rows besides the test's own.
    void hold(const std::string& uid, const kestrel::Record& args);
    // The calls of the method waiting in a stall go on, and later ones no longer wait.
    void release(const std::string& method);
    // The next `times` batches fail as a whole.
    void failBatches(int times = 1);

private:
    struct Submit {
        std::string uid;
        kestrel::Record args;
    };

    LoopbackHttpServer::Response reply(const FakeGameServer::Batch& batch);
    // The service's own answer, under the lock; fills refusal when it refuses.
    kestrel::Value serve(const std::string& method, const kestrel::Record& args,
                         std::optional<kestrel::Value>& refusal);
    kestrel::Value leaderboard(const std::string& challenge, double maxPlayers) const;

    FakeGameServer& game_;
    FakeAuthServer& auth_;
    std::vector<Submit> submits_;
    std::map<std::string, size_t> byAttempt_;
    int failedBatches_ = 0;
};

}  // namespace testing_support

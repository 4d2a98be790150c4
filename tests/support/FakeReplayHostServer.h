#pragma once
// Test helper: the game server's replay host "ReplayHost:0.0.2" at "/api/replayhost" of a
// fake game server. Each "replay" call is kept as a record (its arguments) and answered with
// the stored id "r<n>" unless a test scripted its answer (ScriptedService: a refusal, a
// stall); unanswer leaves the next calls' entries out of the answer, failBatches answers the
// next batches with status 503. Replies run on the server's threads.

#include <string>
#include <vector>

#include "data/Value.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedService.h"

namespace testing_support {

class FakeReplayHostServer : public ScriptedService {
public:
    static constexpr const char* Path = "/api/replayhost";

    explicit FakeReplayHostServer(FakeGameServer& game);
    ~FakeReplayHostServer();
    FakeReplayHostServer(const FakeReplayHostServer&) = delete;
    FakeReplayHostServer& operator=(const FakeReplayHostServer&) = delete;

    std::string url() const { return game_.url(Path); }
    // The arguments of the replays stored so far, in order.
    std::vector<kestrel::Record> records() const;
    // The next `times` calls get no entry in their batch's answer.
    void unanswer(int times = 1);
    // The next `times` batches fail as a whole.
    void failBatches(int times = 1);

private:
    LoopbackHttpServer::Response reply(const FakeGameServer::Batch& batch);

    FakeGameServer& game_;
    std::vector<kestrel::Record> records_;
    int unanswered_ = 0;
    int failedBatches_ = 0;
};

}  // namespace testing_support

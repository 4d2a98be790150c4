/*
 * Stores the arguments of "replay" calls and answers each with an id made from its place in the
 * list. The batch goes through reply, where a pending failure ends it before any call is served;
 * otherwise answerCalls gets one function for the answers and one that tells whether to leave an
 * entry out.
 */
#include "support/FakeReplayHostServer.h"

namespace testing_support {

using kestrel::Record;
using kestrel::Value;

FakeReplayHostServer::FakeReplayHostServer(FakeGameServer& game) : game_(game) {
    game_.service(Path, [this](const FakeGameServer::Batch& batch) { return reply(batch); });
}

FakeReplayHostServer::~FakeReplayHostServer() {
    std::lock_guard<std::mutex> lock(mutex_);
    end();
}

std::vector<Record> FakeReplayHostServer::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

void FakeReplayHostServer::unanswer(int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts add up: unanswer(1) and then unanswer(2) leave out three entries.
    unanswered_ += times;
}

void FakeReplayHostServer::failBatches(int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    failedBatches_ += times;
}

LoopbackHttpServer::Response FakeReplayHostServer::reply(const FakeGameServer::Batch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (failedBatches_ > 0) {
        --failedBatches_;
        return {503, "unavailable", {}};
    }
    return answerCalls(
        batch, lock,
        [this](const std::string& method, const Record& args, std::optional<Value>&) {
            if (method != "replay")
                return Value(nullptr);
            records_.push_back(args);
            // The size is read after the push, so the first stored replay is "r1".
            return Value("r" + std::to_string(records_.size()));
        },
        "",
        [this] {
            if (unanswered_ == 0)
                return false;
            --unanswered_;
            return true;
        });
}

}  // namespace testing_support

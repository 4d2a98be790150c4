/*
 * Answers match-making calls from two things a test sets beforehand: distributions by level hash
 * and one replay. Batches come in through reply, which holds the lock while answerCalls turns to
 * serve for the calls it has no script for; serve only reads that state and refuses nothing.
 */
#include "support/FakeMatchMakingServer.h"

namespace testing_support {

using kestrel::Record;
using kestrel::Value;

FakeMatchMakingServer::FakeMatchMakingServer(FakeGameServer& game) : game_(game) {
    game_.service(Path, [this](const FakeGameServer::Batch& batch) { return reply(batch); });
}

FakeMatchMakingServer::~FakeMatchMakingServer() {
    std::lock_guard<std::mutex> lock(mutex_);
    end();
}

void FakeMatchMakingServer::putDistribution(const std::string& levelHash,
                                            const Value& distribution) {
    // A second distribution for the same hash replaces the first.
    std::lock_guard<std::mutex> lock(mutex_);
    distributions_[levelHash] = distribution;
}

void FakeMatchMakingServer::serveReplay(const std::string& base64) {
    std::lock_guard<std::mutex> lock(mutex_);
    servedReplay_ = base64;
}

LoopbackHttpServer::Response FakeMatchMakingServer::reply(const FakeGameServer::Batch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    return answerCalls(
        batch, lock, [this](const std::string& method, const Record& args, std::optional<Value>&) {
            return serve(method, args);
        });
}

Value FakeMatchMakingServer::serve(const std::string& method, const Record& args) const {
    if (method == "searchMatch" && !servedReplay_.empty()) {
        // Both lists must be non-empty arrays, else the answer is null. Only their first entries
        // are used: levels [a, b] with seeds [7, 9] answer a and 7.
        const Value* levels = args.find("levels");
        const Value* seeds = args.find("seed");
        if (levels && levels->isArray() && !levels->asArray()->empty() && seeds &&
            seeds->isArray() && !seeds->asArray()->empty())
            return Record{{"level_hash", levels->asArray()->front()},
                          {"seed", seeds->asArray()->front()},
                          {"data", servedReplay_},
                          {"stat", "replay"}};
    } else if (method == "fetchMM") {
        // A "level" that is missing or no string is treated like an unknown hash, and both end in
        // null.
        const Value* level = args.find("level");
        const auto found = level && level->isString() ? distributions_.find(level->asString())
                                                      : distributions_.end();
        if (found != distributions_.end())
            return found->second;
    }
    return Value(nullptr);
}

}  // namespace testing_support

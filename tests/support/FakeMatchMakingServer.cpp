#include "support/FakeMatchMakingServer.h"

namespace testing_support {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

FakeMatchMakingServer::FakeMatchMakingServer(FakeGameServer& game) : game_(game) {
    game_.service(Path, [this](const FakeGameServer::Batch& batch) { return reply(batch); });
}

FakeMatchMakingServer::~FakeMatchMakingServer() {
    std::lock_guard<std::mutex> lock(mutex_);
    end();
}

void FakeMatchMakingServer::putDistribution(const std::string& levelHash,
                                            const Value& distribution) {
    std::lock_guard<std::mutex> lock(mutex_);
    distributions_[levelHash] = distribution;
}

void FakeMatchMakingServer::serveReplay(const std::string& base64) {
    std::lock_guard<std::mutex> lock(mutex_);
    servedReplay_ = base64;
}

LoopbackHttpServer::Response FakeMatchMakingServer::reply(const FakeGameServer::Batch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    ValueArray entries;
    for (const Record& request : batch.requests) {
        const Value* id = request.find("id");
        const Value* method = request.find("method");
        const Value* args = request.find("args");
        if (!method || !method->isString() || !args || !args->isRecord()) {
            entries.push_back(FakeGameServer::Refusal(id ? *id : Value(), Code("bad_request")));
            continue;
        }
        const std::string& name = method->asString();
        calls_.push_back({name, *args->asRecord()});
        released_.wait(lock, [&] { return ending_ || !stalls_.count(name); });
        if (ending_)
            return {503, "ending", {}};
        std::optional<Value> refusal;
        Value result(nullptr);
        const bool scripted = takeScripted(name, result, refusal);
        if (!scripted && name == "searchMatch" && !servedReplay_.empty()) {
            const Value* levels = args->asRecord()->find("levels");
            const Value* seeds = args->asRecord()->find("seed");
            if (levels && levels->isArray() && !levels->asArray()->empty() && seeds &&
                seeds->isArray() && !seeds->asArray()->empty())
                result = Record{{"level_hash", levels->asArray()->front()},
                                {"seed", seeds->asArray()->front()},
                                {"data", servedReplay_},
                                {"stat", "replay"}};
        } else if (!scripted && name == "fetchMM") {
            const Value* level = args->asRecord()->find("level");
            const auto found = level && level->isString() ? distributions_.find(level->asString())
                                                          : distributions_.end();
            if (found != distributions_.end())
                result = found->second;
        }
        entries.push_back(refusal ? FakeGameServer::Refusal(id ? *id : Value(), *refusal)
                                  : FakeGameServer::Result(id ? *id : Value(), result));
    }
    return FakeGameServer::Answer(batch, std::move(entries));
}

}  // namespace testing_support

#include "support/FakeReplayHostServer.h"

namespace testing_support {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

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
        if (unanswered_ > 0) {
            --unanswered_;
            continue;
        }
        std::optional<Value> refusal;
        Value result(nullptr);
        if (!takeScripted(name, result, refusal) && name == "replay") {
            records_.push_back(*args->asRecord());
            result = "r" + std::to_string(records_.size());
        }
        entries.push_back(refusal ? FakeGameServer::Refusal(id ? *id : Value(), *refusal)
                                  : FakeGameServer::Result(id ? *id : Value(), result));
    }
    return FakeGameServer::Answer(batch, std::move(entries));
}

}  // namespace testing_support

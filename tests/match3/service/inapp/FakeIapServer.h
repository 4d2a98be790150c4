#pragma once
// Test helper: the game server's purchase service at "/api/iap" on a fake game server. Per
// method, tests script the answers in order (a result, or a refusal with an error value); a
// method without a scripted answer left answers null. Every call is kept with its method and
// arguments. Replies run on the server's threads.

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "data/Value.h"
#include "support/FakeGameServer.h"

namespace match3::testing {

class FakeIapServer {
public:
    static constexpr const char* Path = "/api/iap";
    using Call = testing_support::FakeGameServer::Call;

    FakeIapServer() {
        game.service(Path, [this](const testing_support::FakeGameServer::Batch& batch) {
            kestrel::ValueArray entries;
            for (const kestrel::Record& request : batch.requests) {
                const kestrel::Value* id = request.find("id");
                const kestrel::Value* method = request.find("method");
                const kestrel::Value* args = request.find("args");
                const std::string name =
                    method && method->isString() ? method->asString() : std::string();
                Scripted next;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    calls_.push_back(
                        {name, args && args->isRecord() ? *args->asRecord() : kestrel::Record{}});
                    auto& queue = scripted_[name];
                    if (!queue.empty()) {
                        next = queue.front();
                        if (queue.size() > 1 || !next.sticky)
                            queue.pop_front();
                    }
                }
                const kestrel::Value callId = id ? *id : kestrel::Value();
                entries.push_back(
                    next.refused ? testing_support::FakeGameServer::Refusal(callId, next.value)
                                 : testing_support::FakeGameServer::Result(callId, next.value));
            }
            return testing_support::FakeGameServer::Answer(batch, std::move(entries));
        });
    }

    std::string url() const { return game.url(Path); }

    // The next answer of the method; a sticky one answers every later call too.
    void answer(const std::string& method, const kestrel::Value& result, bool sticky = false) {
        std::lock_guard<std::mutex> lock(mutex_);
        scripted_[method].push_back({result, false, sticky});
    }
    void refuse(const std::string& method, const kestrel::Value& error, bool sticky = false) {
        std::lock_guard<std::mutex> lock(mutex_);
        scripted_[method].push_back({error, true, sticky});
    }

    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

    testing_support::FakeGameServer game;

private:
    struct Scripted {
        kestrel::Value value = nullptr;
        bool refused = false;
        bool sticky = false;
    };
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Scripted>> scripted_;
    std::vector<Call> calls_;
};

// A purchase record as the service answers it.
inline kestrel::Value PurchaseRecord(const std::string& id, const std::string& product,
                                     bool consumed = false) {
    return kestrel::Record{{"purchase_id", id}, {"product_id", product}, {"consumed", consumed}};
}

}  // namespace match3::testing

/*
 * Serves level requests from an in-memory map of id to bytes and hash, and notes each request
 * before the map is consulted. An answer is a closure that either runs inside the request or waits
 * in a queue until answerPending runs it. The lookup is part of that closure, so a level added
 * after a deferred request is still found.
 */
#include "ScriptedLevelProvider.h"

#include <functional>
#include <map>
#include <utility>

#include "match3/level/collection/LevelProvider.h"
#include "promise/Promise.h"

namespace match3::testsupport {

class ScriptedLevels::Provider final : public LevelProvider {
public:
    void resolveLevel(std::shared_ptr<const LevelReference> reference, Callback callback) override {
        requests.push_back(reference->id().value_or("") + "#" + reference->hash().value_or(""));
        // The closure keeps its own reference and callback but only a bare this, so the provider
        // must outlive every queued answer.
        std::function<void()> answer = [this, reference, callback = std::move(callback)] {
            auto found = reference->id() ? levels.find(*reference->id()) : levels.end();
            if (found == levels.end()) {
                callback(nullptr, reference);
                return;
            }
            callback(std::make_shared<kestrel::ByteArray>(
                         kestrel::ByteArray::fromString(found->second.first)),
                     LevelReference::resolved(reference, found->second.second));
        };
        if (deferred)
            pending.push_back(std::move(answer));
        else
            answer();
    }
    kestrel::PromisePtr resolveLevelHash(const std::string&) override {
        return kestrel::Promise::Reject(kestrel::Value("no_such_level"));
    }

    std::map<std::string, std::pair<std::string, std::string>> levels;
    bool deferred = false;
    std::vector<std::function<void()>> pending;
    std::vector<std::string> requests;
};

ScriptedLevels::ScriptedLevels() : provider_(std::make_unique<Provider>()) {}
ScriptedLevels::~ScriptedLevels() = default;

void ScriptedLevels::add(const std::string& id, const std::string& bytes, const std::string& hash) {
    provider_->levels[id] = {bytes, hash};
}

void ScriptedLevels::setDeferred(bool deferred) {
    provider_->deferred = deferred;
}

void ScriptedLevels::answerPending() {
    std::vector<std::function<void()>> due;
    // Emptying the queue first lets a callback make another deferred request without growing the
    // vector being looped over; it waits for the next answerPending.
    due.swap(provider_->pending);
    for (auto& answer : due)
        answer();
}

const std::vector<std::string>& ScriptedLevels::requests() const {
    return provider_->requests;
}

LevelProvider& ScriptedLevels::provider() {
    return *provider_;
}

}  // namespace match3::testsupport

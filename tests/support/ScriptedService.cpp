/*
 * Answers batches of game calls from a queue of scripted results and refusals per method, falling
 * back to the caller's serve function once a method's queue is empty. Queues, stalls and the call
 * log are shared state: the scripting and query methods lock the mutex themselves, while
 * answerCalls works under a lock its caller already holds and gives it up only while a call is
 * stalled.
 */
#include "support/ScriptedService.h"

namespace testing_support {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

Value ScriptedService::Code(const char* text) {
    return Record{{"code", text}};
}

void ScriptedService::answerNull(const std::string& method, int times) {
    answer(method, nullptr, times);
}

void ScriptedService::refuse(const std::string& method, const Value& error, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Entries join the method's one queue behind earlier ones: refuse with times 2, then answer
    // once, gives two refusals and then the result. A count of 0 adds nothing.
    for (int i = 0; i < times; ++i)
        scripts_[method].push_back({true, error});
}

void ScriptedService::refuseToken(const std::string& method, int times) {
    refuse(method, Code("bad_token"), times);
}

void ScriptedService::answer(const std::string& method, const Value& result, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < times; ++i)
        scripts_[method].push_back({false, result});
}

void ScriptedService::stall(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    stalls_[method] = true;
}

void ScriptedService::release(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    stalls_.erase(method);
    // One condition serves all methods, so every waiter wakes, and those whose own method is still
    // stalled go back to sleep.
    released_.notify_all();
}

std::vector<ScriptedService::Call> ScriptedService::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::string> ScriptedService::methods() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return FakeGameServer::Methods(calls_);
}

size_t ScriptedService::count(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return FakeGameServer::Count(calls_, method);
}

// On false, result and refusal are left untouched, so the caller can go on to serve.
bool ScriptedService::takeScripted(const std::string& method, Value& result,
                                   std::optional<Value>& refusal) {
    auto found = scripts_.find(method);
    if (found == scripts_.end() || found->second.empty())
        return false;
    Scripted next = found->second.front();
    found->second.pop_front();
    if (next.refused)
        refusal = next.value;
    else
        result = next.value;
    return true;
}

void ScriptedService::end() {
    ending_ = true;
    released_.notify_all();
}

LoopbackHttpServer::Response ScriptedService::answerCalls(const FakeGameServer::Batch& batch,
                                                          std::unique_lock<std::mutex>& lock,
                                                          const Serve& serve,
                                                          const std::string& api,
                                                          const std::function<bool()>& drop) {
    ValueArray entries;
    for (const Record& request : batch.requests) {
        const Value* id = request.find("id");
        const Value* method = request.find("method");
        const Value* args = request.find("args");
        if ((!api.empty() && batch.api != api) || !method || !method->isString() || !args ||
            !args->isRecord()) {
            entries.push_back(FakeGameServer::Refusal(id ? *id : Value(), Code("bad_request")));
            continue;
        }
        const std::string& name = method->asString();
        // Logged before the wait, so a stalled or dropped call already shows in calls() and
        // count(), while a malformed one never does.
        calls_.push_back({name, *args->asRecord()});
        released_.wait(lock, [&] { return ending_ || !stalls_.count(name); });
        // Ending gives up the whole batch, including entries already answered.
        if (ending_)
            return {503, "ending", {}};
        // A dropped call gets no entry and uses up no script: three calls with the second dropped
        // give two entries.
        if (drop && drop())
            continue;
        std::optional<Value> refusal;
        Value result(nullptr);
        // The script is looked up after the stall, so one added meanwhile still applies. serve
        // runs with the lock held and must not take that mutex again.
        if (!takeScripted(name, result, refusal))
            result = serve(name, *args->asRecord(), refusal);
        entries.push_back(refusal ? FakeGameServer::Refusal(id ? *id : Value(), *refusal)
                                  : FakeGameServer::Result(id ? *id : Value(), result));
    }
    return FakeGameServer::Answer(batch, std::move(entries));
}

}  // namespace testing_support

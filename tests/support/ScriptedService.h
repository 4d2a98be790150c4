#pragma once
// Test helper: what the fake services of the game server share. Per method, tests script the
// next answers: a null result, a refusal with an error value ("bad_token" included), a fixed
// result, or a stall; scripted answers are used up in order, before the service's own. Every
// call received is kept with its method and arguments. The state is under mutex_, as replies
// run on the server's threads; a service sets ending_ and wakes released_ as it ends.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "support/FakeGameServer.h"
#include "support/LoopbackHttpServer.h"

namespace testing_support {

class ScriptedService {
public:
    using Call = FakeGameServer::Call;

    void answerNull(const std::string& method, int times = 1);
    void refuse(const std::string& method, const kestrel::Value& error, int times = 1);
    void refuseToken(const std::string& method, int times = 1);
    void answer(const std::string& method, const kestrel::Value& result, int times = 1);
    // Every later call of the method waits (until the service ends, or as the service says).
    void stall(const std::string& method);
    // The method's calls waiting and the later ones go on to their answers.
    void release(const std::string& method);

    std::vector<Call> calls() const;
    std::vector<std::string> methods() const;
    size_t count(const std::string& method) const;

    // The refusal {"code": text}.
    static kestrel::Value Code(const char* text);

protected:
    ScriptedService() = default;
    ~ScriptedService() = default;

    // Under the lock: when the method has a scripted answer left, uses it up into the result
    // or the refusal and answers true.
    bool takeScripted(const std::string& method, kestrel::Value& result,
                      std::optional<kestrel::Value>& refusal);
    // Under the lock: ends the service, waking whatever waits.
    void end();

    // What answers a call that has no scripted answer left: its result, or a refusal it sets.
    using Serve =
        std::function<kestrel::Value(const std::string& method, const kestrel::Record& args,
                                     std::optional<kestrel::Value>& refusal)>;
    // Under the lock: the batch's calls in order. A request that is no call, or any request of
    // a batch of another api than `api` (when one is named), is refused "bad_request"; each
    // call is kept and waits while its method stalls; a call `drop` says so of gets no answer
    // at all; else its scripted answer or serve's. The service ending meanwhile answers 503.
    LoopbackHttpServer::Response answerCalls(const FakeGameServer::Batch& batch,
                                             std::unique_lock<std::mutex>& lock, const Serve& serve,
                                             const std::string& api = "",
                                             const std::function<bool()>& drop = {});

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool ending_ = false;
    std::map<std::string, bool> stalls_;
    std::vector<Call> calls_;

private:
    struct Scripted {
        bool refused = false;
        kestrel::Value value;
    };
    std::map<std::string, std::deque<Scripted>> scripts_;
};

}  // namespace testing_support

#pragma once
// One batch of calls to one game-server service, sent as one request:
//   {"session_id": 40 hex digits of a fresh random digest, "api": the service's name,
//    "requests": [{"id": "1", "method": ..., "args": {...}}, ...]}
// and answered by {"session_id": the same, "error"?: ..., "responses": [{"id", "result",
// "error"?}, ...]} (read by BatchAnswer).
//
// call() adds a call with the next id ("1", "2", ...) and returns its promise, which resolves
// with its entry's "result" or rejects with its entry's "error"; submit() sends the batch when
// the promise queue is next processed and returns the batch's promise, resolved with true
// when the answer was accepted and rejected with the batch's error otherwise (marked
// handled). Failed transfers reject the batch with {code: "transport_error", data:
// {internal_code, error_data}} and log a warning unless the developer flag "no-server-save"
// is set. After the batch settles, each call its answer did not settle rejects with
// {code: "session_error", data: "got_no_response"}: no call is ever left pending.
//
// Calls are added before submit, and a batch is submitted once; anything else raises.

#include <memory>
#include <string>
#include <vector>

#include "promise/Promise.h"

namespace kestrel {

struct BatchAnswer;

class ClientAPIBatch : public std::enable_shared_from_this<ClientAPIBatch> {
public:
    ClientAPIBatch(std::string url, std::string api);

    // args: the call's arguments object, sent as it is (a record; anything else raises).
    PromisePtr call(std::string method, Value args);
    PromisePtr submit();

    const std::string& api() const { return api_; }
    // The session id of the sent request; empty until it is sent.
    const std::string& sessionId() const { return sessionId_; }
    // The request body of the calls so far under the given session id.
    std::string requestBody(const std::string& sessionId) const;

private:
    struct CallInfo {
        std::string id;
        std::string method;
        Value args;
        // Dropped once the call is settled.
        PromisePtr promise;
    };

    void send(const std::shared_ptr<IPromiseResolver>& batch);
    void settle(const BatchAnswer& answer, const std::shared_ptr<IPromiseResolver>& batch);
    void fail(const Value& transportError, const std::shared_ptr<IPromiseResolver>& batch);
    void closeUnanswered();

    std::string url_;
    std::string api_;
    std::vector<CallInfo> calls_;
    std::string sessionId_;
    bool submitted_ = false;
};

}  // namespace kestrel

/*
 * Collects calls, sends them as one request and settles one promise per call plus one for the
 * whole batch. The path is call, submit, send, then settle or fail, and both of these end in
 * closeUnanswered. A call's promise is moved out of calls_ when it is settled, so a null promise
 * marks a finished call. The handlers hold a shared pointer to the batch, which keeps it alive
 * until the transfer ends.
 */
#include "server/ClientAPIBatch.h"

#include "config/DeveloperData.h"
#include "crypto/SHA1.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "platform/Platform.h"
#include "server/BatchAnswer.h"
#include "server/ServerCall.h"

namespace kestrel {
namespace {

// A stored value other than boolean false counts as set, so 0 or "" also turns the flag on.
bool noServerSave() {
    const std::optional<Value> flag = DeveloperData::Instance().read("no-server-save");
    return flag && !(flag->isBool() && !flag->asBool());
}

}  // namespace

ClientAPIBatch::ClientAPIBatch(std::string url, std::string api)
    : url_(std::move(url)), api_(std::move(api)) {}

PromisePtr ClientAPIBatch::call(std::string method, Value args) {
    if (submitted_)
        throw Error("batch of " + api_ + ": call \"" + method + "\" added after submit");
    if (!args.isRecord())
        throw TypeError("batch of " + api_ + ": the arguments of \"" + method + "\" are " +
                        args.typeName() + ", not an object");
    PromisePtr promise = Promise::Create();
    // The id is the position plus one: the third call gets "3" and sits at index 2, the mapping
    // BatchAnswer reverses. Entries must therefore not be removed or reordered.
    calls_.push_back(
        {std::to_string(calls_.size() + 1), std::move(method), std::move(args), promise});
    return promise;
}

PromisePtr ClientAPIBatch::submit() {
    if (submitted_)
        throw Error("batch of " + api_ + " submitted twice");
    submitted_ = true;
    // Needs the batch to be owned by a shared_ptr, as startBatch makes it; otherwise
    // shared_from_this raises std::bad_weak_ptr.
    auto self = shared_from_this();
    return Promise::Create(
               [self](const std::shared_ptr<IPromiseResolver>& batch) { self->send(batch); })
        ->suppress();
}

std::string ClientAPIBatch::requestBody(const std::string& sessionId) const {
    ValueArray requests;
    requests.reserve(calls_.size());
    for (const CallInfo& c : calls_)
        requests.push_back(Record{{"id", c.id}, {"method", c.method}, {"args", c.args}});
    return JsonText::compact(
        Record{{"session_id", sessionId}, {"api", api_}, {"requests", std::move(requests)}});
}

void ClientAPIBatch::send(const std::shared_ptr<IPromiseResolver>& batch) {
    // The id is stored before the request is posted because the answer is later compared with this
    // same text.
    sessionId_ = SHA1::hexDigest(platform::Platform::random().secureBytes(64));
    auto self = shared_from_this();
    ServerCall::Post(url_, requestBody(sessionId_))
        ->then(
            [self, batch](const Value& text) {
                // A value that is not text is read as an empty answer, so it takes the same path
                // as other malformed answers.
                self->settle(BatchAnswer::Read(text.isString() ? text.asString() : std::string(),
                                               self->sessionId_, self->calls_.size()),
                             batch);
                return Value();
            },
            [self, batch](const Value& transportError) {
                self->fail(transportError, batch);
                return Value();
            });
}

// For a refused answer entries is empty, so the loop does nothing, the batch rejects with the
// answer's error and closeUnanswered rejects all its calls.
void ClientAPIBatch::settle(const BatchAnswer& answer,
                            const std::shared_ptr<IPromiseResolver>& batch) {
    for (const BatchAnswer::Entry& entry : answer.entries) {
        CallInfo& c = calls_[entry.call];
        PromisePtr promise = std::move(c.promise);
        try {
            // An exception while passing on one result becomes that call's rejection, so the
            // remaining calls and the batch itself are still settled.
            promise->chain(entry.resolved, entry.value);
        } catch (const std::exception& e) {
            promise->reject(BatchAnswer::Failure("internal_error", e.what()));
        }
    }
    if (answer.accepted)
        batch->resolve(true);
    else
        batch->reject(answer.error);
    closeUnanswered();
}

void ClientAPIBatch::fail(const Value& transportError,
                          const std::shared_ptr<IPromiseResolver>& batch) {
    // The flag silences just the warning; the rejections below happen either way.
    if (!noServerSave() && transportError.isRecord()) {
        const Record& r = *transportError.asRecord();
        const Value* code = r.find("internal_code");
        const Value* error = r.find("error_data");
        Log.warning("clientapi", "Request to $(req) rejected with $(code): $(error)",
                    Record{{"req", api_},
                           {"code", code ? *code : Value()},
                           {"error", error ? *error : Value()}});
    }
    batch->reject(BatchAnswer::Failure("transport_error", transportError));
    closeUnanswered();
}

void ClientAPIBatch::closeUnanswered() {
    // Moving from a shared_ptr leaves it null, so calls already settled are skipped and a second
    // pass would change nothing.
    for (CallInfo& c : calls_)
        if (PromisePtr promise = std::move(c.promise))
            promise->reject(BatchAnswer::Failure("session_error", "got_no_response"));
}

}  // namespace kestrel

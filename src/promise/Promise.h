#pragma once
// The one type for asynchronous results. No callback ever runs inside the call that creates
// or settles a promise: executors and settled promises wait on two process-wide stacks (last
// in, first out) and run only in Process(), which the application registers as the first
// permanent function of the asynchronous queue.
//
// A rejection that has no callback bound when processing first handles it is reported on
// UncaughtErrors(); without a listener there the report is raised out of Process().
//
// Promises are shared objects (PromisePtr), so a Value can hold one; resolving with a Value
// that holds a promise follows it. Create promises with Create().

#include <functional>
#include <memory>
#include <vector>

#include "data/Value.h"
#include "promise/CancellationToken.h"
#include "promise/ErrorEventSource.h"
#include "promise/IPromiseResolver.h"
#include "promise/PromiseBase.h"

namespace kestrel {

class ResolverProxy;

// Runs at the next processing with the promise as its resolver; an error it raises rejects.
using PromiseExecutor = std::function<void(const std::shared_ptr<IPromiseResolver>&)>;
// A raw callback gets (success, result). Internal to the promise code; other code uses then().
using PromiseCallback = std::shared_ptr<const std::function<void(bool, const Value&)>>;

class Promise final : public PromiseBase, public IPromiseResolver {
    class Key {
        friend class Promise;
        Key() = default;
    };

public:
    enum Status { StatusPending = 0, StatusFulfilled = 1, StatusRejected = 2 };

    explicit Promise(Key);

    // A new open promise; the executor, when given, runs at the next processing.
    static PromisePtr Create(PromiseExecutor executor = {});
    static PromiseCallback MakeCallback(std::function<void(bool, const Value&)> fn);

    PromisePtr then(PromiseHandler onFulfilled = {}, PromiseHandler onRejected = {}) override;
    // Marks a rejection of this promise as handled; returns this same promise.
    PromisePtr suppress();
    void resolve(const Value& value) override;
    void reject(const Value& reason) override;
    // resolve(result) when success is true, else reject(result).
    void chain(bool success, const Value& result);

    Status status() const { return status_; }
    const Value& result() const { return result_; }

    // Raw callbacks, identified by their handle. A callback bound to a settled promise runs at
    // the next processing. Unbinding moves the last callback into the removed one's place.
    void bind(PromiseCallback callback);
    bool unbind(const PromiseCallback& callback);

    std::string className() const override { return "kestrel::Promise"; }

    // A promise whose executor resolves it with fn() (an error raised by fn rejects it).
    static PromisePtr Async(std::function<Value()> fn);
    // Resolved with the value (following it when it holds a promise).
    static PromisePtr Resolve(const Value& value);
    static PromisePtr Reject(const Value& reason);
    // Fulfils with the results in input order once every input fulfilled; rejects with the
    // first rejection processed. Plain values count as fulfilled.
    static PromisePtr All(ValueArray list);
    // Settles like the first input whose outcome is processed; an empty list rejects with null.
    static PromisePtr Race(ValueArray list);
    // Race of the promise and a wall-clock delay that rejects with "timeout".
    static PromisePtr WithTimeout(const PromisePtr& promise, double seconds);
    // Fulfils with seconds once that much wall-clock time passed and the application is not
    // inactive.
    static PromisePtr WallClockDelay(double seconds);
    // Fulfils with true at its first processing when the application is not inactive, else
    // at the next change of the application's state.
    static PromisePtr WhenActive();
    // Calls fn up to `times` times, each after the previous call's promise rejected; rejects
    // with "retries count exceeded" when every call failed.
    static PromisePtr Repeat(std::function<PromisePtr()> fn, int times);
    // Settles like the promise unless the token is cancelled first, which rejects with
    // OperationCancelled of the token. Without a token, the promise itself.
    static PromisePtr WithCancellationToken(const PromisePtr& promise,
                                            const CancellationTokenPtr& token);
    // As WithCancellationToken, but a cancellation by this very token fulfils with the value.
    static PromisePtr WithCancellationTokenResolve(const PromisePtr& promise,
                                                   const CancellationTokenPtr& token,
                                                   const Value& value);
    // The promise's outcome, except that a rejection whose reason is an E fulfils with null.
    template <class E>
    static PromisePtr Silence(const PromisePtr& promise) {
        return promise->except([](const Value& reason) {
            return reason.errorAs<E>() ? Value(nullptr) : Value(Reject(reason));
        });
    }

    // Runs pending executors and callbacks until both stacks are empty; true when it ran any.
    static bool Process();
    // Process() until it returns false.
    static void ProcessAll();
    // The event source on which uncaught promise errors are announced.
    static ErrorEventSource& UncaughtErrors();

    // Tests only: empties both stacks and the activation waiters, drops the application-state
    // callback and every UncaughtErrors listener.
    static void ResetForTesting();
    static size_t PendingExecutorCount();
    static size_t PendingPromiseCount();

private:
    friend class ResolverProxy;

    PromisePtr self();
    void resolveAs(const IPromiseResolver* acting, const Value& value);
    void rejectAs(const IPromiseResolver* acting, const Value& reason);
    void follow(const PromisePtr& other);
    void satisfy(Status status, const Value& result);
    void schedule();
    void runCallbacks();
    static void FireOnActivation();

    Status status_ = StatusPending;
    Value result_;
    std::vector<PromiseCallback> callbacks_;
    bool onQueue_ = false;
    bool firstIteration_ = true;
    // The one resolver that may still settle the promise: this promise, its proxy while it
    // follows another promise, or none once settled.
    const IPromiseResolver* resolver_;
    std::shared_ptr<ResolverProxy> proxy_;
};

}  // namespace kestrel

#pragma once
// The per-frame asynchronous queue: once-functions that run at the next drain, and
// permanent functions that run on every pass of every drain and report whether they did
// work. A drain repeats its pass while the previous pass registered anything or a permanent
// function reported work.
//
// Functions are identified by their handle (the shared_ptr), so the same handle may be
// registered several times and each registration counts. ("register" is a C++ keyword,
// hence registerPermanent.)

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kestrel {

using PermanentFn = std::shared_ptr<const std::function<bool()>>;
using OnceFn = std::shared_ptr<const std::function<void()>>;

class Async {
public:
    static Async& Instance();

    static PermanentFn MakePermanent(std::function<bool()> fn) {
        return std::make_shared<const std::function<bool()>>(std::move(fn));
    }
    static OnceFn MakeOnce(std::function<void()> fn) {
        return std::make_shared<const std::function<void()>>(std::move(fn));
    }

    void registerPermanent(PermanentFn fn);
    PermanentFn registerPermanent(std::function<bool()> fn);
    void unregister(const PermanentFn& fn);
    void register_once(OnceFn fn);
    OnceFn register_once(std::function<void()> fn);
    void unregister_once(const OnceFn& fn);

    // Drains the queue. An error raised by a queued function leaves process(); the
    // once-functions that already ran are dropped and the processing mark is cleared.
    // A call made while a drain runs (from a function it runs) does nothing: the running
    // drain already picks up whatever that function queued.
    void process();

    bool processing() const { return processing_; }
    // Drains started so far; a permanent function tells by it which passes share a drain.
    uint64_t drainCount() const { return drains_; }
    size_t permanentCount() const { return permanent_.size(); }
    size_t onceCount() const { return once_.size(); }
    // Drops every function (tests only: the process-wide queue is never reset otherwise).
    void resetForTesting();

private:
    std::vector<PermanentFn> permanent_;
    std::vector<OnceFn> once_;
    bool processing_ = false;
    size_t permanentIdx_ = 0;
    size_t onceIdx_ = 0;
    bool workDone_ = false;
    uint64_t drains_ = 0;
};

}  // namespace kestrel

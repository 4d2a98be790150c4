#pragma once
// Pull-based reactive values with automatic dependency tracking. A read reports itself to the
// current watcher; a change pushes only invalidation through what depends on it, and work that
// must wait until the wave is over is issued on the wave's chain.
//
// Listener and dependency tables do not own what they name: every value and listener carries a
// liveness token, an entry keeps a weak reference to it, and an entry whose token is gone is
// skipped and dropped. Entries are visited in first-listen order, so a wave is reproducible.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adaptive/rx/RXListenerIndex.h"
#include "data/Value.h"

namespace kestrel {

class RXChain;

// What every reactive value and listener carries: a token that lives exactly as long as it.
class RXLiveness {
public:
    std::weak_ptr<const bool> liveness() const { return token_; }

protected:
    RXLiveness() = default;
    RXLiveness(const RXLiveness&) : RXLiveness() {}
    RXLiveness& operator=(const RXLiveness&) { return *this; }

private:
    std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};

class IRXListener;

class IRXValue : public virtual RXLiveness {
public:
    virtual ~IRXValue() = default;
    virtual Value getValue() = 0;
    virtual void listen(IRXListener* listener) = 0;
    virtual void unlisten(IRXListener* listener) = 0;
};

using RXValuePtr = std::shared_ptr<IRXValue>;

class IRXListener : public virtual RXLiveness {
public:
    virtual ~IRXListener() = default;
    virtual void onValueInvalidated(IRXValue* value, RXChain& chain) = 0;
};

class IRXWatcher : public IRXListener {
public:
    virtual void onDependency(IRXValue* value) = 0;
};

// The one process-wide current watcher.
struct RX {
    static void Depends(IRXValue* value);
    // Makes the watcher current and returns the previous one.
    static IRXWatcher* SetWatcher(IRXWatcher* watcher);
    static IRXWatcher* Watcher();
    // Computations and notification passes nest at most this deep: each level takes several
    // native frames, and a browser's wasm stack ends a little past 4,000 of them.
    static constexpr int MaxDepth = 2000;
};

// Keeps a watcher current for a scope, and restores the previous one also when the work fails.
class RXWatcherScope {
public:
    explicit RXWatcherScope(IRXWatcher* watcher) : previous_(RX::SetWatcher(watcher)) {}
    ~RXWatcherScope() { RX::SetWatcher(previous_); }
    RXWatcherScope(const RXWatcherScope&) = delete;
    RXWatcherScope& operator=(const RXWatcherScope&) = delete;

private:
    IRXWatcher* previous_;
};

// The deferred callbacks of one change, pooled. A chain must not be used after resolve.
class RXChain {
public:
    static RXChain& Get();
    void issue(std::function<void()> callback) { resolvers_.push_back(std::move(callback)); }
    // Runs the callbacks in issue order, also those issued while it runs, then returns the
    // chain to the pool. A failing callback leaves the chain out of the pool.
    void resolve();
    size_t size() const { return resolvers_.size(); }
    // Chains made so far (the pool only grows).
    static size_t Made();

private:
    std::vector<std::function<void()>> resolvers_;
};

class RXValueBase : public IRXValue {
public:
    Value getValue() override;
    virtual Value provideValue();
    void listen(IRXListener* listener) override;
    void unlisten(IRXListener* listener) override;
    virtual std::string className() const { return "RXValueBase"; }
    // Live listeners with a count above zero (for inspection).
    size_t listenerCount() const;

protected:
    void notifyInvalidated(RXChain& chain);

private:
    struct Entry {
        IRXListener* listener;
        std::weak_ptr<const bool> alive;
        int32_t count;
    };
    // Entries in first-listen order, and where each live listener's entry is, so that a value
    // with many listeners finds one without a search. Entries whose listener stopped listening
    // stay as holes (count 0) until compact drops them.
    struct Table {
        std::vector<Entry> entries;
        RXListenerIndex index;
        size_t holes = 0;
        void reindexFrom(size_t first);
        // Drops the holes and the entries of destroyed listeners, keeping the order.
        void compact();
    };
    Entry* find(IRXListener* listener);

    std::unique_ptr<Table> listeners_;
    int notifying_ = 0;
    int passDepth_ = 0;
};

class RXComputableBase : public RXValueBase, public IRXWatcher {
public:
    enum CacheStatus { CacheInvalid = 0, CacheComputing = 1, CacheValid = 2 };

    ~RXComputableBase() override;
    Value getValue() override;
    virtual Value computeValue();
    void onDependency(IRXValue* value) override;
    void onValueInvalidated(IRXValue* value, RXChain& chain) override;
    std::string className() const override { return "RXComputableBase"; }
    CacheStatus cacheStatus() const { return status_; }
    size_t dependencyCount() const { return deps_ ? deps_->size() : 0; }

protected:
    void invalidate(RXChain& chain);

private:
    struct Dependency {
        IRXValue* value;
        std::weak_ptr<const bool> alive;
    };
    void dropDependencies();

    CacheStatus status_ = CacheInvalid;
    Value cache_ = nullptr;
    std::unique_ptr<std::vector<Dependency>> deps_;
};

}  // namespace kestrel

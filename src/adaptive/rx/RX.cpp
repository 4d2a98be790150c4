#include "adaptive/rx/RX.h"

#include <algorithm>
#include <string>

#include "error/Error.h"

namespace kestrel {
namespace {

IRXWatcher* currentWatcher = nullptr;
int nesting = 0;

// One level of computation or notification; a cycle or a runaway graph ends in a clear error
// instead of exhausting the stack.
class NestingScope {
public:
    NestingScope() {
        if (nesting >= RX::MaxDepth)
            throw Error("reactive values nest deeper than " + std::to_string(RX::MaxDepth) +
                        " computations or notification passes");
        ++nesting;
    }
    ~NestingScope() { --nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

std::deque<RXChain>& AllChains() {
    static std::deque<RXChain> chains;
    return chains;
}

std::vector<RXChain*>& ChainPool() {
    static std::vector<RXChain*> pool;
    return pool;
}

}  // namespace

void RX::Depends(IRXValue* value) {
    if (currentWatcher)
        currentWatcher->onDependency(value);
}

IRXWatcher* RX::SetWatcher(IRXWatcher* watcher) {
    IRXWatcher* previous = currentWatcher;
    currentWatcher = watcher;
    return previous;
}

IRXWatcher* RX::Watcher() {
    return currentWatcher;
}

RXChain& RXChain::Get() {
    auto& pool = ChainPool();
    if (pool.empty())
        return AllChains().emplace_back();
    RXChain* chain = pool.back();
    pool.pop_back();
    return *chain;
}

void RXChain::resolve() {
    // A callback may issue more; it is moved out first, so a growing list never moves the
    // function that is running.
    for (size_t i = 0; i < resolvers_.size(); ++i) {
        std::function<void()> callback = std::move(resolvers_[i]);
        callback();
    }
    resolvers_.clear();
    ChainPool().push_back(this);
}

size_t RXChain::Made() {
    return AllChains().size();
}

Value RXValueBase::getValue() {
    RX::Depends(this);
    return provideValue();
}

Value RXValueBase::provideValue() {
    throw Error("provideValue is not implemented in " + className());
}

void RXValueBase::Table::reindexFrom(size_t first) {
    for (size_t i = first; i < entries.size(); ++i)
        if (!entries[i].alive.expired())
            index.set(entries[i].listener, i);
}

RXValueBase::Entry* RXValueBase::find(IRXListener* listener) {
    if (!listeners_)
        return nullptr;
    const size_t at = listeners_->index.find(listener);
    if (at == RXListenerIndex::None)
        return nullptr;
    Entry& entry = listeners_->entries[at];
    // A listener destroyed and another made at its address: the old entry is dead.
    return entry.alive.expired() ? nullptr : &entry;
}

void RXValueBase::listen(IRXListener* listener) {
    if (!listeners_)
        listeners_ = std::make_unique<Table>();
    if (Entry* entry = find(listener)) {
        ++entry->count;
        return;
    }
    listeners_->entries.push_back(Entry{listener, listener->liveness(), 1});
    listeners_->index.set(listener, listeners_->entries.size() - 1);
}

void RXValueBase::unlisten(IRXListener* listener) {
    Entry* entry = find(listener);
    if (!entry || entry->count <= 0)
        return;
    if (--entry->count > 0)
        return;
    if (notifying_ != 0) {
        notifying_ = 2;
        return;
    }
    // The entry stays as a hole, out of the index, so a later listen appends anew; the holes
    // are dropped once they are half the list, which keeps unlisten constant on a value with
    // many listeners (the screen's width under every widget).
    Table& table = *listeners_;
    table.index.erase(listener);
    if (++table.holes * 2 > table.entries.size())
        table.compact();
}

void RXValueBase::Table::compact() {
    std::erase_if(entries, [](const Entry& e) { return e.count <= 0 || e.alive.expired(); });
    index.clear();
    reindexFrom(0);
    holes = 0;
}

size_t RXValueBase::listenerCount() const {
    if (!listeners_)
        return 0;
    const auto& entries = listeners_->entries;
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) {
        return e.count > 0 && !e.alive.expired();
    }));
}

void RXValueBase::notifyInvalidated(RXChain& chain) {
    if (!listeners_)
        return;
    NestingScope nest;
    if (notifying_ == 0)
        notifying_ = 1;
    ++passDepth_;
    struct PassEnd {
        RXValueBase& self;
        ~PassEnd() {
            if (--self.passDepth_ > 0)
                return;
            if (self.notifying_ == 2)
                self.listeners_->compact();
            self.notifying_ = 0;
        }
    } end{*this};
    // Listeners that start listening during the pass are told from the next pass on.
    const size_t visited = listeners_->entries.size();
    for (size_t i = 0; i < visited; ++i) {
        Entry& entry = listeners_->entries[i];
        if (entry.count <= 0)
            continue;
        if (entry.alive.expired()) {
            notifying_ = 2;
            continue;
        }
        entry.listener->onValueInvalidated(this, chain);
    }
}

RXComputableBase::~RXComputableBase() {
    dropDependencies();
}

Value RXComputableBase::getValue() {
    if (status_ == CacheComputing)
        throw Error("reactive value read during its own computation");
    if (status_ != CacheValid) {
        NestingScope nest;
        status_ = CacheComputing;
        RXWatcherScope watching(this);
        try {
            Value result = computeValue();
            cache_ = std::move(result);
            status_ = CacheValid;
        } catch (...) {
            dropDependencies();
            status_ = CacheInvalid;
            cache_ = nullptr;
            throw;
        }
    }
    RX::Depends(this);
    return cache_;
}

Value RXComputableBase::computeValue() {
    throw Error("computeValue not implemented for " + className());
}

void RXComputableBase::onDependency(IRXValue* value) {
    if (!deps_)
        deps_ = std::make_unique<std::vector<Dependency>>();
    for (const Dependency& dep : *deps_)
        if (dep.value == value && !dep.alive.expired())
            return;
    value->listen(this);
    deps_->push_back(Dependency{value, value->liveness()});
}

void RXComputableBase::onValueInvalidated(IRXValue*, RXChain& chain) {
    invalidate(chain);
}

void RXComputableBase::invalidate(RXChain& chain) {
    if (status_ != CacheValid)
        return;
    status_ = CacheInvalid;
    cache_ = nullptr;
    // A failing listener still leaves this value detached, as every invalid value is.
    struct Detach {
        RXComputableBase& self;
        ~Detach() { self.dropDependencies(); }
    } detach{*this};
    notifyInvalidated(chain);
}

void RXComputableBase::dropDependencies() {
    if (!deps_ || deps_->empty())
        return;
    // One scratch list for every value, exchanged with the dependencies so that both keep
    // their room: unlisten calls no outside code, so it is never entered twice.
    static std::vector<Dependency> scratch;
    scratch.swap(*deps_);
    for (const Dependency& dep : scratch)
        if (!dep.alive.expired())
            dep.value->unlisten(this);
    scratch.clear();
}

}  // namespace kestrel

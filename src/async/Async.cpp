/*
 * Keeps two lists of shared function handles and drains them when process() is called. One pass
 * runs the once-list to its end, empties it, then walks the permanent list; passes repeat while
 * workDone_ is set during a pass. The cursors are members rather than locals, because unregister
 * consults the permanent one to remove an entry while a drain is walking the list.
 */
#include "async/Async.h"

#include "debug/Profiler.h"

namespace kestrel {

Async& Async::Instance() {
    static Async instance;
    return instance;
}

void Async::registerPermanent(PermanentFn fn) {
    permanent_.push_back(std::move(fn));
    workDone_ = true;
}

PermanentFn Async::registerPermanent(std::function<bool()> fn) {
    PermanentFn handle = MakePermanent(std::move(fn));
    registerPermanent(handle);
    return handle;
}

void Async::unregister(const PermanentFn& fn) {
    // Searched from the back, so with a handle registered twice the later registration goes first
    // and one call removes one entry.
    for (size_t i = permanent_.size(); i-- > 0;) {
        if (permanent_[i] != fn)
            continue;
        // With A, B, C listed and B running, permanentIdx_ is 2. Removing A shifts C to index 1,
        // so the cursor drops to 1 and C is still next.
        if (processing_ && i < permanentIdx_) {
            // Already ran in this pass: keep the order so nothing is skipped or run twice.
            permanent_.erase(permanent_.begin() + static_cast<std::ptrdiff_t>(i));
            --permanentIdx_;
        } else {
            // Order is given up for a cheap removal. During a drain the hole is at or past the
            // cursor, so the entry moved into it has still to run.
            permanent_[i] = std::move(permanent_.back());
            permanent_.pop_back();
        }
        return;
    }
}

void Async::register_once(OnceFn fn) {
    once_.push_back(std::move(fn));
    workDone_ = true;
}

OnceFn Async::register_once(std::function<void()> fn) {
    OnceFn handle = MakeOnce(std::move(fn));
    register_once(handle);
    return handle;
}

void Async::unregister_once(const OnceFn& fn) {
    for (size_t i = once_.size(); i-- > 0;) {
        if (once_[i] != fn)
            continue;
        if (processing_) {
            // Erasing here would shift entries under the index that process() is using.
            once_[i] = nullptr;  // skipped, and gone when the list is emptied
        } else {
            once_[i] = std::move(once_.back());
            once_.pop_back();
        }
        return;
    }
}

void Async::process() {
    if (processing_)
        return;
    ProfilerSection section("async");
    ++drains_;
    processing_ = true;
    // Forces the first pass, since permanent functions must be asked even when nothing was
    // registered.
    workDone_ = true;
    bool walkingOnce = false;
    try {
        while (workDone_) {
            // Cleared before the functions run, so a registration made by one of them asks for
            // another pass.
            workDone_ = false;
            walkingOnce = true;
            for (onceIdx_ = 0; onceIdx_ < once_.size(); ++onceIdx_) {
                // The copy keeps the function alive if it unregisters itself or a registration
                // moves the vector's storage.
                OnceFn fn = once_[onceIdx_];
                if (fn)
                    (*fn)();
            }
            walkingOnce = false;
            once_.clear();
            permanentIdx_ = 0;
            while (permanentIdx_ < permanent_.size()) {
                // The cursor moves on before the call, so a function that unregisters itself
                // counts as already run.
                PermanentFn fn = permanent_[permanentIdx_++];
                if ((*fn)())
                    workDone_ = true;
            }
        }
    } catch (...) {
        // Drop the once-functions that already ran (the failing one included).
        if (walkingOnce)
            once_.erase(once_.begin(), once_.begin() + static_cast<std::ptrdiff_t>(onceIdx_ + 1));
        onceIdx_ = 0;
        permanentIdx_ = 0;
        processing_ = false;
        throw;
    }
    onceIdx_ = 0;
    processing_ = false;
}

void Async::resetForTesting() {
    permanent_.clear();
    once_.clear();
    processing_ = false;
    permanentIdx_ = 0;
    onceIdx_ = 0;
    workDone_ = false;
}

}  // namespace kestrel

/*
 * Holds each finalizer beside a weak pointer to its object and finds the dead ones by walking the
 * whole map at a sweep. Nothing runs at the moment an object dies. Due entries leave the map and
 * free their ids before the first finalizer is called.
 */
#include "app/WeakFinalizer.h"

#include <exception>

#include "app/GC.h"

namespace kestrel {

WeakFinalizer& WeakFinalizer::Instance() {
    static const std::shared_ptr<WeakFinalizer> instance = [] {
        auto created = std::make_shared<WeakFinalizer>();
        GC::Instance().addListener(created);
        return created;
    }();
    return *instance;
}

int32_t WeakFinalizer::add(const std::shared_ptr<const void>& object,
                           std::function<void()> finalizer) {
    int32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = nextId_++;
    }
    // A finalizer that captures a shared_ptr to its own object keeps that object alive and so
    // never becomes due.
    registrations_[id] = {object, std::move(finalizer)};
    return id;
}

void WeakFinalizer::sweep() {
    // Take the due finalizers out first, so that one registering again cannot disturb the walk.
    std::vector<std::function<void()>> due;
    for (auto it = registrations_.begin(); it != registrations_.end();) {
        if (!it->second.object.expired()) {
            ++it;
            continue;
        }
        due.push_back(std::move(it->second.finalizer));
        freeIds_.push_back(it->first);
        it = registrations_.erase(it);
    }
    std::exception_ptr firstFailure;
    for (std::function<void()>& finalizer : due) {
        try {
            if (finalizer)
                finalizer();
        } catch (...) {
            // Only the first error is kept, and it is rethrown after the loop so that it cannot
            // stop the remaining finalizers.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

}  // namespace kestrel

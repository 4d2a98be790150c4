/*
 * Keeps a counted list of weakly held listeners and walks a fresh copy of it for each of the two
 * notification phases. Notifications and the count both go through liveListeners, which prunes
 * expired entries and hands out strong references, so a callback may add or remove registrations
 * without upsetting the loop that called it.
 */
#include "app/GC.h"

#include <algorithm>

#include "platform/Platform.h"

namespace kestrel {

GC& GC::Instance() {
    static GC instance;
    return instance;
}

GC::Registration* GC::findRegistration(const IGCListener* listener) {
    for (Registration& r : registrations_) {
        if (r.listener.lock().get() == listener)
            return &r;
    }
    return nullptr;
}

void GC::addListener(const std::shared_ptr<IGCListener>& listener) {
    if (!listener)
        return;
    if (Registration* r = findRegistration(listener.get())) {
        ++r->count;
        return;
    }
    registrations_.push_back({listener, 1});
}

void GC::removeListener(const std::shared_ptr<IGCListener>& listener) {
    if (!listener)
        return;
    Registration* r = findRegistration(listener.get());
    // A listener added twice has count 2: the first removal leaves 1 and returns here, the second
    // reaches 0 and goes on to erase the entry.
    if (!r || --r->count > 0)
        return;
    registrations_.erase(registrations_.begin() + (r - registrations_.data()));
}

std::vector<std::shared_ptr<IGCListener>> GC::liveListeners() {
    std::erase_if(registrations_, [](const Registration& r) { return r.listener.expired(); });
    std::vector<std::shared_ptr<IGCListener>> live;
    live.reserve(registrations_.size());
    for (const Registration& r : registrations_) {
        if (std::shared_ptr<IGCListener> l = r.listener.lock())
            live.push_back(std::move(l));
    }
    return live;
}

size_t GC::listenerCount() {
    return liveListeners().size();
}

void GC::forceCollection() {
    for (const std::shared_ptr<IGCListener>& l : liveListeners())
        l->onPreGC();
    std::weak_ptr<bool> alive = alive_;
    platform::Platform::timers().setTimeout(PostGCDelayMs, [this, alive] {
        if (alive.expired())
            return;
        // The list is taken anew when the timer fires, so a listener added during the delay gets
        // onPostGC without a preceding onPreGC.
        for (const std::shared_ptr<IGCListener>& l : liveListeners())
            l->onPostGC();
    });
}

void GC::hintCollection(double threshold) {
    // Written as a negation so that NaN is turned away too; once added, it would stay in the sum.
    if (!(threshold > 0))
        return;
    hinted_ += threshold;
    if (hinted_ < 1)
        return;
    // The excess is dropped: hints of 0.6 and 0.7 force one collection and leave 0, not 0.3.
    hinted_ = 0;
    forceCollection();
}

}  // namespace kestrel

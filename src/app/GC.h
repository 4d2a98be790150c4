#pragma once
// The process-wide collection service. Listeners are held weakly (a listener that has gone
// away is dropped) and their registrations are counted. A forced collection, on
// forceCollection or when the thresholds given to hintCollection add up to at least 1, calls
// every listener's onPreGC at once and its onPostGC PostGCDelayMs later through a platform
// timer. Memory here is owned explicitly, so a "collection" frees nothing itself: it is the
// moment at which holders of weak references (WeakFinalizer) look for objects that expired.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/IGCListener.h"

namespace kestrel {

class GC {
public:
    static constexpr int64_t PostGCDelayMs = 40;

    GC() = default;
    GC(const GC&) = delete;
    GC& operator=(const GC&) = delete;

    static GC& Instance();

    // Each call adds one registration; a listener is notified once however often it is added.
    void addListener(const std::shared_ptr<IGCListener>& listener);
    // Removes one registration; the listener goes when none is left. Unknown ones are ignored.
    void removeListener(const std::shared_ptr<IGCListener>& listener);
    void forceCollection();
    // Adds a positive threshold to the running sum; at 1 or more the sum restarts at 0 and a
    // collection is forced. Thresholds that are not positive numbers add nothing.
    void hintCollection(double threshold);
    // Listeners that are registered and still exist.
    size_t listenerCount();

private:
    struct Registration {
        std::weak_ptr<IGCListener> listener;
        int32_t count;
    };

    // The listeners that still exist, in registration order; drops those that are gone.
    std::vector<std::shared_ptr<IGCListener>> liveListeners();
    Registration* findRegistration(const IGCListener* listener);

    std::vector<Registration> registrations_;
    double hinted_ = 0;
    // Pending post-collection timers check it, so a destroyed service is never called back.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kestrel

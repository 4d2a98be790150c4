#pragma once
// Runs a function once after an object has ceased to exist. Objects are shared_ptr-owned and
// watched through weak_ptr: an object has ceased to exist when its last owner let it go.
// Finalizers run at a sweep: when Sweep is called, and after every forced collection of the
// collection service (the process-wide instance registers itself once and stays registered).
// Each registration watches its own object, so registering one object twice gives two
// finalizers that both wait for that object. Ids of finished registrations are reused, the
// last freed first.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/IGCListener.h"

namespace kestrel {

class WeakFinalizer : public IGCListener {
public:
    WeakFinalizer() = default;

    // The process-wide instance, registered with GC::Instance() on first use.
    static WeakFinalizer& Instance();
    static int32_t Register(const std::shared_ptr<const void>& object,
                            std::function<void()> finalizer) {
        return Instance().add(object, std::move(finalizer));
    }
    static void Sweep() { Instance().sweep(); }

    // Returns the registration id.
    int32_t add(const std::shared_ptr<const void>& object, std::function<void()> finalizer);
    // Runs, once each, the finalizers of the objects that are gone. A finalizer may register
    // again. When finalizers fail, all of them still run and the first failure is rethrown.
    void sweep();
    size_t pendingCount() const { return registrations_.size(); }

    void onPreGC() override {}
    void onPostGC() override { sweep(); }

private:
    struct Registration {
        std::weak_ptr<const void> object;
        std::function<void()> finalizer;
    };

    std::map<int32_t, Registration> registrations_;
    std::vector<int32_t> freeIds_;
    int32_t nextId_ = 0;
};

}  // namespace kestrel

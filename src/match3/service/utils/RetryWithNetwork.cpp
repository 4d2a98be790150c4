/*
 * Makes retry ladders and releases their waits when the network changes. MakeStrategy builds a
 * ladder, ensures the subscription and registers the ladder; the monitor's callback runs Notify,
 * which walks the registry. Both the registry and the subscription flag live in one static State.
 */
#include "match3/service/utils/RetryWithNetwork.h"

#include <algorithm>

#include "log/Logger.h"
#include "platform/NetworkMonitor.h"

namespace match3 {

RetryWithNetwork::State& RetryWithNetwork::state() {
    static State s;
    return s;
}

std::shared_ptr<RetryStrategy> RetryWithNetwork::MakeStrategy(std::vector<double> delays) {
    return MakeStrategy(std::move(delays), kestrel::Platform::Current());
}

std::shared_ptr<RetryStrategy> RetryWithNetwork::MakeStrategy(std::vector<double> delays,
                                                              const kestrel::Platform& platform) {
    // Built first, so delays that raise an error leave the subscription and the registry
    // untouched.
    auto strategy = std::make_shared<RetryStrategy>(std::move(delays));
    Subscribe(platform);
    auto& active = state().active;
    // Dropping the expired entries here keeps the registry as long as the living ladders.
    active.erase(std::remove_if(active.begin(), active.end(),
                                [](const std::weak_ptr<RetryStrategy>& s) { return s.expired(); }),
                 active.end());
    // The entry is weak, so the returned pointer is what keeps the ladder alive.
    active.push_back(strategy);
    return strategy;
}

void RetryWithNetwork::Subscribe(const kestrel::Platform& platform) {
    State& s = state();
    if (s.hasNetworkListener)
        return;
    // Set before the checks, so an attempt that ends early or fails still counts and is not
    // repeated for later ladders.
    s.hasNetworkListener = true;
    if (platform.isPlugin())
        return;
    kestrel::platform::INetworkMonitor* monitor = kestrel::platform::NetworkMonitor::current();
    if (!monitor)
        return;
    // An empty text means the subscription succeeded.
    const std::string problem = monitor->subscribe([] { Notify(); });
    if (!problem.empty())
        kestrel::Log.warning("network", "Network changes not observed: $(problem)",
                             kestrel::Record{{"problem", problem}});
}

void RetryWithNetwork::Notify() {
    // A copy: a released wait may lead to new ladders only later, but never mid-walk.
    std::vector<std::shared_ptr<RetryStrategy>> living;
    // The strong pointers also keep each ladder alive until the walk ends, even if its owner lets
    // go meanwhile.
    for (const auto& weak : state().active)
        if (auto strategy = weak.lock())
            living.push_back(std::move(strategy));
    for (const auto& strategy : living)
        strategy->onNetworkChange();
}

void RetryWithNetwork::Reset() {
    // Ladders still in use keep working, but Notify no longer reaches them.
    state().active.clear();
}

bool RetryWithNetwork::HasNetworkListener() {
    return state().hasNetworkListener;
}

void RetryWithNetwork::ResetForTesting() {
    Reset();
    state().hasNetworkListener = false;
}

}  // namespace match3

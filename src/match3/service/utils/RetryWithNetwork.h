#pragma once
// The factory of retry ladders. Every ladder it makes is registered (weakly: a ladder that
// nothing else holds drops out), so that a change of the device's network connection, or
// Notify, releases every pending wait at once. The subscription to network changes is made
// once per process, at the first ladder, and only outside a web page and where the platform
// has a network monitor; Reset empties the registry and keeps the subscription.

#include <memory>
#include <vector>

#include "app/Platform.h"
#include "match3/service/utils/RetryStrategy.h"

namespace match3 {

class RetryWithNetwork {
public:
    // A new registered ladder on the running host.
    static std::shared_ptr<RetryStrategy> MakeStrategy(std::vector<double> delays);
    // The same on the given host record.
    static std::shared_ptr<RetryStrategy> MakeStrategy(std::vector<double> delays,
                                                       const kestrel::Platform& platform);
    // Releases every registered ladder, as a network change does.
    static void Notify();
    // Forgets every registered ladder.
    static void Reset();
    // Whether the subscription to network changes has been attempted.
    static bool HasNetworkListener();

    // Tests only: Reset, and the next ladder attempts the subscription again.
    static void ResetForTesting();

private:
    struct State {
        std::vector<std::weak_ptr<RetryStrategy>> active;
        bool hasNetworkListener = false;
    };
    static State& state();
    static void Subscribe(const kestrel::Platform& platform);
};

}  // namespace match3

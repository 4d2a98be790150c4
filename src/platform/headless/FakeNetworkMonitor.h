#pragma once
// A network monitor for tests: changes happen when the test says so.

#include <functional>
#include <vector>

#include "platform/INetworkMonitor.h"

namespace kestrel::platform {

class FakeNetworkMonitor final : public INetworkMonitor {
public:
    std::string subscribe(std::function<void()> onChange) override {
        listeners_.push_back(std::move(onChange));
        return problem_;
    }
    // What subscribe answers (empty: working).
    void setProblem(std::string problem) { problem_ = std::move(problem); }
    // Reports one change to every listener.
    void change();
    size_t subscriptions() const { return listeners_.size(); }

private:
    std::vector<std::function<void()>> listeners_;
    std::string problem_;
};

}  // namespace kestrel::platform

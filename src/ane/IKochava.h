#pragma once
// The "kochava" context of the maker's native extension (Android only). Nothing in the game
// starts it.

#include <functional>
#include <string>

namespace kestrel {

class IKochava {
public:
    using Logger = std::function<void(const std::string& message)>;

    virtual ~IKochava() = default;
    // guid: the Kochava application id; onInit runs once the native side is ready.
    virtual void initialize(Logger logger, const std::string& guid,
                            std::function<void()> onInit) = 0;
};

}  // namespace kestrel

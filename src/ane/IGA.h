#pragma once
// The "ga" context of the maker's native extension (GameAnalytics, Android only). Nothing in
// the game starts it.

#include <functional>
#include <string>

namespace kestrel {

class IGA {
public:
    using Logger = std::function<void(const std::string& message)>;

    virtual ~IGA() = default;
    // gameKey and secretKey are credentials: they come from settings, never from the source,
    // and are never logged.
    virtual void initialize(Logger logger, const std::string& version, const std::string& gameKey,
                            const std::string& secretKey) = 0;
};

}  // namespace kestrel

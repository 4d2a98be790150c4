#pragma once
// Where the levels of matches come from: a reference goes in, the level's bytes (a level file
// in either encoding) and the reference completed with the level's hash come out.

#include <functional>
#include <memory>
#include <string>

#include "match3/data/LevelReference.h"
#include "promise/Promise.h"
#include "utils/ByteArray.h"

namespace match3 {

class LevelProvider {
public:
    // bytes: a fresh buffer of exactly the level's bytes, or null when the level cannot be
    // had (the reference then comes back unchanged).
    using Callback = std::function<void(std::shared_ptr<kestrel::ByteArray> bytes,
                                        std::shared_ptr<const LevelReference> reference)>;

    virtual ~LevelProvider() = default;
    // Calls back exactly once, before returning or later.
    virtual void resolveLevel(std::shared_ptr<const LevelReference> reference,
                              Callback callback) = 0;
    // The level's hash; rejected with "no_such_level" or the underlying failure.
    virtual kestrel::PromisePtr resolveLevelHash(const std::string& id) = 0;
};

}  // namespace match3

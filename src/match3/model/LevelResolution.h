#pragma once
// Asks a level provider for a level's bytes in terms of plain texts. The provider's reference
// type and the match level's one share a name, so no file may see both: only
// LevelResolution.cpp sees the provider's.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "utils/ByteArray.h"

namespace match3 {

class LevelProvider;

struct LevelResolution {
    // bytes: the level's bytes, or null when the provider has none; id and hash: the
    // provider's reference, completed with the content hash when it delivered.
    using Callback =
        std::function<void(std::shared_ptr<kestrel::ByteArray> bytes, std::optional<std::string> id,
                           std::optional<std::string> hash)>;

    // Calls back exactly once, before returning or later, as the provider does.
    static void Resolve(LevelProvider& provider, std::optional<std::string> id,
                        std::optional<std::string> hash, Callback callback);
};

}  // namespace match3

#pragma once
// Names one version of one level: its id, its content hash, or both.

#include <optional>
#include <string>

namespace match3 {

struct LevelReference {
    std::optional<std::string> id;
    std::optional<std::string> hash;

    // This reference when it already carries the hash, else one with the same id and that hash.
    LevelReference resolved(const std::string& newHash) const {
        if (hash && *hash == newHash)
            return *this;
        return LevelReference{id, newHash};
    }
    bool operator==(const LevelReference&) const = default;
};

}  // namespace match3

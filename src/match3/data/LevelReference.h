#pragma once
// Names one version of one level: its id and its content hash, either of which may be absent.
// An immutable value.

#include <memory>
#include <optional>
#include <string>

namespace match3 {

class LevelReference {
public:
    LevelReference(std::optional<std::string> id, std::optional<std::string> hash)
        : id_(std::move(id)), hash_(std::move(hash)) {}

    const std::optional<std::string>& id() const { return id_; }
    const std::optional<std::string>& hash() const { return hash_; }

    // This reference when the hash is already its own, else one with the same id and that hash.
    static std::shared_ptr<const LevelReference> resolved(
        const std::shared_ptr<const LevelReference>& self, const std::string& hash);

    bool operator==(const LevelReference& o) const { return id_ == o.id_ && hash_ == o.hash_; }

private:
    std::optional<std::string> id_;
    std::optional<std::string> hash_;
};

}  // namespace match3

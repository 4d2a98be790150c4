#pragma once
// The two statuses of a loadable resource, compared by identity. A resource that has never
// changed its status has none (a null pointer), which is neither of the two.

#include <string>

namespace kestrel {

class LoadableResourceStatus {
public:
    static const LoadableResourceStatus* Ready();
    static const LoadableResourceStatus* Released();

    const std::string& id() const { return id_; }

    LoadableResourceStatus(const LoadableResourceStatus&) = delete;
    LoadableResourceStatus& operator=(const LoadableResourceStatus&) = delete;

private:
    explicit LoadableResourceStatus(std::string id) : id_(std::move(id)) {}
    std::string id_;
};

}  // namespace kestrel

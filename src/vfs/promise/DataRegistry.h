#pragma once
// Reads data files by path text from one file system: a promise of a fresh copy of the bytes.

#include <memory>
#include <string_view>

#include "promise/Promise.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class DataRegistry {
public:
    explicit DataRegistry(std::shared_ptr<IVirtualFileSystem> vfs) : vfs_(std::move(vfs)) {}
    // A parse error of the path text raises from request itself.
    PromisePtr request(std::string_view id);
    const std::shared_ptr<IVirtualFileSystem>& vfs() const { return vfs_; }

private:
    std::shared_ptr<IVirtualFileSystem> vfs_;
};

}  // namespace kestrel

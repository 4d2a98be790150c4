#pragma once
// Reads data files by path text: a promise of a fresh copy of the bytes. The registry reads
// either one fixed file system or, when made over a source, the file system the source names
// at each request, so an owner that replaces its file system (a reload) is followed at once.

#include <functional>
#include <memory>
#include <string_view>

#include "promise/Promise.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class DataRegistry {
public:
    using Source = std::function<std::shared_ptr<IVirtualFileSystem>()>;

    explicit DataRegistry(std::shared_ptr<IVirtualFileSystem> vfs)
        : source_([vfs = std::move(vfs)] { return vfs; }) {}
    explicit DataRegistry(Source source) : source_(std::move(source)) {}
    // A parse error of the path text raises from request itself; with no file system at the
    // moment of the request it raises KestrelError "vfs_missing".
    PromisePtr request(std::string_view id);
    // The file system a request made now reads.
    std::shared_ptr<IVirtualFileSystem> vfs() const { return source_(); }

private:
    Source source_;
};

}  // namespace kestrel

/*
 * Parses the path before it asks the source for a file system, so malformed text raises even when
 * there is none.
 */
#include "vfs/promise/DataRegistry.h"

#include "error/KestrelError.h"
#include "vfs/promise/VFSReadFilePromise.h"

namespace kestrel {

PromisePtr DataRegistry::request(std::string_view id) {
    Path path = Path::FromString(id);
    std::shared_ptr<IVirtualFileSystem> vfs = source_();
    if (!vfs)
        throw KestrelError("vfs_missing", "No file system to read " + std::string(id) + " from");
    return VFSReadFilePromise::Read(*vfs, path);
}

}  // namespace kestrel

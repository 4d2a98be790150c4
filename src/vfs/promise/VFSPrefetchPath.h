#pragma once
// Reads every file at or below a path once and drops the bytes, so a later read finds them
// wherever the file system keeps them. Failures of single files and directories are logged
// (sender "prefetch") and absorbed: the promise resolves once every file below the path has
// been read or has failed, with true for a file read, a list of results for a directory, and
// no value for what failed. It rejects only when the first stats query rejects, for "/"
// ("path_escape_root"), or when an entry's name cannot be appended to a path.

#include <string_view>

#include "promise/Promise.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

struct VFSPrefetchPath {
    // A parse error of the path text raises from Run itself. The file system must outlive the
    // promise.
    static PromisePtr Run(IVirtualFileSystem& vfs, std::string_view path);
};

}  // namespace kestrel

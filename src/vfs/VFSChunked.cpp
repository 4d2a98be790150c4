/*
 * Sends each file system call to one of several mounted file systems. Every operation first asks
 * route() for the target and the path it should see, then forwards the call with the caller's own
 * callback, so results reach the caller directly.
 */
#include "vfs/VFSChunked.h"

namespace kestrel {

VFSChunked::VFSChunked(std::shared_ptr<IVirtualFileSystem> defaultVFS)
    : default_(std::move(defaultVFS)) {
    if (!default_)
        throw TypeError("VFSChunked needs a default file system");
}

void VFSChunked::add(const Path& path, std::shared_ptr<IVirtualFileSystem> vfs) {
    if (path.isRelative())
        throw KestrelError("chunnkedvfs_rel_path",
                           "relative path for chunked file system registered");
    if (!vfs)
        throw TypeError("VFSChunked: no file system to mount at " + path.toString());
    chunks_.push_back({path, std::move(vfs)});
}

// Mounts are tried in the order they were added and the first match wins, not the longest. With
// "/a" added before "/a/b", the path "/a/b/c" goes to the first mount as "/b/c", so narrower
// mounts must be added earlier.
VFSChunked::Route VFSChunked::route(const Path& path) const {
    for (const Chunk& chunk : chunks_)
        if (path.isSubpathOf(chunk.path))
            return {*chunk.vfs, path.withRootAt(chunk.path)};
    return {*default_, path};
}

void VFSChunked::readFile(const Path& path, IVFSReadFileCallback& callback) {
    // The re-rooted path lives in this local and ends with the call.
    const Route r = route(path);
    r.vfs.readFile(r.path, callback);
}

void VFSChunked::readDirectory(const Path& path, IVFSReadDirectoryCallback& callback) {
    const Route r = route(path);
    r.vfs.readDirectory(r.path, callback);
}

void VFSChunked::queryFileStats(const Path& path, IVFSQueryFileStatsCallback& callback) {
    const Route r = route(path);
    r.vfs.queryFileStats(r.path, callback);
}

std::optional<std::string> VFSChunked::resolveURI(const Path& path) {
    const Route r = route(path);
    return r.vfs.resolveURI(r.path);
}

std::optional<std::string> VFSChunked::resolveNativePath(const Path& path) {
    const Route r = route(path);
    return r.vfs.resolveNativePath(r.path);
}

}  // namespace kestrel

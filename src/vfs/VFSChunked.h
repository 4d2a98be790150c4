#pragma once
// A mount table: absolute path prefixes routed to other file systems, everything else to a
// default one. The first mount (in order of addition) whose path is a component-wise prefix of
// the asked path serves it, with the path re-rooted at the mount point ('/levels/a.json' under
// a mount at "/levels" is asked as '/a.json'); the receiver is handed on unchanged.

#include <memory>
#include <vector>

#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class VFSChunked : public IVirtualFileSystem {
public:
    explicit VFSChunked(std::shared_ptr<IVirtualFileSystem> defaultVFS);

    // Mounts vfs at an absolute path; a relative one raises "chunnkedvfs_rel_path".
    void add(const Path& path, std::shared_ptr<IVirtualFileSystem> vfs);

    void readFile(const Path& path, IVFSReadFileCallback& callback) override;
    void readDirectory(const Path& path, IVFSReadDirectoryCallback& callback) override;
    void queryFileStats(const Path& path, IVFSQueryFileStatsCallback& callback) override;
    std::optional<std::string> resolveURI(const Path& path) override;
    std::optional<std::string> resolveNativePath(const Path& path) override;

private:
    struct Chunk {
        Path path;
        std::shared_ptr<IVirtualFileSystem> vfs;
    };
    struct Route {
        IVirtualFileSystem& vfs;
        Path path;
    };
    // The file system that serves the path, and the path it is asked with. A relative path
    // raises "path_invalid_relativeto" once anything is mounted.
    Route route(const Path& path) const;

    std::shared_ptr<IVirtualFileSystem> default_;
    std::vector<Chunk> chunks_;
};

}  // namespace kestrel

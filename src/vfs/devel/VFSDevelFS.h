#pragma once
// A file system over one local folder, for developer setups that read content straight from a
// working copy. Reads go through LoadFile (and its slots), so they call back later; listings
// and stats answer inside the call. A missing file reads as an error ("exception"), never as
// not found.
//
// Every listing entry and stats answer of every instance is one shared record, refilled each
// time: a receiver keeps a clone().

#include <memory>
#include <string>

#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class VFSDevelFS : public IVirtualFileSystem {
public:
    explicit VFSDevelFS(std::string root);

    void readFile(const Path& path, IVFSReadFileCallback& callback) override;
    void readDirectory(const Path& path, IVFSReadDirectoryCallback& callback) override;
    void queryFileStats(const Path& path, IVFSQueryFileStatsCallback& callback) override;
    // The local file's "file:" address, and its native path.
    std::optional<std::string> resolveURI(const Path& path) override;
    std::optional<std::string> resolveNativePath(const Path& path) override;

private:
    // The local entry a path names; raises "relative_path_in_fs" for a relative path, and
    // "path_invalid_part" for a component that is not a single entry name (one made by
    // singleStep with a "/" in it), which could otherwise reach outside the root.
    std::string resolveFile(const Path& path) const;
    static void FillStats(const std::string& file, VFSFileStats& stats);

    std::string root_;
};

}  // namespace kestrel

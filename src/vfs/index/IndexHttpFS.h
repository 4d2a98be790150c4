#pragma once
// The file system over a content store: an index file maps the paths of the content tree to
// content hashes, and each file is stored under its hash at "index/" + the hash's first two
// digits + "/" + the rest, below a base address. The index is loaded once, when the file
// system is made; listings and stats are answered from it, and each file is fetched over
// HTTP by its hash and handed over only when the SHA-1 of its bytes is that hash.
//
// Every load (index or file) makes up to six attempts: at once, then after waits of 0, 0, 3,
// 5 and 8 seconds of wall-clock time; a 404 is not retried. Readers of one path while its
// load runs share that load. Every callback comes from a drain of the asynchronous queue.
//
//   read, file in the index, load verified      Begin, Ready, End
//   read, not in the index, or the store's 404  Begin, NotFound, End
//   read, load failed six times or mismatched   Begin, Error, End
//   read, the receiver's Ready raised           Begin, Ready, Error, End
//   listing                                     Begin, Cursor per entry (or NotFound), End
//   stats                                       Begin, Ready, End

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "promise/Promise.h"
#include "vfs/IVirtualFileSystem.h"
#include "vfs/index/IndexFileParser.h"

namespace kestrel {

class IndexHttpFS : public IVirtualFileSystem {
public:
    // Waits in seconds before the second to sixth attempt of one load.
    static constexpr std::array<double, 5> RetryDelay = {0, 0, 3, 5, 8};

    IndexHttpFS(std::string baseUrl, std::string indexUrl, bool cacheFileContents = false);

    void readFile(const Path& path, IVFSReadFileCallback& callback) override;
    void readDirectory(const Path& path, IVFSReadDirectoryCallback& callback) override;
    void queryFileStats(const Path& path, IVFSQueryFileStatsCallback& callback) override;
    // The content address of a file in the index; none for directories, missing files and
    // before the index is loaded.
    std::optional<std::string> resolveURI(const Path& path) override;
    // The same file's path relative to the base.
    std::optional<std::string> resolveNativePath(const Path& path) override;

    // Settled once the index is loaded and parsed: true, or false when that failed.
    const PromisePtr& indexReady() const;
    // fn(totalBytes) on every progress report of a content load.
    void setProgressCallback(std::function<void(double)> fn);
    // Content bytes received, counting for each file the bytes of its latest attempt.
    double getTotalLoadedBytes() const;

    // "index/3f/a9c1..." for a hash.
    static std::string ContentPath(std::string_view hash);

    struct State;

private:
    std::shared_ptr<State> s_;
};

}  // namespace kestrel

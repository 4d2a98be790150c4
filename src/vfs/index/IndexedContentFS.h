#pragma once
// A file system over a content store: an index maps the paths of the content tree to content
// hashes, and each file is stored under its hash. The index is loaded once, when the file
// system is made; listings and stats are answered from it, and each file is fetched by its
// hash from the store's source and handed over only when the SHA-1 of its bytes is that hash.
// Readers of one path while its load runs share that load. Every callback comes from a drain
// of the asynchronous queue.
//
//   read, file in the index, load verified      Begin, Ready, End
//   read, not in the index, or the store's 404  Begin, NotFound, End
//   read, load failed or bytes mismatched       Begin, Error, End
//   read, the receiver's Ready raised           Begin, Ready, Error, End
//   listing                                     Begin, Cursor per entry (or NotFound), End
//   stats                                       Begin, Ready, End

#include <functional>
#include <memory>
#include <string>

#include "promise/Promise.h"
#include "vfs/IVirtualFileSystem.h"
#include "vfs/index/IndexFileParser.h"

namespace kestrel {

// Where a store's index and files come from.
class IContentSource {
public:
    virtual ~IContentSource() = default;
    // The index file's bytes.
    virtual PromisePtr loadIndex() = 0;
    // Fills the index and the tree; raises when the index is broken (records added stay).
    virtual void parseIndex(const ByteArray& bytes, IndexMap& index,
                            IndexDirectoryRecord& root) = 0;
    // The bytes of the content at a relative path ("index/3f/a9c1..."), checked against the
    // hash; addBytes(delta) counts received bytes where the source reports them.
    virtual PromisePtr loadContent(const std::string& relativePath, const std::string& hash,
                                   std::function<void(double)> addBytes) = 0;
    // The address of a relative path, or none.
    virtual std::optional<std::string> addressOf(const std::string& relativePath) = 0;
};

class IndexedContentFS : public IVirtualFileSystem {
public:
    IndexedContentFS(std::unique_ptr<IContentSource> source, bool cacheFileContents);

    void readFile(const Path& path, IVFSReadFileCallback& callback) override;
    void readDirectory(const Path& path, IVFSReadDirectoryCallback& callback) override;
    void queryFileStats(const Path& path, IVFSQueryFileStatsCallback& callback) override;
    // The source's address of a file in the index; none for directories, missing files and
    // before the index is loaded.
    std::optional<std::string> resolveURI(const Path& path) override;
    // The same file's relative path in the store.
    std::optional<std::string> resolveNativePath(const Path& path) override;

    // Settled once the index is loaded and parsed: true, or false when that failed.
    const PromisePtr& indexReady() const;
    // fn(totalBytes) on every progress report of a content load.
    void setProgressCallback(std::function<void(double)> fn);
    // Content bytes received, counting for each file the bytes of its latest attempt.
    double getTotalLoadedBytes() const;

    // "index/3f/a9c1..." for a hash.
    static std::string ContentPath(std::string_view hash);
    // The bytes, or a rejection "content_hash_mismatch" naming where they came from.
    static Value Verified(const Value& bytes, const std::string& hash, const std::string& from);

    struct State;

private:
    std::shared_ptr<State> s_;
};

}  // namespace kestrel

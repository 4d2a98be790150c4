#pragma once
// The content store inside the application package: the same index and layout as the store
// over HTTP, read through a package reader. Differences: one read per file (no retries, no
// progress), the content read by its package-relative path, and a lenient index parser:
// lines end at LF CR, CR LF, LF or CR; each is trimmed and empty ones skipped; the hash is
// the text before the first blank and the path the text up to the next blank (so a path
// holds no blank). A line without a blank, with a malformed hash, or with a path that has an
// empty, "." or ".." part is logged (sender "index-fs") and skipped; a name that is both a
// file and a directory stops the parse.

#include <memory>
#include <string>

#include "vfs/android/IPackageReader.h"
#include "vfs/index/IndexedContentFS.h"

namespace kestrel {

class AndroidFS : public IndexedContentFS {
public:
    // baseUrl names the package in addresses; indexPath is the index's package path.
    AndroidFS(std::shared_ptr<IPackageReader> reader, std::string baseUrl,
              std::string indexPath = "index/list", bool cacheFileContents = false);

    // The lenient line parser.
    static void ParseIndex(const ByteArray& bytes, IndexMap& index, IndexDirectoryRecord& root);
};

}  // namespace kestrel

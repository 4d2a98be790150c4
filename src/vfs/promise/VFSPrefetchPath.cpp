/*
 * Walks a tree by mutual recursion: an entry's stats choose between a file read and a listing, and
 * each listed entry goes through the same choice. Siblings are started without waiting for one
 * another and gathered into one promise. Failed reads and listings turn into empty values where
 * they happen, so they cannot reject the lists above them.
 */
#include "vfs/promise/VFSPrefetchPath.h"

#include "log/Logger.h"
#include "vfs/promise/VFSQueryStatsPromise.h"
#include "vfs/promise/VFSReadDirectoryPromise.h"
#include "vfs/promise/VFSReadFilePromise.h"

namespace kestrel {

namespace {

PromisePtr PrefetchEntry(IVirtualFileSystem& vfs, const Path& directory, const Value& stats);

PromisePtr PrefetchFile(IVirtualFileSystem& vfs, const Path& file) {
    // Replacing the bytes with true keeps file contents out of the results gathered for a
    // directory.
    return VFSReadFilePromise::Read(vfs, file)->then(
        [](const Value&) { return Value(true); },
        [file](const Value& reason) {
            Log.warning("prefetch", "Failed to prefetch file $(file): $(reason)",
                        Record{{"file", file.toString()}, {"reason", reason}});
            return Value();
        });
}

PromisePtr PrefetchDirectory(IVirtualFileSystem& vfs, const Path& directory) {
    IVirtualFileSystem* fs = &vfs;
    return VFSReadDirectoryPromise::Read(vfs, directory)
        ->then(
            [fs, directory](const Value& entries) {
                ValueArray all;
                // A raise from singleStep in this loop rejects the promise that then returned: the
                // handler beside this one sees only a failed listing.
                for (const Value& entry : *entries.asArray())
                    all.push_back(PrefetchEntry(*fs, directory, entry));
                return Value(Promise::All(std::move(all)));
            },
            [directory](const Value& reason) {
                Log.warning("prefetch", "Failed to prefetch directory $(path): $(reason)",
                            Record{{"path", directory.toString()}, {"reason", reason}});
                return Value();
            });
}

PromisePtr PrefetchEntry(IVirtualFileSystem& vfs, const Path& directory, const Value& stats) {
    const VFSFileStats s = VFSQueryStatsPromise::FromValue(stats);
    // A file's stats name may be its whole index path; the entry is its last part.
    const std::string name = Path::GetFileName(s.name);
    if (s.kind == VFSFileStats::KIND_DIRECTORY)
        return PrefetchDirectory(vfs, directory.singleStep(name));
    if (s.kind == VFSFileStats::KIND_FILE)
        return PrefetchFile(vfs, directory.singleStep(name));
    // Stats of another kind count as done with nothing read.
    return Promise::Resolve(true);
}

}  // namespace

PromisePtr VFSPrefetchPath::Run(IVirtualFileSystem& vfs, std::string_view text) {
    const Path path = Path::FromString(text);
    IVirtualFileSystem* fs = &vfs;
    return VFSQueryStatsPromise::Run(vfs, path)->then([fs, path](const Value& stats) {
        // The entry appends its own name, so it is given the parent: a/b.txt becomes directory a
        // plus b.txt.
        return Value(PrefetchEntry(*fs, path.getDirectory(), stats));
    });
}

}  // namespace kestrel

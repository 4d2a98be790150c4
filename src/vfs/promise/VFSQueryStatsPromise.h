#pragma once
// One stats query as a promise: resolved with the adapter's own copy of the stats (a record
// of "name", "modificationTime" and "kind"), rejected with "canceled", the file system's
// KestrelError, or "unknown reason" when the query ends without an outcome.

#include <memory>

#include "promise/Promise.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class VFSQueryStatsPromise : public IVFSQueryFileStatsCallback {
public:
    static PromisePtr Run(IVirtualFileSystem& vfs, const Path& path);
    static std::shared_ptr<VFSQueryStatsPromise> Make();
    const PromisePtr& getPromise() const { return promise_; }

    // A stats record as a value, and back (missing members keep their defaults).
    static Value ToValue(const VFSFileStats& stats);
    static VFSFileStats FromValue(const Value& value);

    void onQueryFileStatsBegin(IVFSQueryFileStatsOperation&) override {}
    void onQueryFileStatsCanceled(IVFSQueryFileStatsOperation&) override;
    void onQueryFileStatsError(IVFSQueryFileStatsOperation&, const KestrelError& error) override;
    void onQueryFileStatsReady(IVFSQueryFileStatsOperation&, const VFSFileStats& stats) override;
    void onQueryFileStatsEnd(IVFSQueryFileStatsOperation&) override;

private:
    VFSQueryStatsPromise() = default;
    PromisePtr promise_ = Promise::Create();
    std::shared_ptr<VFSQueryStatsPromise> self_;
};

}  // namespace kestrel

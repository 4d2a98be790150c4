/*
 * Turns the callbacks of one stats query into a promise, and converts stats to and from the record
 * that promise carries. The adapter owns itself from Make until End, so the file system can still
 * call it after the caller has let go. The promise keeps its first outcome, which lets End reject
 * without checking for one.
 */
#include "vfs/promise/VFSQueryStatsPromise.h"

namespace kestrel {

PromisePtr VFSQueryStatsPromise::Run(IVirtualFileSystem& vfs, const Path& path) {
    auto adapter = Make();
    PromisePtr promise = adapter->promise_;
    vfs.queryFileStats(path, *adapter);
    return promise;
}

std::shared_ptr<VFSQueryStatsPromise> VFSQueryStatsPromise::Make() {
    std::shared_ptr<VFSQueryStatsPromise> adapter(new VFSQueryStatsPromise);
    // Only End breaks this cycle, so the adapter is freed only once the query ends.
    adapter->self_ = adapter;
    return adapter;
}

Value VFSQueryStatsPromise::ToValue(const VFSFileStats& stats) {
    return Record{
        {"name", stats.name}, {"modificationTime", stats.modificationTime}, {"kind", stats.kind}};
}

VFSFileStats VFSQueryStatsPromise::FromValue(const Value& value) {
    VFSFileStats stats;
    if (!value.isRecord())
        return stats;
    const Record& r = *value.asRecord();
    // A member of the wrong type is passed over like a missing one.
    if (const Value* v = r.find("name"); v && v->isString())
        stats.name = v->asString();
    if (const Value* v = r.find("modificationTime"); v && v->isNumber())
        stats.modificationTime = static_cast<int32_t>(v->asNumber());
    if (const Value* v = r.find("kind"); v && v->isString())
        stats.kind = v->asString();
    return stats;
}

void VFSQueryStatsPromise::onQueryFileStatsCanceled(IVFSQueryFileStatsOperation&) {
    promise_->reject("canceled");
}

void VFSQueryStatsPromise::onQueryFileStatsError(IVFSQueryFileStatsOperation&,
                                                 const KestrelError& error) {
    promise_->reject(Value::error(error));
}

void VFSQueryStatsPromise::onQueryFileStatsReady(IVFSQueryFileStatsOperation&,
                                                 const VFSFileStats& stats) {
    promise_->resolve(ToValue(stats));
}

void VFSQueryStatsPromise::onQueryFileStatsEnd(IVFSQueryFileStatsOperation&) {
    promise_->reject("unknown reason");
    // Stays last, since dropping this reference may destroy the adapter.
    self_.reset();
}

}  // namespace kestrel

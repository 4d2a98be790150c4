/*
 * Serves files from a store whose addresses come from content hashes, using an index that maps
 * paths to hashes. The constructor starts loading the index, and reads, listings and stats queries
 * wait for that to settle before they look anything up. File reads then go through a map of load
 * promises, so that readers of one path share a load. The resolve methods do not wait and answer
 * from the index as it stands. All of it works on one State, which pending callbacks keep alive.
 */
#include "vfs/index/IndexedContentFS.h"

#include <map>

#include "crypto/SHA1.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "net/http/HttpLoadData.h"
#include "utils/ByteArray.h"
#include "vfs/OperationToken.h"

namespace kestrel {

// Held by shared pointer and captured in the callbacks, so work under way can finish after the
// file system object is gone.
struct IndexedContentFS::State {
    std::unique_ptr<IContentSource> source;
    bool cacheFileContents = false;
    // Resolves with true once the index is parsed, or with false when loading or parsing failed;
    // waiting operations go ahead in both cases.
    PromisePtr indexFilePromise = Promise::Create();
    IndexMap index;
    IndexDirectoryRecord tree;
    // Loads by path as written in the index. Promises are stored rather than bytes, so a load
    // still under way can be shared too.
    std::map<std::string, PromisePtr, std::less<>> contentsCache;
    // Can go down as well as up, since a load that starts over reports a negative amount.
    double totalBytes = 0;
    std::function<void(double)> onProgress;
};

namespace {

using StatePtr = std::shared_ptr<IndexedContentFS::State>;

// Turns whatever a step raised into the error a receiver is given.
KestrelError AsKestrelError(const Value& reason) {
    if (const auto* e = reason.errorAs<KestrelError>())
        return *e;
    return KestrelError("unknown_error", DebugFormat::Format(reason));
}

// Call this only inside a catch block: the bare throw raises the current exception again to learn
// its type, and without one it would end the program.
KestrelError CurrentAsKestrelError() {
    try {
        throw;
    } catch (const KestrelError& e) {
        return e;
    } catch (...) {
        return AsKestrelError(Value(std::current_exception()));
    }
}

bool IsNotFound(const Value& reason) {
    const auto* e = reason.errorAs<KestrelError>();
    return e && HttpLoadData::StatusOf(*e) == 404;
}

PromisePtr LoadHashedFile(const StatePtr& s, const std::string& hash) {
    // The state owns the source, so a strong pointer in a callback the source may hold could keep
    // both alive. Once the state is gone, progress is dropped.
    std::weak_ptr<IndexedContentFS::State> weak = s;
    return s->source->loadContent(IndexedContentFS::ContentPath(hash), hash, [weak](double delta) {
        auto st = weak.lock();
        if (!st)
            return;
        st->totalBytes += delta;
        if (st->onProgress)
            st->onProgress(st->totalBytes);
    });
}

// Drops the leading slash: "/scripts/a.js" becomes "scripts/a.js", the form of the index's keys.
std::string KeyOf(const Path& path) {
    return path.asNormalizedString().substr(1);
}

const IndexFileRecord* FindFile(const StatePtr& s, const Path& path) {
    auto it = s->index.find(KeyOf(path));
    return it == s->index.end() ? nullptr : it->second.get();
}

// Nodes link from the leaf to the root, so they are gathered first and then followed in reverse
// through the tree. A path without nodes gives the root; a missing name or a file on the way gives
// null.
const IndexDirectoryRecord* FindDirectory(const StatePtr& s, const Path& path) {
    std::vector<const PathNode*> nodes;
    for (const PathNode* n = path.lastNode().get(); n; n = n->parent().get())
        nodes.push_back(n);
    const IndexDirectoryRecord* dir = &s->tree;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const auto* entry = dir->find((*it)->name());
        if (!entry || !entry->directory)
            return nullptr;
        dir = entry->directory.get();
    }
    return dir;
}

}  // namespace

IndexedContentFS::IndexedContentFS(std::unique_ptr<IContentSource> source, bool cacheFileContents)
    : s_(std::make_shared<State>()) {
    s_->source = std::move(source);
    s_->cacheFileContents = cacheFileContents;
    StatePtr s = s_;
    // The callbacks capture the state, not this object, so the index load does not depend on the
    // object's lifetime.
    Promise::Resolve(nullptr)->then([s](const Value&) {
        s->source->loadIndex()
            ->then(
                [s](const Value& data) {
                    bool ok = true;
                    try {
                        // Records added before a parse error stay in the index and can still be
                        // found, although the result is false.
                        s->source->parseIndex(*data.asBytes(), s->index, s->tree);
                    } catch (const std::exception&) {
                        Log.error("index-fs", "Can't prepare index: $(reason)",
                                  Record{{"reason", Value(std::current_exception())}});
                        ok = false;
                    }
                    return Value(ok);
                },
                [s](const Value& reason) {
                    Log.error("index-fs", "Can't prepare index: $(reason)",
                              Record{{"reason", reason}});
                    return Value(false);
                })
            ->then([s](const Value& ok) {
                Log.trace("index-fs", "Index file ready");
                s->indexFilePromise->resolve(ok);
                return Value();
            });
        return Value();
    });
}

std::string IndexedContentFS::ContentPath(std::string_view hash) {
    const std::string_view head = hash.substr(0, 2);
    // The size test matters because substr(2) throws on a text of one character or none. A hash
    // starting "ab12" gives "index/ab/12" and so on, splitting the files over folders by their
    // first two digits.
    const std::string_view rest = hash.size() > 2 ? hash.substr(2) : std::string_view();
    return "index/" + std::string(head) + "/" + std::string(rest);
}

Value IndexedContentFS::Verified(const Value& bytes, const std::string& hash,
                                 const std::string& from) {
    // Compares text exactly, so the hash must be written the way the digest is. Matching bytes are
    // passed on as they came; a mismatch returns a rejected promise, which makes the calling
    // promise step fail.
    const std::string actual = SHA1::hexDigest(bytes.asBytes()->view());
    if (actual == hash)
        return bytes;
    auto params =
        std::make_shared<Record>(Record{{"url", from}, {"hash", hash}, {"actual", actual}});
    return Value(Promise::Reject(Value::error(KestrelError(
        "content_hash_mismatch", "Content of $(url) has hash $(actual), not $(hash)", params))));
}

const PromisePtr& IndexedContentFS::indexReady() const {
    return s_->indexFilePromise;
}

void IndexedContentFS::setProgressCallback(std::function<void(double)> fn) {
    // Replaces the earlier callback. It is given the running total, not the size of each step.
    s_->onProgress = std::move(fn);
}

double IndexedContentFS::getTotalLoadedBytes() const {
    return s_->totalBytes;
}

void IndexedContentFS::readFile(const Path& path, IVFSReadFileCallback& callback) {
    StatePtr s = s_;
    // Just the address is kept, so the callback object must outlive the operation, which ends with
    // onReadFileEnd.
    IVFSReadFileCallback* cb = &callback;
    // The index result is not looked at: after a failed index load, files absent from the index
    // are simply reported as not found.
    s->indexFilePromise->then([s, path, cb](const Value&) {
        OperationToken* token = OperationToken::Make();
        // Each way out calls this once and last, because the token must not be used after dispose.
        auto end = [cb, token] {
            cb->onReadFileEnd(*token);
            token->dispose();
        };
        cb->onReadFileBegin(*token);
        try {
            const std::string key = KeyOf(path);
            const IndexFileRecord* file = FindFile(s, path);
            if (!file) {
                cb->onReadFileNotFound(*token);
                end();
                return Value();
            }
            PromisePtr load;
            // A second read of the same path joins the load already there instead of starting
            // another. The key is the path, so two paths with equal content load separately.
            if (auto it = s->contentsCache.find(key); it != s->contentsCache.end()) {
                load = it->second;
            } else {
                load = LoadHashedFile(s, file->hash);
                s->contentsCache.emplace(key, load);
                // Without caching, the entry lasts only until the load settles, which still lets
                // overlapping reads share it.
                if (!s->cacheFileContents) {
                    auto forget = [s, key, load](const Value&) {
                        // Comparing the promise keeps this from removing a newer load stored under
                        // the same key.
                        if (auto it = s->contentsCache.find(key);
                            it != s->contentsCache.end() && it->second == load)
                            s->contentsCache.erase(it);
                        return Value();
                    };
                    load->then(forget, forget);
                }
            }
            load->then(
                [cb, token, end](const Value& data) {
                    // A throw from the receiver is reported to it as a read error, and the end
                    // call still follows.
                    try {
                        cb->onReadFileReady(*token, *data.asBytes());
                    } catch (...) {
                        cb->onReadFileError(*token, CurrentAsKestrelError());
                    }
                    end();
                    return Value();
                },
                [s, key, load, cb, token, end](const Value& reason) {
                    // A failed load is forgotten even with caching on, so that a later read tries
                    // again rather than getting the old failure.
                    if (auto it = s->contentsCache.find(key);
                        it != s->contentsCache.end() && it->second == load)
                        s->contentsCache.erase(it);
                    // A 404 for a listed file is reported like a path the index does not have.
                    if (IsNotFound(reason))
                        cb->onReadFileNotFound(*token);
                    else
                        cb->onReadFileError(*token, AsKestrelError(reason));
                    end();
                    return Value();
                });
        } catch (...) {
            // Catches what is thrown before the handlers are attached, such as a source that
            // throws while starting the load.
            cb->onReadFileError(*token, CurrentAsKestrelError());
            end();
        }
        return Value();
    });
}

void IndexedContentFS::readDirectory(const Path& path, IVFSReadDirectoryCallback& callback) {
    StatePtr s = s_;
    IVFSReadDirectoryCallback* cb = &callback;
    s->indexFilePromise->then([s, path, cb](const Value&) {
        OperationToken* token = OperationToken::Make();
        cb->onReadDirectoryBegin(*token);
        try {
            if (const IndexDirectoryRecord* dir = FindDirectory(s, path)) {
                VFSFileStats stats;
                // Lists one level, in the map's name order; an empty directory gives no cursor
                // calls and is not "not found".
                for (const auto& [name, entry] : dir->entries()) {
                    stats.name = name;
                    stats.kind =
                        entry.directory ? VFSFileStats::KIND_DIRECTORY : VFSFileStats::KIND_FILE;
                    // The index holds no times.
                    stats.modificationTime = 0;
                    cb->onReadDirectoryCursor(*token, stats);
                }
            } else {
                cb->onReadDirectoryNotFound(*token);
            }
        } catch (...) {
            cb->onReadDirectoryError(*token, CurrentAsKestrelError());
        }
        cb->onReadDirectoryEnd(*token);
        token->dispose();
        return Value();
    });
}

void IndexedContentFS::queryFileStats(const Path& path, IVFSQueryFileStatsCallback& callback) {
    StatePtr s = s_;
    IVFSQueryFileStatsCallback* cb = &callback;
    // A path that is neither file nor directory is still reported as ready, with the stats left as
    // constructed.
    s->indexFilePromise->then([s, path, cb](const Value&) {
        OperationToken* token = OperationToken::Make();
        cb->onQueryFileStatsBegin(*token);
        try {
            VFSFileStats stats;
            if (const IndexFileRecord* file = FindFile(s, path)) {
                stats.kind = VFSFileStats::KIND_FILE;
                stats.name = file->path;
            } else if (const IndexDirectoryRecord* dir = FindDirectory(s, path)) {
                stats.kind = VFSFileStats::KIND_DIRECTORY;
                stats.name = dir->name();
            }
            cb->onQueryFileStatsReady(*token, stats);
        } catch (...) {
            cb->onQueryFileStatsError(*token, CurrentAsKestrelError());
        }
        cb->onQueryFileStatsEnd(*token);
        token->dispose();
        return Value();
    });
}

std::optional<std::string> IndexedContentFS::resolveURI(const Path& path) {
    // Looks at the index without waiting for it, so before the index is parsed a path gives no
    // address.
    const IndexFileRecord* file = FindFile(s_, path);
    if (!file)
        return std::nullopt;
    return s_->source->addressOf(ContentPath(file->hash));
}

std::optional<std::string> IndexedContentFS::resolveNativePath(const Path& path) {
    const IndexFileRecord* file = FindFile(s_, path);
    if (!file)
        return std::nullopt;
    // The same relative path that loads use, not joined with the source's address; it depends on
    // the hash alone, so files with equal content share it.
    return ContentPath(file->hash);
}

}  // namespace kestrel

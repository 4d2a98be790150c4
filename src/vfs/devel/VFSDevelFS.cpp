/*
 * Maps virtual paths onto a local folder and reports through callbacks. Every operation turns the
 * path into a native one with resolveFile, whose exceptions become error callbacks in the three
 * callback operations and reach the caller in the two resolve methods. Listings and stats finish
 * within the call under a pooled token, while reads are handed to LoadFile. Once Begin has been
 * attempted, an End call closes the operation, also after an error.
 */
#include "vfs/devel/VFSDevelFS.h"

#include "log/DebugFormat.h"
#include "platform/LocalFiles.h"
#include "vfs/OperationToken.h"
#include "vfs/file/LoadFile.h"

namespace kestrel {

namespace {

// Since the record is shared, a receiver that starts another stats query from inside its callback
// overwrites the record it is still looking at.
VFSFileStats& SharedStats() {
    static VFSFileStats stats;
    return stats;
}

// A KestrelError is copied with its own code. Other known errors are relabelled by type or kind,
// and the remaining ones get the code "Error" with their what() text.
KestrelError AsKestrelError(const std::exception& e) {
    if (const auto* k = dynamic_cast<const KestrelError*>(&e))
        return *k;
    if (dynamic_cast<const platform::FileError*>(&e))
        return KestrelError("FileError", e.what());
    if (const auto* base = dynamic_cast<const Error*>(&e))
        return KestrelError(base->kind(), base->message());
    return KestrelError("Error", e.what());
}

// Gives the token back once the operation's End has been called.
struct TokenGuard {
    // Being a destructor, this also runs when a receiver's Error or End callback throws. The
    // receiver must not use the token after End.
    OperationToken* token;
    ~TokenGuard() { token->dispose(); }
};

// One read: the handle the receiver gets and the listener of its LoadFile.
class ReadFileOperation : public IVFSReadFileOperation, public ILoadFileListener {
public:
    // LoadFile holds this object as its listener, which keeps the handle valid until the read has
    // reported. The callback is only a reference, so the receiver must outlive the read.
    explicit ReadFileOperation(IVFSReadFileCallback& callback) : callback_(callback) {}
    // The read runs to its end.
    void cancel() override {}
    void onDataReady(const ByteArray& bytes) override { callback_.onReadFileReady(*this, bytes); }
    void onError(const std::string& code, const Value& error) override {
        // The error value is formatted to text here because the receiver takes a KestrelError; the
        // code from LoadFile is kept.
        callback_.onReadFileError(*this, KestrelError(code, DebugFormat::Format(error)));
    }
    void onCompleted(const std::string&) override { callback_.onReadFileEnd(*this); }

private:
    IVFSReadFileCallback& callback_;
};

}  // namespace

VFSDevelFS::VFSDevelFS(std::string root) : root_(std::move(root)) {}

std::string VFSDevelFS::resolveFile(const Path& path) const {
    if (path.isRelative()) {
        throw KestrelError("relative_path_in_fs",
                           "Virtual file system query with relative path $(path)",
                           std::make_shared<Record>(Record{{"path", path.toString()}}));
    }
    // Components are checked one by one before joining, so ".." cannot climb above the root and a
    // NUL cannot cut the native path short. A path without components names the root folder
    // itself.
    std::string file = root_;
    for (const std::string& part : path.components()) {
        if (part.find('/') != std::string::npos || part.find('\0') != std::string::npos ||
            part == "." || part == "..") {
            throw KestrelError("path_invalid_part",
                               "Path $(path) has a part that names no single entry",
                               std::make_shared<Record>(Record{{"path", path.toString()}}));
        }
        file = platform::LocalFiles::Join(file, part);
    }
    return file;
}

void VFSDevelFS::FillStats(const std::string& file, VFSFileStats& stats) {
    platform::FileInfo info;
    try {
        info = platform::LocalFiles::current().info(file);
    } catch (...) {
        // A failed lookup is not raised further, so a listing goes on past an entry that cannot be
        // examined.
        info = {};
    }
    if (!info.exists) {
        stats.kind = VFSFileStats::KIND_NOT_EXISTS;
        // The record is reused, so name and time of the entry before must be wiped.
        stats.name.clear();
        stats.modificationTime = 0;
        return;
    }
    stats.kind = info.directory ? VFSFileStats::KIND_DIRECTORY : VFSFileStats::KIND_FILE;
    stats.name = platform::LocalFiles::NameOf(file);
    // Milliseconds are cut down to whole seconds: 1999 becomes 1.
    stats.modificationTime = static_cast<int32_t>(info.modifiedMs / 1000);
}

void VFSDevelFS::readFile(const Path& path, IVFSReadFileCallback& callback) {
    auto operation = std::make_shared<ReadFileOperation>(callback);
    try {
        callback.onReadFileBegin(*operation);
        // Exceptions up to this point are answered in the catch block below. Once LoadFile has
        // taken over, its listener calls deliver the error and the End instead.
        LoadFile::Run(resolveFile(path), operation);
    } catch (const std::exception& e) {
        callback.onReadFileError(*operation, AsKestrelError(e));
        callback.onReadFileEnd(*operation);
    }
}

void VFSDevelFS::readDirectory(const Path& path, IVFSReadDirectoryCallback& callback) {
    OperationToken* token = OperationToken::Make();
    const TokenGuard guard{token};
    try {
        callback.onReadDirectoryBegin(*token);
        const std::string folder = resolveFile(path);
        platform::ILocalFiles& files = platform::LocalFiles::current();
        const platform::FileInfo info = files.info(folder);
        if (info.exists && info.directory) {
            for (const std::string& entry : files.list(folder)) {
                // Cancellation is looked at before each entry, so a receiver can stop from within
                // the cursor callback. End is still called afterwards.
                if (token->canceled())
                    break;
                FillStats(entry, SharedStats());
                callback.onReadDirectoryCursor(*token, SharedStats());
            }
        } else {
            // A plain file counts as not found here, just like a missing entry.
            callback.onReadDirectoryNotFound(*token);
        }
    } catch (const std::exception& e) {
        callback.onReadDirectoryError(*token, AsKestrelError(e));
    }
    // This stands outside the try block, so an exception from End is not reported as a directory
    // error after the operation has ended.
    callback.onReadDirectoryEnd(*token);
}

void VFSDevelFS::queryFileStats(const Path& path, IVFSQueryFileStatsCallback& callback) {
    OperationToken* token = OperationToken::Make();
    const TokenGuard guard{token};
    try {
        callback.onQueryFileStatsBegin(*token);
        // A missing entry is a regular answer with kind "not_exists"; the error callback is for
        // paths that resolveFile refuses and for exceptions from the receiver.
        FillStats(resolveFile(path), SharedStats());
        callback.onQueryFileStatsReady(*token, SharedStats());
    } catch (const std::exception& e) {
        callback.onQueryFileStatsError(*token, AsKestrelError(e));
    }
    callback.onQueryFileStatsEnd(*token);
}

std::optional<std::string> VFSDevelFS::resolveURI(const Path& path) {
    return platform::LocalFiles::current().fileUrl(resolveFile(path));
}

std::optional<std::string> VFSDevelFS::resolveNativePath(const Path& path) {
    // Only the path text is worked on, so a result does not mean that the file exists.
    return resolveFile(path);
}

}  // namespace kestrel

#pragma once
// The one interface through which content is read, and its callback protocol:
//   1. Begin comes first and hands over the operation's handle;
//   2. then one outcome: a file read gives NotFound, Error or Ready; a listing gives NotFound,
//      Error, or one Cursor per entry; a stats query gives Error or Ready (a missing entry is
//      a Ready of kind "not_exists");
//   3. End comes last, always.
// Calls may come before the operation call returns or from a later drain of the asynchronous
// queue. Bytes and stats handed to a callback may be shared or refilled later: a receiver
// copies (or clone()s) what it keeps. A handle is valid until End; cancel() never suppresses End.

#include <optional>
#include <string>

#include "error/KestrelError.h"
#include "utils/ByteArray.h"
#include "vfs/Path.h"
#include "vfs/VFSFileStats.h"

namespace kestrel {

class IVFSReadFileOperation {
public:
    virtual ~IVFSReadFileOperation() = default;
    virtual void cancel() = 0;
};

class IVFSReadDirectoryOperation {
public:
    virtual ~IVFSReadDirectoryOperation() = default;
    virtual void cancel() = 0;
};

class IVFSQueryFileStatsOperation {
public:
    virtual ~IVFSQueryFileStatsOperation() = default;
    virtual void cancel() = 0;
};

class IVFSReadFileCallback {
public:
    virtual ~IVFSReadFileCallback() = default;
    virtual void onReadFileBegin(IVFSReadFileOperation& operation) = 0;
    virtual void onReadFileNotFound(IVFSReadFileOperation& operation) = 0;
    virtual void onReadFileCanceled(IVFSReadFileOperation& operation) = 0;
    virtual void onReadFileError(IVFSReadFileOperation& operation, const KestrelError& error) = 0;
    virtual void onReadFileReady(IVFSReadFileOperation& operation, const ByteArray& data) = 0;
    virtual void onReadFileEnd(IVFSReadFileOperation& operation) = 0;
};

class IVFSReadDirectoryCallback {
public:
    virtual ~IVFSReadDirectoryCallback() = default;
    virtual void onReadDirectoryBegin(IVFSReadDirectoryOperation& operation) = 0;
    virtual void onReadDirectoryNotFound(IVFSReadDirectoryOperation& operation) = 0;
    virtual void onReadDirectoryCanceled(IVFSReadDirectoryOperation& operation) = 0;
    virtual void onReadDirectoryError(IVFSReadDirectoryOperation& operation,
                                      const KestrelError& error) = 0;
    virtual void onReadDirectoryCursor(IVFSReadDirectoryOperation& operation,
                                       const VFSFileStats& stats) = 0;
    virtual void onReadDirectoryEnd(IVFSReadDirectoryOperation& operation) = 0;
};

class IVFSQueryFileStatsCallback {
public:
    virtual ~IVFSQueryFileStatsCallback() = default;
    virtual void onQueryFileStatsBegin(IVFSQueryFileStatsOperation& operation) = 0;
    virtual void onQueryFileStatsCanceled(IVFSQueryFileStatsOperation& operation) = 0;
    virtual void onQueryFileStatsError(IVFSQueryFileStatsOperation& operation,
                                       const KestrelError& error) = 0;
    virtual void onQueryFileStatsReady(IVFSQueryFileStatsOperation& operation,
                                       const VFSFileStats& stats) = 0;
    virtual void onQueryFileStatsEnd(IVFSQueryFileStatsOperation& operation) = 0;
};

class IVirtualFileSystem {
public:
    virtual ~IVirtualFileSystem() = default;
    virtual void readFile(const Path& path, IVFSReadFileCallback& callback) = 0;
    virtual void readDirectory(const Path& path, IVFSReadDirectoryCallback& callback) = 0;
    virtual void queryFileStats(const Path& path, IVFSQueryFileStatsCallback& callback) = 0;
    // An address from which the platform loads the file directly; none when there is none.
    virtual std::optional<std::string> resolveURI(const Path& path) = 0;
    // The path by which the platform's native side reaches the file; none when there is none.
    virtual std::optional<std::string> resolveNativePath(const Path& path) = 0;
};

}  // namespace kestrel

#pragma once
// The host's local disk, as the asynchronous file operations see it. Files and folders are
// named by native path texts. Stream events come from platform timers, never from inside the
// call that opened the stream, and stop once the stream is closed or destroyed.
//
// A write never touches the file it replaces until it is complete: the bytes go to a new file
// beside it, and commit() puts that file in place of the old one.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel::platform {

// What the platform raises when it cannot do what was asked (the message names the path).
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IFileReadEvents {
public:
    virtual ~IFileReadEvents() = default;
    // More bytes are available.
    virtual void onReadProgress() = 0;
    // The stream reached its end (its last bytes may still be arriving).
    virtual void onReadComplete() = 0;
    virtual void onReadError(const std::string& text) = 0;
};

class IFileReadStream {
public:
    virtual ~IFileReadStream() = default;
    // Moves every byte available now to the end of out.
    virtual void readAvailable(std::vector<uint8_t>& out) = 0;
    virtual size_t bytesAvailable() const = 0;
    // Bytes handed out so far.
    virtual int64_t position() const = 0;
    virtual void close() = 0;
};

class IFileWriteEvents {
public:
    virtual ~IFileWriteEvents() = default;
    // Some of the bytes written have gone out; `pending` still wait in the stream.
    virtual void onOutputProgress(size_t pending) = 0;
    virtual void onWriteError(const std::string& text) = 0;
};

class IFileWriteStream {
public:
    virtual ~IFileWriteStream() = default;
    // Hands bytes to the stream; they go out later.
    virtual void write(const uint8_t* bytes, size_t count) = 0;
    // Once nothing is pending: makes the bytes durable and puts the new file in place of the
    // old one. Raises FileError when that fails, and the old file stays as it was.
    virtual void commit() = 0;
    // Drops the new file; the old one stays as it was. Also what destroying an uncommitted
    // stream does.
    virtual void abort() = 0;
};

class IListingEvents {
public:
    virtual ~IListingEvents() = default;
    // The entries of one level (native paths), in the platform's order.
    virtual void onListing(const std::vector<std::string>& entries) = 0;
    virtual void onListingComplete() = 0;
    virtual void onListingError(const std::string& text) = 0;
};

// A listing under way; destroying it stops its events.
class IPendingListing {
public:
    virtual ~IPendingListing() = default;
};

struct FileInfo {
    bool exists = false;
    bool directory = false;
    // Milliseconds since the Unix epoch.
    int64_t modifiedMs = 0;
};

class ILocalFiles {
public:
    virtual ~ILocalFiles() = default;
    // The size of a file; raises FileError when it is missing or not a file.
    virtual int64_t fileSize(const std::string& path) = 0;
    virtual std::unique_ptr<IFileReadStream> openRead(const std::string& path,
                                                      IFileReadEvents& events) = 0;
    // A stream that replaces the file (or creates it) when committed.
    virtual std::unique_ptr<IFileWriteStream> openReplace(const std::string& path,
                                                          IFileWriteEvents& events) = 0;
    virtual std::unique_ptr<IPendingListing> listAsync(const std::string& folder,
                                                       IListingEvents& events) = 0;
    // Synchronous forms for callers that answer at once; info never raises.
    virtual FileInfo info(const std::string& path) = 0;
    virtual std::vector<std::string> list(const std::string& folder) = 0;
    // The "file:" address of a path.
    virtual std::string fileUrl(const std::string& path) = 0;
    // Creates the folder and its missing parents; raises FileError when one of them is a file
    // or cannot be made. An existing folder is fine.
    virtual void createFolders(const std::string& folder) = 0;
    // Removes a file; a missing one is fine. Raises FileError when the path is a folder or the
    // file cannot be removed.
    virtual void removeFile(const std::string& path) = 0;

    // The most bytes a whole read hands over.
    static constexpr size_t MaxWholeRead = size_t{64} << 20;
    // Synchronous whole-file forms for callers that answer at once. readWhole replaces out's
    // content with the file's bytes; it raises FileError when the file is missing, not a file,
    // unreadable or longer than MaxWholeRead (out is then empty). replaceWhole puts the bytes
    // in place of the file (or creates it) through a new file that is committed only once it
    // is complete; it raises FileError and the old file stays as it was.
    virtual void readWhole(const std::string& path, std::vector<uint8_t>& out) = 0;
    virtual void replaceWhole(const std::string& path, const uint8_t* bytes, size_t count) = 0;
};

class LocalFiles {
public:
    // The installed backend; by default the operating system's.
    static ILocalFiles& current();
    // Installs a backend (null restores the default); returns the previous one.
    static ILocalFiles* install(ILocalFiles* files);
    // The last part of a native path.
    static std::string NameOf(const std::string& path);
    // The child of a folder.
    static std::string Join(const std::string& folder, const std::string& name);
};

}  // namespace kestrel::platform

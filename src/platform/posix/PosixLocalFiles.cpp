/*
 * Implements file access with plain POSIX calls. Streams and listings report through zero-delay
 * timers, so no event arrives while the call that opened them is still running, while the
 * whole-file forms work at once and raise FileError. Replacing a file goes through a temporary
 * file in the same folder, which commit() renames over the target and abort() removes. Listeners
 * are held by reference and must outlive the stream or listing that reports to them.
 */
#include "platform/posix/PosixLocalFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Platform.h"

namespace kestrel::platform {

namespace {

// Reads errno, so it has to be called before any other system call, such as a close, can change
// it.
std::string Failure(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

// A zero-delay timer that is cleared when its owner goes away.
class Step {
public:
    ~Step() { clear(); }
    void start(std::function<void()> fn) {
        // At most one callback is pending: a new start replaces the one that waits.
        clear();
        id_ = Platform::timers().setTimeout(0, [this, fn = std::move(fn)] {
            // Cleared before fn runs, because fn may call start() again; clearing afterwards would
            // lose the new timer's id.
            id_ = 0;
            fn();
        });
    }
    void clear() {
        if (id_ != 0)
            Platform::timers().clearTimeout(id_);
        id_ = 0;
    }

private:
    TimerId id_ = 0;
};

// Owns the descriptor and collects what it reads in available_ until the listener takes it.
// Reading goes on by itself from timer to timer, whether or not the data is taken.
class ReadStream : public IFileReadStream {
public:
    ReadStream(int fd, std::string path, IFileReadEvents& events)
        : fd_(fd), path_(std::move(path)), events_(events) {
        step_.start([this] { readStep(); });
    }
    ~ReadStream() override { close(); }

    void readAvailable(std::vector<uint8_t>& out) override {
        out.insert(out.end(), available_.begin(), available_.end());
        // Counts bytes handed to the caller, not bytes read from the file, which may be further
        // ahead.
        position_ += static_cast<int64_t>(available_.size());
        available_.clear();
    }
    size_t bytesAvailable() const override { return available_.size(); }
    int64_t position() const override { return position_; }
    // Leaves available_ alone, so the remaining bytes can still be taken after the end of the file
    // or an error.
    void close() override {
        step_.clear();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    // One read of up to READ_STEP bytes per timer turn.
    void readStep() {
        const size_t before = available_.size();
        available_.resize(before + PosixLocalFiles::READ_STEP);
        ssize_t n;
        // A signal may interrupt the read before any data came; that is no failure, so it is tried
        // again.
        do {
            n = ::read(fd_, available_.data() + before, PosixLocalFiles::READ_STEP);
        } while (n < 0 && errno == EINTR);
        // Cuts off the unused part. With 10 bytes held and 3 read the size becomes 13; at the end
        // of the file or on an error it goes back to 10.
        available_.resize(before + (n > 0 ? static_cast<size_t>(n) : 0));
        if (n < 0) {
            // Built before close(), which may change errno. The event comes last because the
            // listener may destroy the stream.
            const std::string text = Failure("cannot read", path_);
            close();
            events_.onReadError(text);
            return;
        }
        if (n == 0) {
            close();
            events_.onReadComplete();
            return;
        }
        // Set before the event, so a listener that closes or destroys the stream in onReadProgress
        // also cancels this step.
        step_.start([this] { readStep(); });
        events_.onReadProgress();
    }

    int fd_;
    std::string path_;
    IFileReadEvents& events_;
    std::vector<uint8_t> available_;
    int64_t position_ = 0;
    Step step_;
};

// Writes to a temporary file and gives it the target's name only in commit(). Destroying the
// stream without a commit removes the temporary file and leaves the target as it was.
class WriteStream : public IFileWriteStream {
public:
    WriteStream(int fd, std::string temp, std::string target, IFileWriteEvents& events)
        : fd_(fd), temp_(std::move(temp)), target_(std::move(target)), events_(events) {}
    ~WriteStream() override { abort(); }

    void write(const uint8_t* bytes, size_t count) override {
        // Later writes are ignored so that they do not replace the pending error event with a
        // progress event.
        if (failed_)
            return;
        if (!writeOut(bytes, count)) {
            const std::string text = Failure("cannot write", target_);
            failed_ = true;
            step_.start([this, text] { events_.onWriteError(text); });
            return;
        }
        // Several writes within one timer turn lead to a single event, as each start replaces the
        // one before.
        step_.start([this] { events_.onOutputProgress(0); });
    }

    // The whole-file form: the bytes go out at once and a failure raises, with no event.
    void writeNow(const uint8_t* bytes, size_t count) {
        if (!writeOut(bytes, count))
            throw FileError(Failure("cannot write", target_));
    }

    void commit() override {
        step_.clear();
        if (fd_ < 0)
            throw FileError("write stream of '" + target_ + "' is closed");
        // The data must reach the disk before the rename; otherwise a crash could leave the
        // target's name on a file with missing contents.
        const bool synced = ::fsync(fd_) == 0;
        // Taken now because the close below may change errno.
        const std::string syncFailure = synced ? "" : Failure("cannot sync", target_);
        const bool closed = ::close(fd_) == 0;
        // Reset whether or not the close succeeded, so that abort() does not close the same number
        // again after another file may have received it.
        fd_ = -1;
        if (!synced || !closed) {
            const std::string text = synced ? Failure("cannot close", target_) : syncFailure;
            ::unlink(temp_.c_str());
            throw FileError(text);
        }
        // Within one file system the rename swaps the file in one step, so readers see the old
        // contents or the new, not a mixture.
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            const std::string text = Failure("cannot replace", target_);
            ::unlink(temp_.c_str());
            throw FileError(text);
        }
        // Tells the abort() in the destructor that there is nothing left to remove.
        temp_.clear();
    }

    // May run more than once, and after a commit: the descriptor and the name are cleared once
    // dealt with.
    void abort() override {
        step_.clear();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        if (!temp_.empty())
            ::unlink(temp_.c_str());
        temp_.clear();
    }

private:
    bool writeOut(const uint8_t* bytes, size_t count) {
        while (count > 0 && fd_ >= 0) {
            // The system may take fewer bytes than offered. If 4 of 10 go out, the next round
            // offers the remaining 6 from where it stopped.
            const ssize_t n = ::write(fd_, bytes, count);
            if (n < 0 && errno == EINTR)
                continue;
            // errno is still that of the write, and the callers build their message from it.
            if (n < 0)
                return false;
            bytes += n;
            count -= static_cast<size_t>(n);
        }
        return true;
    }

    int fd_;
    std::string temp_;
    std::string target_;
    IFileWriteEvents& events_;
    bool failed_ = false;
    Step step_;
};

// Holds a list that was read already; only its delivery waits for the timer, and destroying the
// object first cancels it.
class Listing : public IPendingListing {
public:
    Listing(std::vector<std::string> entries, IListingEvents& events)
        : entries_(std::move(entries)), events_(events) {
        step_.start([this] { events_.onListing(entries_); });
    }

private:
    std::vector<std::string> entries_;
    IListingEvents& events_;
    Step step_;
};

// No events: the whole-file forms report by raising.
class SilentWriteEvents : public IFileWriteEvents {
public:
    void onOutputProgress(size_t) override {}
    void onWriteError(const std::string&) override {}
};

}  // namespace

int64_t PosixLocalFiles::fileSize(const std::string& path) {
    // stat follows symbolic links, so a link to a file gives the size of that file.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw FileError(Failure("cannot read the size of", path));
    if (!S_ISREG(st.st_mode))
        throw FileError("'" + path + "' is not a file");
    return static_cast<int64_t>(st.st_size);
}

std::unique_ptr<IFileReadStream> PosixLocalFiles::openRead(const std::string& path,
                                                           IFileReadEvents& events) {
    // A file that cannot be opened raises here, while later read errors arrive as events.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(Failure("cannot open", path));
    return std::make_unique<ReadStream>(fd, path, events);
}

std::unique_ptr<IFileWriteStream> PosixLocalFiles::openReplace(const std::string& path,
                                                               IFileWriteEvents& events) {
    const size_t slash = path.rfind('/');
    // The slash stays with the folder so that "/b.txt" gives "/" and not an empty text. "/a/b.txt"
    // gives "/a/" and "b.txt", and a bare "b.txt" uses ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Placed in the target's own folder because a rename cannot cross file systems. For "b.txt"
    // the name starts with ".b.txt.part-", and mkstemp replaces the X letters inside this string,
    // so temp then holds the real name.
    std::string temp = LocalFiles::Join(folder, "." + name + ".part-XXXXXX");
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw FileError(Failure("cannot create a file beside", path));
    // The new file keeps the mode of the one it replaces.
    struct stat st {};
    // mkstemp creates the file for its owner alone, so the mode has to be set explicitly; a target
    // that does not exist yet gets 0644.
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    return std::make_unique<WriteStream>(fd, std::move(temp), path, events);
}

void PosixLocalFiles::readWhole(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(Failure("cannot open", path));
    struct stat st {};
    // Asks about the open descriptor and not the path, so the check applies to the very file that
    // is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError("'" + path + "' is not a file");
    }
    uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const std::string text = Failure("cannot read", path);
            ::close(fd);
            out.clear();
            throw FileError(text);
        }
        if (n == 0)
            break;
        // Tested on the bytes actually read and before they are added, so a file that grows
        // meanwhile is held to the limit too.
        if (out.size() + static_cast<size_t>(n) > MaxWholeRead) {
            ::close(fd);
            // The caller gets either the whole file or an empty vector, not a part of it.
            out.clear();
            throw FileError("'" + path + "' is longer than " + std::to_string(MaxWholeRead) +
                            " bytes");
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
}

void PosixLocalFiles::replaceWhole(const std::string& path, const uint8_t* bytes, size_t count) {
    // Declared before the stream, so it is destroyed after it and the stream's reference stays
    // valid.
    SilentWriteEvents events;
    auto stream = openReplace(path, events);
    // The cast holds because openReplace() creates a WriteStream. If the write raises, the
    // stream's destructor removes the temporary file and the old one stays.
    static_cast<WriteStream&>(*stream).writeNow(bytes, count);
    stream->commit();
}

void PosixLocalFiles::removeFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
        throw FileError("cannot remove '" + path + "': it is a folder");
    // A file that vanished between the check and the removal counts as removed.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw FileError("cannot remove '" + path + "': " + std::strerror(errno));
}

std::unique_ptr<IPendingListing> PosixLocalFiles::listAsync(const std::string& folder,
                                                            IListingEvents& events) {
    // The folder is read right here, so a failure raises from this call and only the result comes
    // as an event.
    return std::make_unique<Listing>(list(folder), events);
}

FileInfo PosixLocalFiles::info(const std::string& path) {
    struct stat st {};
    FileInfo out;
    // On failure the default FileInfo goes back instead of an exception.
    if (::stat(path.c_str(), &st) != 0)
        return out;
    out.exists = true;
    out.directory = S_ISDIR(st.st_mode);
    // Whole seconds turned into milliseconds, so the last three digits are 0.
    out.modifiedMs = static_cast<int64_t>(st.st_mtime) * 1000;
    return out;
}

std::vector<std::string> PosixLocalFiles::list(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        throw FileError(Failure("cannot list", folder));
    std::vector<std::string> entries;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Leaves out the folder itself and its parent. The entries carry the folder's path and
        // keep the order in which the system gave them.
        if (name != "." && name != "..")
            entries.push_back(LocalFiles::Join(folder, name));
    }
    ::closedir(dir);
    return entries;
}

std::string PosixLocalFiles::fileUrl(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char ch : path) {
        // Without the cast a byte above 127 could be negative and index outside digits.
        const auto c = static_cast<unsigned char>(ch);
        // strchr also finds the ending zero of its text, hence the separate test for 0. Other
        // bytes are escaped one by one: a space (0x20) becomes "%20", and the two UTF-8 bytes C3
        // A9 become "%C3%A9".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            (c != 0 && std::strchr("-._~/", c))) {
            url += ch;
        } else {
            url += '%';
            url += digits[c >> 4];
            url += digits[c & 15];
        }
    }
    return url;
}

void PosixLocalFiles::createFolders(const std::string& folder) {
    // Each prefix ending before a slash, then the whole path.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        // The search starts at 1 to pass over a leading slash: "/a/b" makes "/a" and then, with no
        // slash left, "/a/b".
        const std::string part = folder.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            throw FileError(Failure("cannot create the folder", part));
        if (end == std::string::npos)
            break;
    }
    struct stat st {};
    // mkdir also answers EEXIST when a plain file has the name, so the result is checked here. An
    // empty folder text creates nothing above and fails at this point.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw FileError("cannot create the folder '" + folder + "': a file is in the way");
}

}  // namespace kestrel::platform

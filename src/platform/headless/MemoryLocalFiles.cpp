/*
 * Keeps files and folders in one map from full path to node and serves reads, writes and listings
 * from it. Streams and listings report through platform timers they own, so events come after the
 * opening call has returned and stop once their source is destroyed. Each counts itself open with
 * the disk on construction and closed once. A write stream stages its bytes and changes the map
 * only on commit, while readWhole and replaceWhole act at once. Streams read behaviour at each
 * step, so a change also affects those already open.
 */
#include "platform/headless/MemoryLocalFiles.h"

#include <algorithm>
#include <functional>

#include "platform/Platform.h"

namespace kestrel::platform {

namespace {

// Timers of one stream, all cleared when the stream goes away.
class Timers {
public:
    ~Timers() { clear(); }
    void after(int64_t ms, std::function<void()> fn) {
        // The id is known only when setTimeout returns, after the callback has been built, so the
        // callback reads it through a shared slot.
        const auto slot = std::make_shared<TimerId>(0);
        *slot = Platform::timers().setTimeout(ms, [this, slot, fn = std::move(fn)] {
            // The fired id is dropped before fn runs, because fn may destroy the stream that owns
            // this list; nothing here touches the list afterwards.
            ids_.erase(std::remove(ids_.begin(), ids_.end(), *slot), ids_.end());
            fn();
        });
        ids_.push_back(*slot);
    }
    void clear() {
        for (TimerId id : ids_)
            Platform::timers().clearTimeout(id);
        ids_.clear();
    }

private:
    std::vector<TimerId> ids_;
};

// "/a/b" gives "/a", "/a" gives "/", and "a" gives "". The root is its own parent, so a loop that
// climbs with this must stop at "/" itself.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Hands over a copy of a file's bytes in steps. position_ <= released_ <= bytes_.size() holds
// throughout: timers raise released_, and reading moves position_ up to it. The disk and the
// events object must outlive the stream, which holds references to both.
class MemoryReadStream : public IFileReadStream {
public:
    MemoryReadStream(MemoryLocalFiles& owner, std::vector<uint8_t> bytes, std::string failure,
                     IFileReadEvents& events)
        : owner_(owner), bytes_(std::move(bytes)), failure_(std::move(failure)), events_(events) {
        owner_.opened();
        timers_.after(0, [this] { step(); });
    }
    ~MemoryReadStream() override { close(); }

    void readAvailable(std::vector<uint8_t>& out) override {
        // Appends to out without clearing it, and takes only what has been released and not yet
        // read.
        out.insert(out.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(released_));
        position_ = released_;
    }
    size_t bytesAvailable() const override { return released_ - position_; }
    int64_t position() const override { return static_cast<int64_t>(position_); }
    void close() override {
        timers_.clear();
        // close also runs from the destructor, so open_ keeps a stream closed by hand from being
        // counted twice.
        if (open_)
            owner_.closed();
        open_ = false;
    }

private:
    void step() {
        // A set failure replaces all data: the error is the stream's only event, and no further
        // step is scheduled.
        if (!failure_.empty()) {
            events_.onReadError(failure_);
            return;
        }
        const auto& b = owner_.behaviour;
        const size_t withheld = std::min(b.holdBackAtComplete, bytes_.size());
        const size_t deliverable = bytes_.size() - withheld;
        // With 10 bytes, readStep 4 and 3 held back, deliverable is 7: the first step releases 4
        // and reports progress, the second releases 7 and reports completion. Capping readStep at
        // deliverable first keeps the sum from overflowing when readStep is SIZE_MAX.
        released_ = std::min(deliverable, released_ + std::min(b.readStep, deliverable));
        if (released_ < deliverable) {
            // Scheduled before the event, so that a handler which closes the stream also cancels
            // this timer, and one which destroys it leaves nothing to run here.
            timers_.after(0, [this] { step(); });
            events_.onReadProgress();
            return;
        }
        // The held-back bytes turn up silently, so a reader must check bytesAvailable again after
        // completion. Closing the stream first cancels them.
        if (withheld > 0 && b.lateBytesAfterMs >= 0)
            timers_.after(b.lateBytesAfterMs, [this] { released_ = bytes_.size(); });
        events_.onReadComplete();
    }

    MemoryLocalFiles& owner_;
    std::vector<uint8_t> bytes_;
    std::string failure_;
    IFileReadEvents& events_;
    size_t released_ = 0;
    size_t position_ = 0;
    bool open_ = true;
    Timers timers_;
};

// Collects written bytes in staged_ while pending_ counts those not yet let out. Draining only
// moves the counters and raises events; the file itself appears at commit.
class MemoryWriteStream : public IFileWriteStream {
public:
    MemoryWriteStream(MemoryLocalFiles& owner, std::string path, IFileWriteEvents& events)
        : owner_(owner), path_(std::move(path)), events_(events) {
        owner_.opened();
    }
    ~MemoryWriteStream() override { abort(); }

    void write(const uint8_t* bytes, size_t count) override {
        owner_.writeCalls_.push_back(count);
        staged_.insert(staged_.end(), bytes, bytes + count);
        pending_ += count;
        // One drain timer at a time: writes made before it fires only add to pending_.
        if (!draining_) {
            draining_ = true;
            timers_.after(0, [this] { drain(); });
        }
    }

    void commit() override {
        if (!open_)
            throw FileError("write stream of '" + path_ + "' is closed");
        // Closing first means a commit that fails cannot be tried again, and a drain still waiting
        // is dropped. All staged bytes are stored, drained or not.
        close();
        if (owner_.behaviour.failCommit)
            throw FileError("cannot replace '" + path_ + "'");
        owner_.addFile(path_, std::move(staged_));
    }

    void abort() override { close(); }

private:
    void drain() {
        draining_ = false;
        const size_t step = std::min(pending_, owner_.behaviour.drainStep);
        // Room left is capacity less what was let out, floored at zero in case capacity was
        // lowered meanwhile. With capacity 10 and 8 written, a step of 4 fails whole and a step of
        // 2 passes. The failure closes the stream, so a later commit throws.
        if (step > owner_.behaviour.capacity - std::min(written_, owner_.behaviour.capacity)) {
            close();
            events_.onWriteError("disk full: '" + path_ + "'");
            return;
        }
        written_ += step;
        pending_ -= step;
        if (pending_ > 0) {
            // Set before the event, so a write made inside the handler joins this drain instead of
            // starting a second one.
            draining_ = true;
            timers_.after(0, [this] { drain(); });
        }
        events_.onOutputProgress(pending_);
    }

    void close() {
        timers_.clear();
        if (open_)
            owner_.closed();
        open_ = false;
    }

    MemoryLocalFiles& owner_;
    std::string path_;
    IFileWriteEvents& events_;
    std::vector<uint8_t> staged_;
    size_t pending_ = 0;
    size_t written_ = 0;
    bool draining_ = false;
    bool open_ = true;
    Timers timers_;
};

// Holds the entries as they were when the listing was asked for; later changes to the disk do not
// show. Destroying it before the timer fires means onListing never comes.
class MemoryListing : public IPendingListing {
public:
    MemoryListing(MemoryLocalFiles& owner, std::vector<std::string> entries, IListingEvents& events)
        : owner_(owner), entries_(std::move(entries)), events_(events) {
        owner_.opened();
        timers_.after(0, [this] { events_.onListing(entries_); });
    }
    ~MemoryListing() override { owner_.closed(); }

private:
    MemoryLocalFiles& owner_;
    std::vector<std::string> entries_;
    IListingEvents& events_;
    Timers timers_;
};

void MemoryLocalFiles::opened() {
    ++open_;
    ++opened_;
    // The peak only rises; closing lowers open_ alone.
    maxOpen_ = std::max(maxOpen_, open_);
}

void MemoryLocalFiles::addFile(const std::string& path, std::vector<uint8_t> bytes,
                               int64_t modifiedMs) {
    // Missing folders are made on the way and get the file's time. A bare name such as "a.txt" has
    // no parent and needs none.
    const std::string parent = ParentOf(path);
    if (!parent.empty() && !has(parent))
        addFolder(parent, modifiedMs);
    Node& node = nodes_[path];
    node.directory = false;
    node.bytes = std::move(bytes);
    node.modifiedMs = modifiedMs;
}

void MemoryLocalFiles::addFile(const std::string& path, const std::string& text,
                               int64_t modifiedMs) {
    addFile(path, std::vector<uint8_t>(text.begin(), text.end()), modifiedMs);
}

void MemoryLocalFiles::addFolder(const std::string& path, int64_t modifiedMs) {
    // Climbs from the deepest folder until it meets a path that exists: for "/a/b" on an empty
    // disk it adds "/a/b", then "/a", and stops at "/". Existing folders keep their times.
    for (std::string p = path; !p.empty() && !has(p); p = ParentOf(p)) {
        Node& node = nodes_[p];
        node.directory = true;
        node.modifiedMs = modifiedMs;
        if (p == "/")
            break;
    }
}

void MemoryLocalFiles::createFolders(const std::string& folder) {
    // The whole chain is checked for files before anything is added, so a refusal leaves the disk
    // unchanged.
    for (std::string p = folder; !p.empty(); p = ParentOf(p)) {
        const auto it = nodes_.find(p);
        if (it != nodes_.end() && !it->second.directory)
            throw FileError("cannot create the folder '" + folder + "': '" + p + "' is a file");
        // Without this stop the loop would never end, since the parent of "/" is "/".
        if (p == "/")
            break;
    }
    addFolder(folder);
}

void MemoryLocalFiles::removeFile(const std::string& path) {
    const auto it = nodes_.find(path);
    // Removing a path that does not exist is not an error.
    if (it == nodes_.end())
        return;
    if (it->second.directory)
        throw FileError("cannot remove '" + path + "': it is a folder");
    nodes_.erase(it);
}

std::string MemoryLocalFiles::text(const std::string& path) const {
    const auto it = nodes_.find(path);
    if (it == nodes_.end() || it->second.directory)
        return "";
    return std::string(it->second.bytes.begin(), it->second.bytes.end());
}

int64_t MemoryLocalFiles::fileSize(const std::string& path) {
    const auto it = nodes_.find(path);
    if (it == nodes_.end())
        throw FileError("cannot read the size of '" + path + "': No such file or directory");
    if (it->second.directory)
        throw FileError("'" + path + "' is not a file");
    return static_cast<int64_t>(it->second.bytes.size());
}

std::unique_ptr<IFileReadStream> MemoryLocalFiles::openRead(const std::string& path,
                                                            IFileReadEvents& events) {
    const auto it = nodes_.find(path);
    if (it == nodes_.end() || it->second.directory)
        throw FileError("cannot open '" + path + "': No such file or directory");
    // A path set to fail still opens; the text reaches the caller later through onReadError.
    const auto failure = readFailures_.find(path);
    return std::make_unique<MemoryReadStream>(
        *this, it->second.bytes, failure == readFailures_.end() ? "" : failure->second, events);
}

std::unique_ptr<IFileWriteStream> MemoryLocalFiles::openReplace(const std::string& path,
                                                                IFileWriteEvents& events) {
    // Unlike addFile, this does not make missing folders.
    const std::string parent = ParentOf(path);
    if (!parent.empty() && !has(parent))
        throw FileError("cannot create a file beside '" + path + "': No such file or directory");
    return std::make_unique<MemoryWriteStream>(*this, path, events);
}

void MemoryLocalFiles::readWhole(const std::string& path, std::vector<uint8_t>& out) {
    // Cleared first, so out is empty whenever this throws.
    out.clear();
    const auto it = nodes_.find(path);
    if (it == nodes_.end() || it->second.directory)
        throw FileError("cannot open '" + path + "': No such file or directory");
    const auto failure = readFailures_.find(path);
    // The same text that a stream would report as an event is thrown here.
    if (failure != readFailures_.end())
        throw FileError(failure->second);
    if (it->second.bytes.size() > MaxWholeRead)
        throw FileError("'" + path + "' is longer than " + std::to_string(MaxWholeRead) + " bytes");
    out = it->second.bytes;
}

void MemoryLocalFiles::replaceWhole(const std::string& path, const uint8_t* bytes, size_t count) {
    const std::string parent = ParentOf(path);
    if (!parent.empty() && !has(parent))
        throw FileError("cannot create a file beside '" + path + "': No such file or directory");
    const auto it = nodes_.find(path);
    if (it != nodes_.end() && it->second.directory)
        throw FileError("cannot replace '" + path + "': it is a folder");
    // Recorded ahead of the capacity and commit checks, so a write refused by those still shows in
    // writeCalls.
    writeCalls_.push_back(count);
    // Capacity limits each call by itself, not the disk's total: with capacity 10, two files of 8
    // bytes both fit.
    if (count > behaviour.capacity)
        throw FileError("disk full: '" + path + "'");
    if (behaviour.failCommit)
        throw FileError("cannot replace '" + path + "'");
    addFile(path, std::vector<uint8_t>(bytes, bytes + count), Platform::clock().nowMs());
}

std::unique_ptr<IPendingListing> MemoryLocalFiles::listAsync(const std::string& folder,
                                                             IListingEvents& events) {
    // list runs at once, so a missing folder throws here and is neither counted as opened nor
    // reported through events.
    return std::make_unique<MemoryListing>(*this, list(folder), events);
}

FileInfo MemoryLocalFiles::info(const std::string& path) {
    const auto it = nodes_.find(path);
    if (it == nodes_.end())
        return {};
    return {true, it->second.directory, it->second.modifiedMs};
}

std::vector<std::string> MemoryLocalFiles::list(const std::string& folder) {
    const auto it = nodes_.find(folder);
    if (it == nodes_.end() || !it->second.directory)
        throw FileError("cannot list '" + folder + "': No such directory");
    std::vector<std::string> entries;
    // Gives full paths of direct children in the map's sorted order: for "/a", "/a/b" is listed
    // and "/a/b/c" is not. The path != folder test keeps "/" from listing itself.
    for (const auto& [path, node] : nodes_)
        if (path != folder && ParentOf(path) == folder)
            entries.push_back(path);
    return entries;
}

}  // namespace kestrel::platform

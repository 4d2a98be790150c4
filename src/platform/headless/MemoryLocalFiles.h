#pragma once
// An in-memory local disk for tests and headless runs. Its streams step on zero-delay platform
// timers like the real ones, and it can be told to misbehave as disks and streams do: deliver
// a file in small steps, report completion while bytes are still on the way, drain writes
// slowly, run out of space, or fail to put a written file in place.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/LocalFiles.h"

namespace kestrel::platform {

class MemoryLocalFiles : public ILocalFiles {
public:
    struct Behaviour {
        // Bytes a read hands over per step.
        size_t readStep = SIZE_MAX;
        // Bytes a read still holds back when it reports completion, and the milliseconds after
        // which they become available (without another event); negative: never.
        size_t holdBackAtComplete = 0;
        int64_t lateBytesAfterMs = -1;
        // Bytes a write stream lets out per output-progress event.
        size_t drainStep = SIZE_MAX;
        // Bytes a write may let out before it fails with "disk full"; SIZE_MAX: no limit.
        size_t capacity = SIZE_MAX;
        // Whether putting a written file in place fails.
        bool failCommit = false;
    };

    Behaviour behaviour;

    // A disk with an empty root folder "/".
    MemoryLocalFiles() { addFolder("/"); }

    // Adds a file (and its folders), replacing one of that path.
    void addFile(const std::string& path, std::vector<uint8_t> bytes, int64_t modifiedMs = 0);
    void addFile(const std::string& path, const std::string& text, int64_t modifiedMs = 0);
    void addFolder(const std::string& path, int64_t modifiedMs = 0);
    // Reads of this path fail with the text once opened.
    void failReads(const std::string& path, std::string text) { readFailures_[path] = text; }
    bool has(const std::string& path) const { return nodes_.count(path) != 0; }
    // The bytes of a file as text; "" when there is none.
    std::string text(const std::string& path) const;

    // Streams and listings open now, the most that were open at once, and the number opened.
    int openCount() const { return open_; }
    int maxOpenCount() const { return maxOpen_; }
    int openedTotal() const { return opened_; }
    // The byte counts handed to write streams, call by call.
    const std::vector<size_t>& writeCalls() const { return writeCalls_; }

    int64_t fileSize(const std::string& path) override;
    std::unique_ptr<IFileReadStream> openRead(const std::string& path,
                                              IFileReadEvents& events) override;
    std::unique_ptr<IFileWriteStream> openReplace(const std::string& path,
                                                  IFileWriteEvents& events) override;
    std::unique_ptr<IPendingListing> listAsync(const std::string& folder,
                                               IListingEvents& events) override;
    FileInfo info(const std::string& path) override;
    std::vector<std::string> list(const std::string& folder) override;
    std::string fileUrl(const std::string& path) override { return "file://" + path; }
    void createFolders(const std::string& folder) override;
    void removeFile(const std::string& path) override;
    void readWhole(const std::string& path, std::vector<uint8_t>& out) override;
    // The replaced file's time is the platform clock's.
    void replaceWhole(const std::string& path, const uint8_t* bytes, size_t count) override;

private:
    friend class MemoryReadStream;
    friend class MemoryWriteStream;
    friend class MemoryListing;

    struct Node {
        bool directory = false;
        std::vector<uint8_t> bytes;
        int64_t modifiedMs = 0;
    };

    void opened();
    void closed() { --open_; }

    std::map<std::string, Node> nodes_;
    std::map<std::string, std::string> readFailures_;
    std::vector<size_t> writeCalls_;
    int open_ = 0;
    int maxOpen_ = 0;
    int opened_ = 0;
};

}  // namespace kestrel::platform

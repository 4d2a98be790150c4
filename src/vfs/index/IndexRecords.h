#pragma once
// The content index in memory: one record per file (its content hash and its path as written
// in the index) and a tree of directory records for listings.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel {

struct IndexFileRecord {
    std::string hash;
    std::string path;
};

class IndexDirectoryRecord {
public:
    // An entry is a directory or a file, never both.
    struct Entry {
        std::unique_ptr<IndexDirectoryRecord> directory;
        std::shared_ptr<const IndexFileRecord> file;
    };

    // The root: empty name, path "/".
    IndexDirectoryRecord() = default;
    IndexDirectoryRecord(std::string name, const IndexDirectoryRecord* parent)
        : name_(std::move(name)), parent_(parent) {}
    // Drops the subtree iteratively, so a deep tree cannot exhaust the stack.
    ~IndexDirectoryRecord();
    IndexDirectoryRecord(const IndexDirectoryRecord&) = delete;
    IndexDirectoryRecord& operator=(const IndexDirectoryRecord&) = delete;

    const std::string& name() const { return name_; }
    // From the root with single "/" separators ("/", "/scripts", "/scripts/lib"); built from
    // the parent chain when asked, for messages.
    std::string path() const;
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }
    const Entry* find(std::string_view name) const;

    // The subdirectory of that name, made when missing; a file of that name raises
    // "conflicting node '<name>' in '<path>'".
    IndexDirectoryRecord& cd(std::string_view name);
    // Adds a file; any entry of that name raises the same "conflicting node" error.
    void put(std::string_view name, std::shared_ptr<const IndexFileRecord> file);

private:
    [[noreturn]] void conflict(std::string_view name) const;

    std::string name_;
    const IndexDirectoryRecord* parent_ = nullptr;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace kestrel

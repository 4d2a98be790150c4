/*
 * Builds and searches the directory tree of the index. Directories own their children and point
 * back to their parent, which serves to spell out a path for error messages. Names are unique
 * within a directory, and cd and put raise rather than replace an entry.
 */
#include "vfs/index/IndexRecords.h"

#include <vector>

#include "error/Error.h"

namespace kestrel {

IndexDirectoryRecord::~IndexDirectoryRecord() {
    std::vector<std::unique_ptr<IndexDirectoryRecord>> pending;
    const auto takeChildren = [&pending](IndexDirectoryRecord& dir) {
        // Moving the children out leaves each directory childless, so its own destructor has
        // nothing further to descend into.
        for (auto& [name, entry] : dir.entries_)
            if (entry.directory)
                pending.push_back(std::move(entry.directory));
    };
    takeChildren(*this);
    while (!pending.empty()) {
        std::unique_ptr<IndexDirectoryRecord> dir = std::move(pending.back());
        pending.pop_back();
        takeChildren(*dir);
    }
}

std::string IndexDirectoryRecord::path() const {
    std::vector<const std::string*> names;
    // Collects names from the leaf up, stopping before the nameless root; "/a/b" gathers "b", "a"
    // and is joined in reverse.
    for (const IndexDirectoryRecord* d = this; d->parent_; d = d->parent_)
        names.push_back(&d->name_);
    if (names.empty())
        return "/";
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        out += "/" + **it;
    return out;
}

const IndexDirectoryRecord::Entry* IndexDirectoryRecord::find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

void IndexDirectoryRecord::conflict(std::string_view name) const {
    throw Error("conflicting node '" + std::string(name) + "' in '" + path() + "'");
}

IndexDirectoryRecord& IndexDirectoryRecord::cd(std::string_view name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) {
        if (!it->second.directory)
            conflict(name);
        return *it->second.directory;
    }
    Entry entry;
    // The child's bare parent pointer stays valid because this directory owns it and can be
    // neither copied nor moved.
    entry.directory = std::make_unique<IndexDirectoryRecord>(std::string(name), this);
    // The reference is to the heap object, so it survives moving the entry into the map.
    IndexDirectoryRecord& child = *entry.directory;
    entries_.emplace(std::string(name), std::move(entry));
    return child;
}

void IndexDirectoryRecord::put(std::string_view name, std::shared_ptr<const IndexFileRecord> file) {
    if (entries_.count(name) != 0)
        conflict(name);
    Entry entry;
    entry.file = std::move(file);
    entries_.emplace(std::string(name), std::move(entry));
}

}  // namespace kestrel

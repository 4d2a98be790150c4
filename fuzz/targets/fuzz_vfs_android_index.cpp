// The package index parser on arbitrary bytes. Whether it finishes or stops, every entry it
// kept has a hash of the store's form, a path without blanks or empty, "." or ".." parts, and
// is reachable through the directory tree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/FuzzCheck.h"
#include "vfs/android/AndroidFS.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IndexMap index;
    IndexDirectoryRecord root;
    fuzz::readsCleanly([&] { AndroidFS::ParseIndex(fuzz::bytesOf(data, size), index, root); });

    for (const auto& [key, record] : index) {
        if (!IndexFileParser::IsContentHash(record->hash))
            fuzz::fault("an entry with a malformed hash was kept", record->hash);
        if (record->path != key || key.find(' ') != std::string::npos)
            fuzz::fault("an entry is kept under another path, or with a blank", key);
        const IndexDirectoryRecord* dir = &root;
        size_t start = 0;
        for (size_t slash; (slash = key.find('/', start)) != std::string::npos; start = slash + 1) {
            const std::string part = key.substr(start, slash - start);
            if (part.empty() || part == "." || part == "..")
                fuzz::fault("an entry with an empty, '.' or '..' part was kept", key);
            const IndexDirectoryRecord::Entry* entry = dir->find(part);
            if (!entry || !entry->directory)
                fuzz::fault("an entry's directory is missing from the tree", key);
            dir = entry->directory.get();
        }
        const IndexDirectoryRecord::Entry* leaf = dir->find(key.substr(start));
        if (!leaf || leaf->file != record)
            fuzz::fault("an entry is missing from the tree", key);
    }
    return 0;
}

#pragma once
// The score distributions that the content store keeps: the one of the level with content
// hash H is the JSON text of "/matchmaking/" + H's first two characters + "/" + the rest of H
// + "/mminfo". A hash shorter than three characters or holding "/" names no stored file.

#include <functional>
#include <string>

#include "promise/Promise.h"

namespace kestrel {
class IVirtualFileSystem;
}

namespace match3 {

class LocalMatchMaking {
public:
    // The file system asked at each read (the context makes a new one at its resets); none
    // reads as a missing file.
    using FileSystem = std::function<kestrel::IVirtualFileSystem*()>;

    explicit LocalMatchMaking(FileSystem fileSystem) : fileSystem_(std::move(fileSystem)) {}

    // The stored file's parsed JSON value; rejects with null when the file is missing, cannot
    // be read or holds no JSON.
    kestrel::PromisePtr requestMMData(const std::string& hash) const;
    // The stored file's path; empty for a hash that names none.
    static std::string PathOf(const std::string& hash);

private:
    FileSystem fileSystem_;
};

}  // namespace match3

#pragma once
// What a file system says about one entry: its name, its modification time in whole seconds
// since the Unix epoch (0 where none is kept) and its kind.

#include <cstdint>
#include <string>

namespace kestrel {

struct VFSFileStats {
    static constexpr const char* KIND_DIRECTORY = "directory";
    static constexpr const char* KIND_FILE = "file";
    static constexpr const char* KIND_NOT_EXISTS = "not_exists";

    std::string name;
    int32_t modificationTime = 0;
    std::string kind = KIND_NOT_EXISTS;

    VFSFileStats clone() const { return *this; }
};

}  // namespace kestrel

#pragma once
// The application's private storage folder: where the log files and the local-record
// database live. Hosts and tests set it; by default it is $XDG_DATA_HOME/gemvale (or
// ~/.local/share/gemvale), created on first use.

#include <filesystem>

namespace kestrel::platform {

class StorageFolder {
public:
    static std::filesystem::path path();
    // Replaces the folder (created when missing); returns the previous one.
    static std::filesystem::path set(const std::filesystem::path& folder);
    // True when the folder is on a file system mounted read-only: its records are read, none
    // is written.
    static bool IsReadOnly(const std::filesystem::path& folder);
};

}  // namespace kestrel::platform

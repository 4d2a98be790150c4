/*
 * Chooses the private data folder once, on first use, and keeps it in one process-wide path that
 * path() and set() share. set() only swaps that path; path() creates the directories.
 */
#include "platform/StorageFolder.h"

#include <sys/statvfs.h>

#include <cstdlib>
#include <system_error>

namespace kestrel::platform {
namespace {

std::filesystem::path defaultFolder() {
    // An empty variable counts as unset, so the next choice is tried.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "gemvale";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "gemvale";
    return std::filesystem::current_path() / "gemvale-storage";
}

std::filesystem::path& current() {
    static std::filesystem::path folder = defaultFolder();
    return folder;
}

}  // namespace

std::filesystem::path StorageFolder::path() {
    std::error_code ec;
    // The error code keeps a failed creation from raising; the path is returned either way.
    std::filesystem::create_directories(current(), ec);
    return current();
}

std::filesystem::path StorageFolder::set(const std::filesystem::path& folder) {
    std::filesystem::path previous = current();
    current() = folder;
    return previous;
}

bool StorageFolder::IsReadOnly(const std::filesystem::path& folder) {
    struct statvfs info {};
    // A failed query, as for a folder that does not exist, answers false.
    return ::statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

}  // namespace kestrel::platform

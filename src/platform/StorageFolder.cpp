#include "platform/StorageFolder.h"

#include <cstdlib>
#include <system_error>

namespace kestrel::platform {
namespace {

std::filesystem::path defaultFolder() {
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
    std::filesystem::create_directories(current(), ec);
    return current();
}

std::filesystem::path StorageFolder::set(const std::filesystem::path& folder) {
    std::filesystem::path previous = current();
    current() = folder;
    return previous;
}

}  // namespace kestrel::platform

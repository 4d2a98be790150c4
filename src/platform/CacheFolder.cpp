#include "platform/CacheFolder.h"

#include <cstdlib>

namespace kestrel::platform {
namespace {

std::filesystem::path defaultFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "gemvale";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "gemvale";
    return std::filesystem::current_path() / "gemvale-cache";
}

std::filesystem::path& current() {
    static std::filesystem::path folder = defaultFolder();
    return folder;
}

}  // namespace

std::filesystem::path CacheFolder::path() {
    return current();
}

std::filesystem::path CacheFolder::set(const std::filesystem::path& folder) {
    std::filesystem::path previous = current();
    current() = folder;
    return previous;
}

}  // namespace kestrel::platform

/*
 * Holds one process-wide folder path, which starts from the environment and which set replaces.
 */
#include "platform/CacheFolder.h"

#include <cstdlib>

namespace kestrel::platform {
namespace {

std::filesystem::path DefaultCacheFolder() {
    // An empty variable counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "gemvale";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "gemvale";
    return std::filesystem::current_path() / "gemvale-cache";
}

std::filesystem::path& CurrentCacheFolder() {
    // The environment is read on the first call of path or set; later changes to it have no
    // effect.
    static std::filesystem::path folder = DefaultCacheFolder();
    return folder;
}

}  // namespace

std::filesystem::path CacheFolder::path() {
    return CurrentCacheFolder();
}

std::filesystem::path CacheFolder::set(const std::filesystem::path& folder) {
    std::filesystem::path previous = CurrentCacheFolder();
    CurrentCacheFolder() = folder;
    return previous;
}

}  // namespace kestrel::platform

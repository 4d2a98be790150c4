#pragma once
// The application's cache folder: what it keeps may be dropped by the system or the user and
// is fetched again. Hosts and tests set it; by default it is $XDG_CACHE_HOME/gemvale (or
// ~/.cache/gemvale). Nothing is created here: the first write makes it.

#include <filesystem>

namespace kestrel::platform {

class CacheFolder {
public:
    static std::filesystem::path path();
    // Replaces the folder; returns the previous one.
    static std::filesystem::path set(const std::filesystem::path& folder);
};

}  // namespace kestrel::platform

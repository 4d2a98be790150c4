#pragma once
// The content store over HTTP: the index at its own address, each file at the base address
// joined with its relative path. Every load makes up to six attempts: at once, then after
// waits of 0, 0, 3, 5 and 8 seconds of wall-clock time. A 404 is not retried; bytes that do
// not match their hash count as a failed attempt, since bytes may break in transit.

#include <array>

#include "vfs/index/IndexedContentFS.h"

namespace kestrel {

class IndexHttpFS : public IndexedContentFS {
public:
    // Waits in seconds before the second to sixth attempt of one load.
    static constexpr std::array<double, 5> RetryDelay = {0, 0, 3, 5, 8};

    IndexHttpFS(std::string baseUrl, std::string indexUrl, bool cacheFileContents = false);
};

}  // namespace kestrel

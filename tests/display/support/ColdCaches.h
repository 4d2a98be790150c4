#pragma once
// For the growth tests' timings: a measured step that starts with cold caches. A small
// structure that stays in the cache between steps takes less per element than one that does
// not, so a warm ratio measures the machine's cache (and how much of it the processes beside
// the test leave) instead of the work; from cold caches every size pays for its memory alike.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrel::testsupport {

// Writes a buffer larger than the last-level cache, one word per cache line.
inline void EvictCaches() {
    static std::vector<uint64_t> buffer(size_t{64} << 17);
    for (size_t i = 0; i < buffer.size(); i += 8)
        ++buffer[i];
}

}  // namespace kestrel::testsupport

#pragma once
// A texture from an image the host loads by address: the file's address from the file
// system, loaded through the external image service with retries. A failed load is retried
// only after a cache-busting request for the same address succeeded (an HTTP GET with caching
// off), at most three attempts: the base address, then with "?attempt=1" and "?attempt=2";
// so at most six image loads and three cache-busting requests. At most five cache-busting
// requests of the process are in flight; past that the failure ends the load at once.
//
// Only hosts that load images themselves use it (Platform::UseExternalImageLoader): their
// image service, not the file system's verified read, answers for the bytes.

#include <memory>

#include "display/texture/ITextureLoader.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class ExternalTextureLoader : public ITextureLoader,
                              public std::enable_shared_from_this<ExternalTextureLoader> {
public:
    static constexpr int32_t MaxCBRequests = 5;
    static constexpr int32_t MaxRetries = 2;

    // Raises "invalid format" for a format other than 1; a file name without ".jpg", ".png"
    // or ".webp" gets ".webp".
    ExternalTextureLoader(IVirtualFileSystem& vfs, const Path& path, int32_t format, bool forcePOT);
    PromisePtr load(RenderDevice& device) override;

    const Path& path() const { return path_; }
    static int32_t CacheBustingRequestsInFlight();

private:
    IVirtualFileSystem& vfs_;
    Path path_;
    bool forcePOT_;
};

}  // namespace kestrel

#pragma once
// Fetches and decodes one bitmap file, in the format the platform prefers, through the
// process-wide ResourceLoadingSemaphore. One request of a loader is outstanding at a time: a
// load while one is outstanding does not queue another, and the outstanding request's outcome
// settles the newest promise.
//
// Every callback of a request acts only while that request is this loader's own: a request
// withdrawn by cancel (which clears the outstanding mark at once) can no longer settle the
// promise of a later load. Decoding checks the declared size against the limits first.
//
// Reasons a promise fails with: "canceled", "not found" (no address for a file loaded by
// address), the file system's read failures, and the decoder's errors.

#include <functional>
#include <memory>
#include <string>

#include "platform/ImageDecoder.h"
#include "promise/Promise.h"
#include "vfs/IVirtualFileSystem.h"
#include "vfs/Path.h"

namespace kestrel {

class Platform;

class BitmapLoader {
public:
    enum class Method { ByAddress, ByBytes, AndroidDecoder };
    struct Choice {
        Method method;
        Path file;
    };

    BitmapLoader(IVirtualFileSystem& vfs, Path path);
    ~BitmapLoader();
    BitmapLoader(const BitmapLoader&) = delete;
    BitmapLoader& operator=(const BitmapLoader&) = delete;

    // A promise of a BitmapValue; a load while a promise is current cancels it first.
    PromisePtr load();
    // Withdraws a queued request (a running one runs on) and rejects the current promise with
    // "canceled".
    void cancel();
    void dispose() { cancel(); }

    const Path& path() const { return path_; }
    void setLimits(const platform::ImageLimits& limits);
    bool pending() const;

    // The extension (without its dot) a file name without a known one gets.
    static std::string GetPreferredFormat(const Platform& platform);
    static Choice Choose(const Platform& platform, const Path& path);
    // Installed by the host on Android: a native path to a promise of a BitmapValue.
    static std::function<PromisePtr(const std::string&)> LoadAndroidWEBP;

    struct State;

private:
    std::shared_ptr<State> s_;
    Path path_;
};

}  // namespace kestrel

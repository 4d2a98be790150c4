#pragma once
// The pictures of the loading screens, read from the content store as the game's art is: the
// resource bundle BundlePath, whose symbols name the pictures, and the one atlas its sprites
// use, AtlasName (its table and image where every atlas has them), all three read at once. Read
// starts the reads; the pictures are there from the drain of the asynchronous queue in which they
// have all arrived (settled), and the waiters are told then. A picture asked for that the art
// lacks, or art that could not be read, is warned about by name once (sender "loading") and none is
// given: nothing is drawn for it.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bundle/resource/BundleItems.h"
#include "shell/loading/ArtClip.h"
#include "utils/ByteArray.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class LoadingArt {
public:
    static constexpr const char* BundlePath = "/bundle/loading.res";
    // The one atlas of the loading pictures, which the bundle names, and its files.
    static constexpr const char* AtlasName = "loading";
    static constexpr const char* AtlasPath = "/bundle/loading.atlas";
    static constexpr const char* ImagePath = "/bundle/loading.png";

    // Starts reading from the store; the store is kept until the reads end.
    static std::shared_ptr<LoadingArt> Read(std::shared_ptr<IVirtualFileSystem> vfs);
    // Art from the three files' bytes (the bundle as stored, deflated); raises what a file
    // that cannot be read raises.
    static std::shared_ptr<LoadingArt> FromFiles(const ByteArray& bundle, const ByteArray& table,
                                                 const ByteArray& image);

    // The reads have ended, the art is there or has failed.
    bool settled() const { return settled_; }
    // Runs `fn` once the art is settled (at once when it is); a waiter that goes first hands
    // in `alive` and is then not called.
    void whenSettled(std::weak_ptr<void> alive, std::function<void()> fn) const;
    // A copy of the symbol's picture to change and paint; none (warned once) when the art
    // lacks it or failed, or before it is settled (no warning then).
    std::optional<ArtClip> clip(const std::string& symbol) const;
    const ArtImage& atlas() const { return atlas_; }

private:
    LoadingArt() = default;
    void take(const ByteArray& bundle, const ByteArray& table, const ByteArray& image);
    void fail(const std::string& reason);
    void settle();
    ArtClip make(const BundleItem& item, int depth) const;

    bool settled_ = false;
    std::string failure_;
    BundleContent content_;
    // The atlas pieces' pixel boxes: x0, y0, x1, y1.
    std::map<std::string, std::array<int32_t, 4>, std::less<>> pieces_;
    ArtImage atlas_;
    mutable std::map<std::string, bool, std::less<>> warned_;
    mutable std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> waiters_;
};

}  // namespace kestrel

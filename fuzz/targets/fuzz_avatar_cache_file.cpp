// The bytes of an avatar cache file, as the apps find them on the device, read through the
// file cache (over an in-memory disk, the headless host's timers driving the read) and cut by
// the slicer at both sizes. The load reports one outcome and then its completion once; a file
// that decodes gives its picture without asking the provider, and that picture slices to the
// side of each size with the mask's alpha and no colour above it; a file that does not decode
// is fetched from the provider and rewritten with a file that decodes to the provider's
// picture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "async/Async.h"
#include "image/BitmapDrawing.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/AvatarSlicer.h"
#include "match3/model/user/avatar/FileAvatarCache.h"
#include "platform/ImageDecoder.h"
#include "platform/LocalFiles.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "promise/Promise.h"
#include "support/FuzzCheck.h"
#include "vfs/file/FileSystemResource.h"

using namespace kestrel;

namespace {

constexpr const char* Root = "/cache/avatars_cache";

// Answers at once with a 3 x 2 opaque picture.
class Provider : public match3::IAvatarProvider {
public:
    match3::AvatarProviderRequestPtr request(std::shared_ptr<match3::IAvatarListener> listener,
                                             const match3::AvatarSize&, std::string_view,
                                             std::string_view) override {
        ++requests;
        listener->onAvatarImageReady(
            std::make_shared<BitmapValue>(makeFilledBitmap(3, 2, 0xFF336699)));
        listener->onAvatarRequestCompleted();
        return nullptr;
    }
    std::string toGroup(std::string_view, std::string_view) const override { return "fb:*"; }
    bool shouldCache() const override { return true; }
    bool isSameSource(std::string_view, std::string_view) const override { return true; }
    bool needUsercontentLink() const override { return false; }
    int requests = 0;
};

class Checked : public match3::IAvatarListener {
public:
    void onAvatarImageReady(const BitmapValuePtr& image) override {
        outcome();
        if (!image || image->bitmap.width <= 0 || image->bitmap.height <= 0 ||
            image->bitmap.pixels.size() !=
                static_cast<size_t>(image->bitmap.width) * image->bitmap.height * 4)
            fuzz::fault("a picture without its pixels");
        picture = image;
    }
    void onAvatarImageNotAvailable() override { outcome(); }
    void onAvatarRequestCompleted() override {
        if (completed)
            fuzz::fault("a second completion");
        completed = true;
    }
    BitmapValuePtr picture;
    int outcomes = 0;
    bool completed = false;

private:
    void outcome() {
        if (completed || ++outcomes > 1)
            fuzz::fault("an outcome after another or after the completion");
    }
};

void CheckSlices(match3::AvatarSlicer& slicer, const Bitmap& picture) {
    for (const match3::AvatarSize* size :
         {&match3::AvatarSize::Small, &match3::AvatarSize::Normal}) {
        const Bitmap cut = slicer.slice(picture, size->pixels);
        const int32_t side = size->side();
        if (cut.width != side || cut.height != side)
            fuzz::fault("a slice of another side", size->id);
        const Bitmap& mask = slicer.mask(side);
        for (size_t i = 0; i < cut.pixels.size(); i += 4) {
            if (cut.pixels[i + 3] != mask.pixels[i + 2])
                fuzz::fault("a slice whose alpha is not the mask's", size->id);
            for (size_t c = 0; c < 3; ++c)
                if (cut.pixels[i + c] > cut.pixels[i + 3])
                    fuzz::fault("a slice with colour above its alpha", size->id);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::HeadlessHost host;
    // The file operations start and settle through the async queue, which the game's frame
    // processes: so do the host's frames here.
    static const bool queued = [] {
        Async::Instance().registerPermanent([] { return Promise::Process(); });
        return true;
    }();
    (void)queued;
    host.setFrameHandler([] { Async::Instance().process(); });
    platform::MemoryLocalFiles disk;
    platform::ILocalFiles* previous = platform::LocalFiles::install(&disk);
    FileSystemResource::ResetForTesting();
    static match3::AvatarSlicer slicer;
    {
        const std::string file =
            std::string(Root) + "/" +
            match3::FileAvatarCache::FileNameOf(match3::AvatarSize::Normal, "fb", "1");
        disk.addFile(file, std::vector<uint8_t>(data, data + size));
        Provider provider;
        match3::FileAvatarCache cache(Root);
        auto listener = std::make_shared<Checked>();
        fuzz::mustSucceed("the cache's load", [&] {
            cache.request(listener, match3::AvatarSize::Normal, "fb", "1", provider);
            for (int i = 0; i < 40 && !listener->completed; ++i)
                host.tick(1);
            // The rewrite after a fetch.
            for (int i = 0; i < 40; ++i)
                host.tick(1);
        });
        if (!listener->completed || listener->outcomes != 1 || !listener->picture)
            fuzz::fault("a load that did not end with a picture");
        if (provider.requests == 0) {
            fuzz::mustSucceed("slicing the file's picture",
                              [&] { CheckSlices(slicer, listener->picture->bitmap); });
        } else {
            const std::string text = disk.text(file);
            platform::DecodedImage rewritten;
            fuzz::mustSucceed("decoding the rewritten file", [&] {
                rewritten = platform::ImageDecoder::Decode(
                    reinterpret_cast<const uint8_t*>(text.data()), text.size(), {});
            });
            if (rewritten.width != 3 || rewritten.height != 2)
                fuzz::fault("a rewritten file of another picture");
        }
    }
    FileSystemResource::ResetForTesting();
    platform::LocalFiles::install(previous);
    return 0;
}

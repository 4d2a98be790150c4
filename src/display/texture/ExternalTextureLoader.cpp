/*
 * Resolves a path to an address, loads the image through the current external service and uploads
 * it, ending in a texture id or 0. LoadWithRetries alternates image loads with CacheBust requests
 * and calls itself with a higher attempt number until an image arrives, a request fails or is
 * refused, or the attempts run out. The requests of all loaders share one counter, and load turns
 * a rejection that remains into a logged 0.
 */
#include "display/texture/ExternalTextureLoader.h"

#include "display/texture/BitmapFileTextureLoader.h"
#include "display/texture/BitmapValue.h"
#include "display/texture/ExternalImageService.h"
#include "display/texture/TextureUpload.h"
#include "log/Logger.h"
#include "net/http/HttpLoadData.h"
#include "render/RenderDevice.h"

namespace kestrel {

namespace {

int32_t InFlight = 0;

// Only the text after the last dot counts, and case matters: "a.b.png" is kept, while "a.PNG" and
// "a.b" get ".webp" appended.
Path WithKnownExtension(const Path& path) {
    const std::string name = path.lastNode() ? path.lastNode()->name() : std::string();
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    if (ext == ".jpg" || ext == ".png" || ext == ".webp")
        return path;
    return Path::FromString(path.asNormalizedString() + ".webp");
}

// A promise of true when the request got an answer, false when it failed or was not sent.
PromisePtr CacheBust(const std::string& url) {
    if (InFlight >= ExternalTextureLoader::MaxCBRequests)
        return Promise::Resolve(false);
    // Counted before the request starts and given back in both handlers below; an outcome that
    // missed its decrement would lower the limit for the rest of the process.
    ++InFlight;
    Log.info("external-texture", "Performing cache-busting request on $(url)",
             Record{{"url", url}});
    auto listener = std::make_shared<HttpLoadDataPromiseListener>();
    PromisePtr answered = listener->getPromise();
    HttpLoadData::Make(HttpRequest::URL(url).withCache(false).withHeader(
                           "Cache-Control", "no-cache, max-age=0, must-revalidate"),
                       listener, HttpLoadData::Format::Binary)
        ->load();
    return answered->then(
        [url](const Value&) {
            --InFlight;
            Log.info("external-texture", "Cache-busting request on $(url) succeeded",
                     Record{{"url", url}});
            // The fetched bytes are dropped, since the image itself is loaded again through the
            // service.
            return Value(true);
        },
        [url](const Value& error) {
            --InFlight;
            Log.info("external-texture", "Cache-busting request on $(url) failed: $(err)",
                     Record{{"url", url}, {"err", error}});
            return Value(false);
        });
}

PromisePtr LoadWithRetries(const std::string& base, int32_t attempt) {
    // Built from base and not from the previous address, so the third attempt ends in "?attempt=2"
    // alone and not in two suffixes.
    const std::string url = attempt == 0 ? base : base + "?attempt=" + std::to_string(attempt);
    return ExternalImageService::current().load(url)->then(
        {}, [base, url, attempt](const Value& error) {
            return Value(CacheBust(url)->then([base, url, attempt, error](const Value& sent) {
                // False also stands for a request refused at the limit; either way the load ends
                // with the image's own error, not that of the request.
                if (!sent.asBool())
                    return Value(Promise::Reject(error));
                return Value(ExternalImageService::current().load(url)->then(
                    {}, [base, url, attempt](const Value& again) {
                        // With MaxRetries at 2, attempts 0 and 1 go on to the next one, and
                        // attempt 2 rejects with the error of its second load.
                        if (attempt >= ExternalTextureLoader::MaxRetries)
                            return Value(Promise::Reject(again));
                        Log.info("external-texture",
                                 "Failed to load image after cache busting request on $(url) "
                                 "with: $(err)",
                                 Record{{"url", url}, {"err", again}});
                        return Value(LoadWithRetries(base, attempt + 1));
                    }));
            }));
        });
}

}  // namespace

int32_t ExternalTextureLoader::CacheBustingRequestsInFlight() {
    return InFlight;
}

ExternalTextureLoader::ExternalTextureLoader(IVirtualFileSystem& vfs, const Path& path,
                                             int32_t format, bool forcePOT)
    : vfs_(vfs), path_(WithKnownExtension(path)), forcePOT_(forcePOT) {
    CheckTextureFormat(format);
}

PromisePtr ExternalTextureLoader::load(RenderDevice& device) {
    const std::string shown = path_.asNormalizedString();
    auto fail = [shown](const Value& reason) {
        Log.warning("external-texture", "Failed to load $(path): $(reason)",
                    Record{{"path", shown}, {"reason", reason}});
        return Value(0);
    };
    std::optional<std::string> address = vfs_.resolveURI(path_);
    if (!address)
        return Promise::Resolve(fail("no URL for path '" + shown + "'"));
    RenderDevice* target = &device;
    // Needs a loader owned by a shared_ptr; without one the weak pointer is empty and the image
    // ends as 0.
    std::weak_ptr<ExternalTextureLoader> weak = weak_from_this();
    return LoadWithRetries(*address, 0)
        ->then(
            [weak, target, shown, fail](const Value& result) -> Value {
                std::shared_ptr<ExternalTextureLoader> self = weak.lock();
                BitmapValuePtr image = result.objectAs<BitmapValue>();
                // The loader is tested first, so the device is not touched once the loader is
                // gone. These cases give 0 without a log.
                if (!self || !target->is_active() || !image)
                    return 0;
                try {
                    const int32_t id =
                        TextureUpload::Create(*target, image->bitmap, self->forcePOT_, shown);
                    // The device has its copy by now, and the promise's value may live on, so the
                    // CPU pixels are let go here.
                    image->bitmap.pixels = {};
                    return id;
                } catch (const std::exception& e) {
                    return fail(std::string(e.what()));
                }
            },
            fail);
}

}  // namespace kestrel

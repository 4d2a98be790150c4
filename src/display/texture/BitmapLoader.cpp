/*
 * Loads one image file into a bitmap through a shared semaphore that limits when work may start.
 * load picks a file and method and queues a request; Start runs the method once the request is
 * granted, and Deliver passes the outcome to the promise then waiting. The state is shared with
 * these callbacks through weak pointers, so they may run after the loader is gone. The promise and
 * the request have separate lives: cancelling rejects the promise at once, while work already
 * started runs on.
 */
#include "display/texture/BitmapLoader.h"

#include "app/Platform.h"
#include "display/texture/BitmapValue.h"
#include "display/texture/ResourceLoadingSemaphore.h"
#include "log/Logger.h"
#include "vfs/promise/VFSReadFilePromise.h"

namespace kestrel {

// Empty until something installs a decoder; until then RunMethod rejects loads that need it.
std::function<PromisePtr(const std::string&)> BitmapLoader::LoadAndroidWEBP;

// pending covers the request from queueing to its end, loadPromise only the caller's wait. So
// pending can be true with no promise, after a cancel during running work.
struct BitmapLoader::State {
    IVirtualFileSystem* vfs;
    platform::ImageLimits limits;
    PromisePtr loadPromise;
    bool pending = false;
    SemaphoreRequestPtr request;
    // Names the outstanding request; a withdrawn request's callbacks find it changed.
    uint32_t ticket = 0;
};

namespace {

using StatePtr = std::shared_ptr<BitmapLoader::State>;

// Lets a then handler, which returns a Value, pass on a failure as a rejected promise.
Value Rejected(const Value& reason) {
    return Value(Promise::Reject(reason));
}

// Decodes bytes read through the file system; the bytes are emptied once decoding ends.
Value Decode(const StatePtr& s, const Value& read) {
    // The bytes are cleared on success and on a decode error alike. Only ImageDecodeError becomes
    // a rejection here; other exceptions pass through.
    std::shared_ptr<ByteArray> bytes = read.asBytes();
    try {
        platform::DecodedImage image =
            platform::ImageDecoder::Decode(bytes->data(), bytes->length(), s->limits);
        bytes->clear();
        Bitmap bitmap;
        bitmap.width = image.width;
        bitmap.height = image.height;
        bitmap.pixels = std::move(image.pixels);
        return Value(std::make_shared<BitmapValue>(std::move(bitmap)));
    } catch (const platform::ImageDecodeError& e) {
        bytes->clear();
        return Rejected(std::string(e.what()));
    }
}

PromisePtr ReadAndDecode(const StatePtr& s, const Path& file, bool checkCurrent) {
    std::weak_ptr<BitmapLoader::State> weak = s;
    return VFSReadFilePromise::Read(*s->vfs, file)->then([weak, checkCurrent](const Value& read) {
        StatePtr s = weak.lock();
        // With checkCurrent, a load cancelled during the read skips the decoding; without it the
        // bitmap is decoded even if no one waits.
        if (!s || (checkCurrent && !s->loadPromise))
            return Rejected("canceled");
        return Decode(s, read);
    });
}

PromisePtr RunMethod(const StatePtr& s, const BitmapLoader::Choice& choice) {
    switch (choice.method) {
        case BitmapLoader::Method::ByAddress:
            // The address names content of the store; its bytes come through the file system's
            // read, which checks them against the content hash.
            if (!s->vfs->resolveURI(choice.file))
                return Promise::Reject("not found");
            return ReadAndDecode(s, choice.file, false);
        case BitmapLoader::Method::ByBytes:
            return ReadAndDecode(s, choice.file, true);
        case BitmapLoader::Method::AndroidDecoder:
            break;
    }
    if (!BitmapLoader::LoadAndroidWEBP)
        return Promise::Reject("Android WebP decoder is not installed");
    std::optional<std::string> native = s->vfs->resolveNativePath(choice.file);
    if (!native)
        return Promise::Reject("not found");
    std::string shown = choice.file.asNormalizedString();
    // The empty first handler lets a decoded result through unchanged; a failure is logged and
    // rejected again.
    return BitmapLoader::LoadAndroidWEBP(*native)->then({}, [shown](const Value& error) {
        Log.trace("bitmap", "Loading $(path) not successful: $(err)",
                  Record{{"path", shown}, {"err", error}});
        return Rejected(error);
    });
}

// True only while the given ticket's request is outstanding, and false when the loader's state is
// gone.
bool Own(const StatePtr& s, uint32_t ticket) {
    return s && s->pending && s->ticket == ticket;
}

void Deliver(const StatePtr& s, uint32_t ticket, bool success, const Value& result) {
    if (!Own(s, ticket))
        return;
    // The state is cleared before the promise is settled, so a load called from one of its
    // handlers starts a fresh request.
    s->pending = false;
    s->request = nullptr;
    PromisePtr current = std::move(s->loadPromise);
    s->loadPromise = nullptr;
    if (!current)
        return;  // a decoded bitmap nobody waits for is dropped with the result
    current->chain(success, result);
}

PromisePtr Start(const std::weak_ptr<BitmapLoader::State>& weak, uint32_t ticket,
                 const BitmapLoader::Choice& choice) {
    StatePtr s = weak.lock();
    if (!Own(s, ticket))
        return Promise::Reject("canceled");
    // Cancelled after the request left the queue but before the work began: the request ends here
    // without reading the file.
    if (!s->loadPromise) {
        s->pending = false;
        s->request = nullptr;
        return Promise::Reject("canceled");
    }
    // Both handlers return an empty value, so this promise fulfils even when the load fails; the
    // failure reaches the caller through loadPromise.
    return RunMethod(s, choice)->then(
        [weak, ticket](const Value& bitmap) {
            Deliver(weak.lock(), ticket, true, bitmap);
            return Value();
        },
        [weak, ticket](const Value& reason) {
            Deliver(weak.lock(), ticket, false, reason);
            return Value();
        });
}

std::string FileName(const Path& path) {
    return path.lastNode() ? path.lastNode()->name() : std::string();
}

// Keeps the dot and takes the last one: "a.b.png" gives ".png", and a name without a dot gives an
// empty string.
std::string Extension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

BitmapLoader::BitmapLoader(IVirtualFileSystem& vfs, Path path)
    : s_(std::make_shared<State>()), path_(std::move(path)) {
    // Not owned: the file system must outlive the loader.
    s_->vfs = &vfs;
}

BitmapLoader::~BitmapLoader() {
    cancel();
}

void BitmapLoader::setLimits(const platform::ImageLimits& limits) {
    s_->limits = limits;
}

bool BitmapLoader::pending() const {
    return s_->pending;
}

PromisePtr BitmapLoader::load() {
    if (s_->loadPromise)
        cancel();
    Choice choice = Choose(Platform::Current(), path_);
    s_->loadPromise = Promise::Create();
    PromisePtr current = s_->loadPromise;
    // If earlier work is still running, no second request is made. The first promise has been
    // rejected as cancelled, and the new one receives the running work's bitmap, under the same
    // ticket.
    if (!s_->pending) {
        s_->pending = true;
        uint32_t ticket = ++s_->ticket;
        std::weak_ptr<State> weak = s_;
        s_->request = ResourceLoadingSemaphore::Get()->request(
            [weak, ticket, choice] { return Start(weak, ticket, choice); },
            [weak, ticket] {
                StatePtr s = weak.lock();
                if (!Own(s, ticket))
                    return;
                s->pending = false;
                s->request = nullptr;
                PromisePtr current = std::move(s->loadPromise);
                s->loadPromise = nullptr;
                if (current)
                    current->reject("canceled");
            });
    }
    return current;
}

void BitmapLoader::cancel() {
    // Only a queued request can be withdrawn. Once it has started, pending stays true until
    // Deliver, which drops the result unless a newer load waits for it.
    if (s_->request && s_->request->state() == SemaphoreRequest::StateQueued) {
        SemaphoreRequestPtr request = std::move(s_->request);
        s_->request = nullptr;
        s_->pending = false;
        // Raised before the request is cancelled, so its callback no longer owns the state and
        // leaves the promise to the code below.
        ++s_->ticket;
        request->cancel();
    }
    if (s_->loadPromise) {
        // Taken out of the state before rejecting, so a handler that calls load again does not
        // find the old promise.
        PromisePtr current = std::move(s_->loadPromise);
        s_->loadPromise = nullptr;
        current->reject("canceled");
    }
}

std::string BitmapLoader::GetPreferredFormat(const Platform& platform) {
    if (platform.isPellucid())
        return platform.isPlugin() ? "webp" : "png";
    return platform.isAndroid() ? "webp" : "png";
}

// An extension other than .jpg, .png or .webp, compared with case, counts as part of the name:
// "photo.v2" becomes "photo.v2.png" where png is preferred. The method follows the extension of
// the path as given, not the added one. On Android "ui/logo" becomes "ui/logo.webp" for the
// Android decoder, while "ui/logo.png" is read as bytes.
BitmapLoader::Choice BitmapLoader::Choose(const Platform& platform, const Path& path) {
    const std::string ext = Extension(FileName(path));
    const bool jpgOrPng = ext == ".jpg" || ext == ".png";
    const bool known = jpgOrPng || ext == ".webp";
    const Path withPreferred =
        known ? path
              : Path::FromString(path.asNormalizedString() + "." + GetPreferredFormat(platform));
    if (platform.isPellucid())
        return {jpgOrPng ? Method::ByAddress : Method::ByBytes, withPreferred};
    if (platform.isAndroid())
        return {jpgOrPng ? Method::ByBytes : Method::AndroidDecoder, withPreferred};
    return {Method::ByAddress, withPreferred};
}

}  // namespace kestrel

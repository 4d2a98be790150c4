/*
 * Serves avatar pictures from a folder of PNG files and falls back to the provider when a file
 * cannot be used. Each load is a CacheRequest that listens first to the file read and then, if
 * needed, to the provider, and passes the outcome to the caller's listener. A provider's picture
 * reaches the listener first and is then reduced, encoded and saved; a successful save prunes the
 * folder. The request holds itself through self_ until it completes or is cancelled, and an empty
 * listener_ marks it as already answered.
 */
#include "match3/model/user/avatar/FileAvatarCache.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "crypto/SHA1.h"
#include "log/Logger.h"
#include "match3/model/user/avatar/AvatarLoader.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/AvatarSlicer.h"
#include "platform/LocalFiles.h"
#include "platform/PngEncoder.h"
#include "vfs/file/LoadFile.h"
#include "vfs/file/SaveFile.h"

namespace match3 {

namespace {

using kestrel::platform::LocalFiles;

// Decodes like the providers' loaders (a result without pixels is not a picture).
class CacheDecoder : public AvatarLoader {
public:
    // Gives null for bytes that are not a picture, which CacheRequest::onCompleted treats as a
    // corrupted file.
    static kestrel::BitmapValuePtr Run(const kestrel::ByteArray& bytes) {
        return Decode(bytes.data(), bytes.length(), {});
    }
};

// Keeps the folder within its bounds once a written file is in place.
class PruneAfterWrite : public kestrel::ISaveFileListener {
public:
    // Holds its own copies of both paths, because the save may finish after the request that
    // started it is gone.
    PruneAfterWrite(std::string root, std::string path)
        : root_(std::move(root)), path_(std::move(path)) {}
    void onCompleted(const std::string&) override {}
    void onError(const std::string&, const kestrel::Value&) override {}
    // Only a successful write prunes. The file just written is passed as the one to keep, so it
    // cannot be removed by its own pruning.
    void onSuccess() override { FileAvatarCache::Prune(root_, path_); }

private:
    std::string root_;
    std::string path_;
};

// One load through the cache: the file read, then (or instead) the provider's request, whose
// listener it is. It keeps itself alive until its listener heard the completion.
class CacheRequest : public IAvatarProviderRequest,
                     public IAvatarListener,
                     public kestrel::ILoadFileListener,
                     public std::enable_shared_from_this<CacheRequest> {
public:
    CacheRequest(std::shared_ptr<IAvatarListener> listener, const AvatarSize& size,
                 std::string_view scheme, std::string_view reference, IAvatarProvider& provider,
                 std::string root, std::weak_ptr<bool> cacheAlive)
        : listener_(std::move(listener)),
          size_(size),
          scheme_(scheme),
          reference_(reference),
          proxy_(&provider),
          root_(std::move(root)),
          fileName_(FileAvatarCache::FileNameOf(size, scheme, reference)),
          file_(LocalFiles::Join(root_, fileName_)),
          cacheAlive_(std::move(cacheAlive)) {}

    void run() {
        // shared_from_this needs an owning shared_ptr, so this cannot be done in the constructor;
        // request calls run once the object is made.
        self_ = shared_from_this();
        if (LocalFiles::current().info(file_).exists)
            read_ = kestrel::LoadFile::Run(file_, self_);
        else
            askProvider();
    }

    void cancel() override {
        // The listener is taken out first, so whatever the read or the provider reports while
        // being cancelled finds none and the caller is answered once, below. A second cancel finds
        // no listener and reports nothing.
        std::shared_ptr<IAvatarListener> listener = std::move(listener_);
        if (read_) {
            // read_ is emptied before the cancel, so that a completion reported from inside it
            // returns early instead of asking the provider.
            std::shared_ptr<kestrel::LoadFile> read = std::move(read_);
            read->cancel();
        }
        if (providerRequest_) {
            AvatarProviderRequestPtr request = std::move(providerRequest_);
            request->cancel();
        }
        if (listener) {
            listener->onAvatarImageNotAvailable();
            listener->onAvatarRequestCompleted();
        }
        self_.reset();
    }

    // The file read.
    void onDataReady(const kestrel::ByteArray& bytes) override {
        // The picture waits in picture_ until onCompleted confirms the read with "ok". After a
        // cancel the bytes are not decoded.
        if (listener_)
            picture_ = CacheDecoder::Run(bytes);
    }
    void onError(const std::string&, const kestrel::Value&) override {}
    void onCompleted(const std::string& status) override {
        if (!read_)
            return;  // cancelled
        read_.reset();
        if (status == "ok" && picture_) {
            // A picture from the file is not written again, so its modification time stays that of
            // the first store and pruning goes by age, not by last use.
            kestrel::BitmapValuePtr picture = std::move(picture_);
            std::shared_ptr<IAvatarListener> listener = std::move(listener_);
            listener->onAvatarImageReady(picture);
            listener->onAvatarRequestCompleted();
            self_.reset();
            return;
        }
        if (status == "ok")
            kestrel::Log.warning("avacache", "Avatar $(id) is corrupted",
                                 kestrel::Value(kestrel::Record{{"id", fileName_}}));
        askProvider();
    }

    // The provider's answers.
    void onAvatarImageReady(const kestrel::BitmapValuePtr& image) override {
        if (!listener_)
            return;
        // The listener gets the provider's picture at full size; only the stored copy is reduced,
        // so a later load from the file may be smaller.
        listener_->onAvatarImageReady(image);
        store(image->bitmap);
    }
    void onAvatarImageNotAvailable() override {
        if (listener_)
            listener_->onAvatarImageNotAvailable();
    }
    void onAvatarRequestCompleted() override {
        // Drops the provider's request before the listener is told, and self_ only at the end,
        // because that may destroy this object.
        providerRequest_.reset();
        if (std::shared_ptr<IAvatarListener> listener = std::move(listener_))
            listener->onAvatarRequestCompleted();
        self_.reset();
    }

private:
    void askProvider() {
        if (cacheAlive_.expired()) {
            // The registry and its providers are gone.
            if (std::shared_ptr<IAvatarListener> listener = std::move(listener_)) {
                listener->onAvatarImageNotAvailable();
                listener->onAvatarRequestCompleted();
            }
            self_.reset();
            return;
        }
        // Kept alive by the provider from here on, and by self_ until the completion.
        AvatarProviderRequestPtr request =
            proxy_->request(shared_from_this(), size_, scheme_, reference_);
        // The provider may have answered inside request already. listener_ is then empty, and
        // keeping the finished request would hold it past its completion.
        if (listener_)
            providerRequest_ = std::move(request);
    }

    void store(const kestrel::Bitmap& picture) {
        if (picture.width <= 0 || picture.height <= 0)
            return;
        try {
            const kestrel::Bitmap reduced = FileAvatarCache::Reduced(picture);
            // An empty result from Reduced means the picture is small enough to be stored as it
            // is.
            const kestrel::Bitmap& stored = reduced.width > 0 ? reduced : picture;
            kestrel::ByteArray bytes(kestrel::platform::PngEncoder::EncodePremultiplied(
                stored.width, stored.height, stored.pixels));
            kestrel::SaveFile::Run(file_, bytes, std::make_shared<PruneAfterWrite>(root_, file_));
        } catch (const kestrel::platform::ImageEncodeError&) {
            // Not stored: the next run fetches the picture again.
        }
    }

    std::shared_ptr<IAvatarListener> listener_;
    // Kept by reference, so the AvatarSize passed in must outlive the request.
    const AvatarSize& size_;
    std::string scheme_;
    std::string reference_;
    // Not owned. It may be used only while cacheAlive_ has not expired: Avatars declares its cache
    // after its providers, so the cache is destroyed first and the token expires before they do.
    IAvatarProvider* proxy_;
    std::string root_;
    std::string fileName_;
    std::string file_;
    std::shared_ptr<kestrel::LoadFile> read_;
    AvatarProviderRequestPtr providerRequest_;
    kestrel::BitmapValuePtr picture_;
    std::weak_ptr<bool> cacheAlive_;
    std::shared_ptr<CacheRequest> self_;
};

}  // namespace

AvatarProviderRequestPtr FileAvatarCache::request(std::shared_ptr<IAvatarListener> listener,
                                                  const AvatarSize& size, std::string_view scheme,
                                                  std::string_view reference,
                                                  IAvatarProvider& provider) {
    auto request = std::make_shared<CacheRequest>(std::move(listener), size, scheme, reference,
                                                  provider, root_, alive_);
    request->run();
    return request;
}

std::string FileAvatarCache::FileNameOf(const AvatarSize& size, std::string_view scheme,
                                        std::string_view reference) {
    // The size id is part of the text, so the two sizes of one avatar get separate files. Hashing
    // also keeps the characters of a reference, such as the slashes of a link, out of the file
    // name and fixes its length at 40.
    std::string text(size.id);
    text += '_';
    text += scheme;
    text += '_';
    text += reference;
    return kestrel::SHA1::hexDigest(std::string_view(text));
}

kestrel::Bitmap FileAvatarCache::Reduced(const kestrel::Bitmap& picture) {
    // An empty bitmap tells the caller that nothing had to be reduced; a 600x400 picture ends
    // here.
    if (std::min(picture.width, picture.height) < StoredSide)
        return {};
    kestrel::Bitmap current = AvatarSlicer::halve(picture);
    // A side of exactly StoredSide is halved once more: 2048x2048 goes through 1024 and 512 to
    // 256, while 1200x800 stops at 600x400.
    while (std::min(current.width, current.height) >= StoredSide)
        current = AvatarSlicer::halve(current);
    return current;
}

void FileAvatarCache::Prune(const std::string& root, const std::string& keep) {
    kestrel::platform::ILocalFiles& files = LocalFiles::current();
    struct Entry {
        std::string path;
        int64_t modifiedMs;
        int64_t bytes;
    };
    std::vector<Entry> entries;
    int64_t total = 0;
    try {
        for (std::string& path : files.list(root)) {
            const kestrel::platform::FileInfo info = files.info(path);
            // Folders are neither counted nor removed.
            if (!info.exists || info.directory)
                continue;
            const int64_t bytes = files.fileSize(path);
            total += bytes;
            entries.push_back({std::move(path), info.modifiedMs, bytes});
        }
    } catch (const kestrel::platform::FileError&) {
        // One failure while listing or measuring abandons the whole pruning, before anything is
        // removed.
        return;
    }
    // Oldest first; one time (the disk's clock is coarse) in the order of the names.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.modifiedMs != b.modifiedMs ? a.modifiedMs < b.modifiedMs : a.path < b.path;
    });
    size_t count = entries.size();
    for (const Entry& entry : entries) {
        // Both bounds must hold before the loop stops. With 1002 small files the two oldest go;
        // with 10 files of 66 MiB in all, an oldest file of 3 MiB is enough.
        if (count <= MaxFiles && total <= MaxBytes)
            break;
        // The kept file still counts towards both bounds, so newer files may be removed in its
        // place.
        if (entry.path == keep)
            continue;
        try {
            files.removeFile(entry.path);
        } catch (const kestrel::platform::FileError&) {
            // A file that cannot be removed stays in the totals, so the loop goes on to the next
            // oldest.
            continue;
        }
        --count;
        total -= entry.bytes;
    }
}

}  // namespace match3

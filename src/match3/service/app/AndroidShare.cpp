/*
 * Chains three steps as promises: read a picture from the virtual file system, save its bytes as a
 * real file, open the Android share sheet for that file. ShareImage finds the shared instance and
 * rejects when there is none, while shareImage runs the chain. Each step starts after the one
 * before has resolved, so a failed read or save skips the rest and reaches the caller as a
 * rejection.
 */
#include "match3/service/app/AndroidShare.h"

#include "error/Error.h"
#include "match3/service/app/AndroidSupport.h"
#include "platform/LocalFiles.h"
#include "text/TextManager.h"
#include "vfs/IVirtualFileSystem.h"
#include "vfs/file/SaveFile.h"
#include "vfs/promise/VFSReadFilePromise.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

AndroidShare* AndroidShare::Instance() {
    // Follows the support instance, which tests replace.
    static AndroidSupport* over = nullptr;
    static std::unique_ptr<AndroidShare> share;
    AndroidSupport* support = AndroidSupport::Instance();
    if (support != over) {
        over = support;
        // A null support drops the share, so that no object stays behind with a reference to a
        // support that is gone.
        share = support ? std::make_unique<AndroidShare>(*support) : nullptr;
    }
    return share.get();
}

PromisePtr AndroidShare::ShareImage(kestrel::IVirtualFileSystem& vfs, const std::string& imageID) {
    AndroidShare* share = Instance();
    if (!share)
        return Promise::Reject(
            Value::error(kestrel::Error("sharing exists on the Android application only")));
    return share->shareImage(vfs, imageID);
}

PromisePtr AndroidShare::shareImage(kestrel::IVirtualFileSystem& vfs, const std::string& imageID) {
    PromisePtr read;
    try {
        // An exception thrown while parsing the path or starting the read becomes a rejection,
        // which leaves callers one way of failure to handle.
        read = kestrel::VFSReadFilePromise::Read(vfs, kestrel::Path::FromString(imageID));
    } catch (...) {
        return Promise::Reject(Value(std::current_exception()));
    }
    // The callbacks take the support and not this, because Instance() may replace the share while
    // a chain is pending. The support itself must outlive the chain.
    AndroidSupport* support = &support_;
    // Shared by both callbacks: the first stores the path here and the second reads it.
    auto file = std::make_shared<std::string>();
    return read
        ->then([support, file](const Value& bytes) {
            // A new device has no share folder yet: the save makes it.
            *file = kestrel::platform::LocalFiles::Join(support->getFilesPath(), ShareFile);
            return Value(kestrel::SaveFile::RunPromise(*file, *bytes.asBytes()));
        })
        ->then([support, file](const Value&) {
            kestrel::TextManager& texts = kestrel::TextManager::Instance();
            support->share(texts.translate("social_share.chooser_hint", nullptr),
                           texts.translate("social_share.subject", nullptr),
                           texts.translate("social_share.message", nullptr), *file, "image/jpeg");
            return Value();
        });
}

}  // namespace match3

/*
 * Answers a request for a built-in picture with one file read, using one loader per request. The
 * provider checks the file system and the name before it builds a path, and a request that fails
 * either check is cancelled without a read. Otherwise the read's callbacks drive the loader: the
 * data callback decodes and reports, and the end callback closes the request and lets the loader
 * go.
 */
#include "match3/model/user/avatar/BuiltinAvatarProvider.h"

#include <string>

#include "match3/model/user/avatar/AvatarReferences.h"
#include "match3/model/user/avatar/AvatarSize.h"

namespace match3 {

void BuiltinAvatarLoader::start(kestrel::IVirtualFileSystem& fileSystem,
                                const kestrel::Path& path) {
    // Taken before the read begins, so the loader is already held if the file system answers
    // inside readFile.
    self_ = shared_from_this();
    fileSystem.readFile(path, *this);
}

void BuiltinAvatarLoader::onReadFileReady(kestrel::IVFSReadFileOperation&,
                                          const kestrel::ByteArray& data) {
    if (!holdsListener())
        return;
    kestrel::BitmapValuePtr image = Decode(data.data(), data.length(), {});
    if (image)
        succeed(image);
    else
        fail();
}

void BuiltinAvatarLoader::onReadFileEnd(kestrel::IVFSReadFileOperation&) {
    // A read that ended without an outcome still reports one.
    fail();
    // This may drop the last reference and destroy the loader, so no member may be touched after
    // it.
    self_.reset();
}

AvatarProviderRequestPtr BuiltinAvatarProvider::request(std::shared_ptr<IAvatarListener> listener,
                                                        const AvatarSize& size, std::string_view,
                                                        std::string_view reference) {
    auto loader = std::make_shared<BuiltinAvatarLoader>(std::move(listener));
    kestrel::IVirtualFileSystem* fileSystem = fileSystem_ ? fileSystem_() : nullptr;
    if (!fileSystem || !AvatarReferences::IsBuiltinName(reference)) {
        loader->cancel();
        return loader;
    }
    const kestrel::Path path = kestrel::Path::FromString(std::string("/userpic/") + size.id)
                                   .singleStep(std::string(reference) + ".jpg");
    loader->start(*fileSystem, path);
    return loader;
}

std::string BuiltinAvatarProvider::toGroup(std::string_view scheme,
                                           std::string_view reference) const {
    // Each picture forms a group of its own: "gemvale" and "p3" give "gemvale:p3".
    std::string group(scheme);
    group += ':';
    group += reference;
    return group;
}

}  // namespace match3

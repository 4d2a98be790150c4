#pragma once
// The pictures that ship with the game's content: "/userpic/<size id>/<name>.jpg". Only a
// name of word characters is looked for, so a reference from another player's profile names
// one file of that folder and nothing else; any other name is not available at once.

#include <functional>
#include <memory>

#include "match3/model/user/avatar/AvatarLoader.h"
#include "vfs/IVirtualFileSystem.h"

namespace match3 {

// Reads one built-in picture and decodes it when the listener is still held; it keeps itself
// alive until the read ends, so a cancelled read that answers later finds it and is dropped.
class BuiltinAvatarLoader : public AvatarLoader,
                            public kestrel::IVFSReadFileCallback,
                            public std::enable_shared_from_this<BuiltinAvatarLoader> {
public:
    using AvatarLoader::AvatarLoader;

    void start(kestrel::IVirtualFileSystem& fileSystem, const kestrel::Path& path);

    void onReadFileBegin(kestrel::IVFSReadFileOperation&) override {}
    void onReadFileNotFound(kestrel::IVFSReadFileOperation&) override { fail(); }
    void onReadFileCanceled(kestrel::IVFSReadFileOperation&) override { fail(); }
    void onReadFileError(kestrel::IVFSReadFileOperation&, const kestrel::KestrelError&) override {
        fail();
    }
    void onReadFileReady(kestrel::IVFSReadFileOperation&, const kestrel::ByteArray& data) override;
    void onReadFileEnd(kestrel::IVFSReadFileOperation&) override;

private:
    std::shared_ptr<BuiltinAvatarLoader> self_;
};

class BuiltinAvatarProvider : public IAvatarProvider {
public:
    // fileSystem: the content's file system, asked at every request (none: not available).
    explicit BuiltinAvatarProvider(std::function<kestrel::IVirtualFileSystem*()> fileSystem)
        : fileSystem_(std::move(fileSystem)) {}

    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener,
                                     const AvatarSize& size, std::string_view scheme,
                                     std::string_view reference) override;
    std::string toGroup(std::string_view scheme, std::string_view reference) const override;
    bool shouldCache() const override { return false; }
    bool isSameSource(std::string_view reference1, std::string_view reference2) const override {
        return reference1 == reference2;
    }
    bool needUsercontentLink() const override { return false; }

private:
    std::function<kestrel::IVirtualFileSystem*()> fileSystem_;
};

}  // namespace match3

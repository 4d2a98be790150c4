#pragma once
// The apps' store of fetched avatar pictures: one PNG file per size, scheme and reference in
// one folder, named by the lower-case hexadecimal SHA-1 of the UTF-8 text "<size>_<scheme>_
// <reference>", without an extension. A load reads the file when it exists and asks the
// provider otherwise, or when the file does not decode ("avacache" warning "Avatar $(id) is
// corrupted", the file name as id) or cannot be read; a picture from the provider is passed on
// and then written, replacing the file.
//
// So that other players' pictures do not pile up on the device, a picture is stored halved
// (as the slicer halves, so the views see the same slices) until its smaller side is under
// StoredSide, and after each write the folder is kept to MaxFiles files and MaxBytes bytes,
// the oldest written going first. The folder is made by the first write.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "match3/model/user/avatar/IAvatarCache.h"
#include "render/Bitmap.h"

namespace match3 {

class FileAvatarCache : public IAvatarCache {
public:
    static constexpr const char* FolderName = "avatars_cache";
    static constexpr int32_t StoredSide = 512;
    static constexpr size_t MaxFiles = 1000;
    static constexpr int64_t MaxBytes = int64_t{64} << 20;

    // root: the folder's native path.
    explicit FileAvatarCache(std::string root)
        : root_(std::move(root)), alive_(std::make_shared<bool>(true)) {}

    // A request started at once: from the file, else from the provider.
    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener,
                                     const AvatarSize& size, std::string_view scheme,
                                     std::string_view reference,
                                     IAvatarProvider& provider) override;

    const std::string& root() const { return root_; }
    // The file name of one picture.
    static std::string FileNameOf(const AvatarSize& size, std::string_view scheme,
                                  std::string_view reference);
    // The picture as it is stored: halved while its smaller side is at least StoredSide.
    static kestrel::Bitmap Reduced(const kestrel::Bitmap& picture);
    // Removes the oldest written files of the folder, never `keep`, until at most MaxFiles
    // files of at most MaxBytes bytes are left. A folder that cannot be listed is left alone.
    static void Prune(const std::string& root, const std::string& keep);

private:
    std::string root_;
    // Requests outliving the cache (a load nobody can cancel) find its providers gone through
    // this and ask none of them.
    std::shared_ptr<bool> alive_;
};

}  // namespace match3

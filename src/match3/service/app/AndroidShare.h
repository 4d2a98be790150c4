#pragma once
// Shares a picture of the game through the Android share sheet: the picture is read from the
// game's virtual file system, written (replacing any earlier one) to "share/share_post.jpg"
// under the application's files directory, and the share sheet is opened for that file with
// the localised texts "social_share.chooser_hint", "social_share.subject" and
// "social_share.message" and the type "image/jpeg". A picture that cannot be read rejects with
// the file system's error and writes nothing; a write that fails rejects with the write's
// error and opens no share sheet.
//
// The folder "share" must exist under the files directory: the platform's file interface
// makes no folders, so where it is missing the write fails and the share rejects.

#include <memory>
#include <string>

#include "promise/Promise.h"

namespace kestrel {
class IVirtualFileSystem;
}  // namespace kestrel

namespace match3 {

class AndroidSupport;

class AndroidShare {
public:
    static constexpr const char* ShareFile = "share/share_post.jpg";

    explicit AndroidShare(AndroidSupport& support) : support_(support) {}

    // The instance over AndroidSupport::Instance(); null where that is null.
    static AndroidShare* Instance();
    // Shares the picture imageID of the file system (the game context's); resolves once the
    // share sheet was requested. Off Android it rejects: sharing exists there only.
    static kestrel::PromisePtr ShareImage(kestrel::IVirtualFileSystem& vfs,
                                          const std::string& imageID);

    kestrel::PromisePtr shareImage(kestrel::IVirtualFileSystem& vfs, const std::string& imageID);

private:
    AndroidSupport& support_;
};

}  // namespace match3

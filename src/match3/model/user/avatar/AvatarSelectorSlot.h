#pragma once
// One choice of the avatar selector: the scripts' id, the avatar id shown for it, and, when
// the scripts need it, the picture as a bitmap, loaded once the choice first comes into the
// carousel's window, and only once. It may carry an icon, a badge it owns and puts on the
// disc that shows it. Shared: the scripts may hold it, and a load in progress holds it too;
// once disposed it takes no callback and keeps no icon.

#include <memory>
#include <string>
#include <string_view>

#include "data/Value.h"
#include "display/texture/BitmapValue.h"
#include "display/tree/DisplayObject.h"
#include "match3/model/user/avatar/IAvatarListener.h"
#include "match3/model/user/avatar/IAvatarProvider.h"

namespace match3 {

class AvatarObject;
class Avatars;

class AvatarSelectorSlot final : public kestrel::Object,
                                 public IAvatarListener,
                                 public std::enable_shared_from_this<AvatarSelectorSlot> {
public:
    static constexpr const char* ClassName = "match3::AvatarSelectorSlot";
    // Where an icon sits on its disc, in the disc's units, and its scale there.
    static constexpr double IconOffset = 90;
    static constexpr double IconScale = 0.75;

    AvatarSelectorSlot(Avatars& avatars, std::string_view id, std::string_view avatar,
                       bool needsBitmap);

    const std::string& id() const { return id_; }
    const std::string& avatar() const { return avatar_; }
    bool needsBitmap() const { return needsBitmap_; }
    const kestrel::BitmapValuePtr& bitmap() const { return bitmap_; }
    AvatarObject* linkedDisc() const { return disc_.get(); }
    kestrel::DisplayObject* icon() const { return icon_.get(); }
    bool loadStarted() const { return loadStarted_; }

    void setIcon(kestrel::DisplayObjectRef icon);
    // Shows the choice on the disc (none: on no disc), starting the bitmap's load on the first
    // link when it is needed.
    void linkTo(AvatarObject* disc);
    // No bitmap needed, or it arrived.
    bool isReady() const { return !needsBitmap_ || bitmap_ != nullptr; }
    // Disposes the icon and cancels a load still outstanding.
    void dispose();

    void onAvatarImageReady(const kestrel::BitmapValuePtr& image) override;
    void onAvatarImageNotAvailable() override {}
    void onAvatarRequestCompleted() override;

    std::string className() const override { return ClassName; }

private:
    Avatars& avatars_;
    std::string id_;
    std::string avatar_;
    bool needsBitmap_;
    bool loadStarted_ = false;
    bool loadCompleted_ = false;
    bool disposed_ = false;
    kestrel::BitmapValuePtr bitmap_;
    kestrel::DisplayRef<AvatarObject> disc_;
    AvatarProviderRequestPtr request_;
    kestrel::DisplayObjectRef icon_;
};

using AvatarSelectorSlotPtr = std::shared_ptr<AvatarSelectorSlot>;

}  // namespace match3

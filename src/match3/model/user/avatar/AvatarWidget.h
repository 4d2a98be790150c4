#pragma once
// A widget that shows one avatar disc centred in its box, as large as fits: each repaint makes
// the disc's radius half the box's shorter side.

#include <string>
#include <string_view>

#include "adaptive/ui/Widget.h"
#include "match3/model/user/avatar/AvatarObject.h"

namespace match3 {

class AvatarWidget : public kestrel::Widget {
public:
    const std::string& id() const { return avatar_->id(); }
    // As the disc's id write: a malformed id raises "invalid_ava_id".
    void setId(std::string_view id) { avatar_->setId(id); }
    AvatarObject* avatar() const { return avatar_.get(); }

protected:
    AvatarWidget(Avatars& avatars, const AvatarSize& size, std::string_view id = {});
    friend class kestrel::DisplayObject;

    void repaint(double width, double height) override;

private:
    kestrel::DisplayRef<AvatarObject> avatar_;
};

}  // namespace match3

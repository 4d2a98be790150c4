/*
 * Creates the disc as a child and fits it on repaint: a 200 × 120 box gives radius 60 and centre
 * (100, 60).
 */
#include "match3/model/user/avatar/AvatarWidget.h"

#include <algorithm>

namespace match3 {

AvatarWidget::AvatarWidget(Avatars& avatars, const AvatarSize& size, std::string_view id)
    : avatar_(kestrel::DisplayObject::Make<AvatarObject>(avatars, size, id)) {
    appendChild(avatar_.get());
}

void AvatarWidget::repaint(double width, double height) {
    avatar_->setRadius(std::min(width, height) / 2);
    avatar_->transform().setX(width / 2);
    avatar_->transform().setY(height / 2);
}

}  // namespace match3

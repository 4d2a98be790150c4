#include "match3/model/user/avatar/AvatarObject.h"

#include "display/render/Render2D.h"
#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarRequest.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/Avatars.h"
#include "math/AABB.h"

namespace match3 {

AvatarObject::AvatarObject(Avatars& avatars, const AvatarSize& size, std::string_view id)
    : avatars_(avatars), size_(size), id_(id), radius_(size.pixels) {
    requestAvatar();
}

AvatarObject::~AvatarObject() {
    releaseRequest();
}

void AvatarObject::setId(std::string_view id) {
    if (id == id_)
        return;
    id_.assign(id);
    requestAvatar();
}

void AvatarObject::setRadius(double radius) {
    radius_ = radius;
    if (placeholder_)
        placeholder_->resize(radius);
}

void AvatarObject::releaseRequest() {
    if (request_) {
        request_->dispose();
        request_ = nullptr;
    }
}

void AvatarObject::requestAvatar() {
    releaseRequest();
    if (id_.empty())
        return;
    AvatarRequest* request = avatars_.request(id_, size_);
    try {
        request->query();
    } catch (...) {
        // A refused id leaves the node empty, so that its frames draw the placeholder and a
        // later write of the same id is refused again.
        request->dispose();
        id_.clear();
        throw;
    }
    request_ = request;
}

void AvatarObject::doOwnUpdate(double dt) {
    if (placeholder_)
        placeholder_->update(dt);
}

void AvatarObject::doOwnRender(kestrel::Render2D& render) {
    if (request_) {
        AvatarImage* image = request_->query();
        const int32_t texture = image ? image->getTexture() : 0;
        if (texture != 0) {
            render.setTexture(0, texture);
            // The run writer: the same vertices as drawQuad, without its per-vertex stores.
            const kestrel::Render2D::Quad quad{-radius_, -radius_, radius_, radius_, 0, 0, 1, 1};
            render.drawQuads(&quad, 1);
            if (placeholder_) {
                placeholder_->dispose();
                placeholder_.reset();
            }
            return;
        }
    }
    if (!placeholder_)
        placeholder_.emplace(radius_);
    placeholder_->render(render);
}

bool AvatarObject::doOwnHitTest(double x, double y) {
    return -radius_ <= x && x <= radius_ && -radius_ <= y && y <= radius_;
}

void AvatarObject::updateOwnAABB(kestrel::AABB& box) {
    box.extendPoint(-radius_, -radius_);
    box.extendPoint(radius_, radius_);
}

void AvatarObject::dispose() {
    if (placeholder_) {
        placeholder_->dispose();
        placeholder_.reset();
    }
    releaseRequest();
    // Last: the node may be freed when its disposal lets go of the last reference.
    kestrel::DisplayObject::dispose();
}

}  // namespace match3

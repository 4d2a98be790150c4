#pragma once
// One avatar drawn as a disc: the picture's texture on a square of side 2 × radius (the
// picture's round outline is in its alpha), or the spinning placeholder while there is no
// picture to draw. The node keeps its storage handle, never an image: it asks the storage
// every frame, so the storage may evict or drop its images at any time.
//
// A malformed id raises "invalid_ava_id" out of the constructor or the id write that brought
// it; the node then holds no id and no request, and draws the placeholder.

#include <optional>
#include <string>
#include <string_view>

#include "display/tree/DisplayObject.h"
#include "match3/model/user/avatar/AvatarSpinner.h"

namespace match3 {

class AvatarRequest;
class AvatarSize;
class Avatars;

class AvatarObject : public kestrel::DisplayObject {
public:
    const std::string& id() const { return id_; }
    // A new id replaces the request and is asked for at once; the current id changes nothing.
    void setId(std::string_view id);
    double radius() const { return radius_; }
    void setRadius(double radius);
    const AvatarSize& size() const { return size_; }
    // The placeholder, while the node shows one.
    const AvatarSpinner* placeholder() const { return placeholder_ ? &*placeholder_ : nullptr; }
    bool hasRequest() const { return request_ != nullptr; }

    void dispose() override;
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    void doOwnRender(kestrel::Render2D& render) override;
    bool doOwnHitTest(double x, double y) override;
    void updateOwnAABB(kestrel::AABB& box) override;

protected:
    AvatarObject(Avatars& avatars, const AvatarSize& size, std::string_view id = {});
    ~AvatarObject() override;
    friend class kestrel::DisplayObject;

private:
    void requestAvatar();
    void releaseRequest();

    Avatars& avatars_;
    const AvatarSize& size_;
    std::string id_;
    double radius_;
    AvatarRequest* request_ = nullptr;
    std::optional<AvatarSpinner> placeholder_;
};

}  // namespace match3

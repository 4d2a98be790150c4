#pragma once
// The spinner's picture: one random cell of the 8 × 8 avatar atlas "UICommon.AvatarAtlas",
// clipped to a disc by the circle program, in the square of side 2 × radius around the
// centre of the widget's box. Until the first layout the centre is (0, 0) and the radius the
// size's pixels; each layout makes the radius half the box's smaller side. It draws, hits and
// bounds only that square, and draws nothing while the atlas is not registered or its texture
// not loaded (it never asks for a load). Cells are drawn from the platform's uniform numbers.

#include <cstdint>
#include <memory>
#include <string>

#include "adaptive/ui/Widget.h"

namespace kestrel {
class TextureManager;
class TextureResource;
}  // namespace kestrel

namespace match3 {

class AvatarSize;
class AvatarSpinnerResources;

class AvatarSpinnerImage final : public kestrel::Widget {
public:
    static constexpr const char* ClassName = "match3::AvatarSpinnerImage";
    static constexpr const char* AtlasName = "UICommon.AvatarAtlas";
    static constexpr int32_t Cells = 8;

    // Chooses a new random cell; the same may come twice in a row.
    void showNext();

    double radius() const { return radius_; }
    void setRadius(double radius) { radius_ = radius; }
    const AvatarSize& size() const { return size_; }
    double centreX() const { return centreX_; }
    double centreY() const { return centreY_; }
    // The cell shown: its column (horizontal texture coordinate) and row, each 0 to 7.
    int32_t cellColumn() const { return column_; }
    int32_t cellRow() const { return row_; }

    void doOwnRender(kestrel::Render2D& render) override;
    bool doOwnHitTest(double x, double y) override;
    void updateOwnAABB(kestrel::AABB& box) override;

protected:
    // textures: the application's registry, where the atlas is looked up (now, and at draws
    // while it is missing); a first random cell is chosen.
    AvatarSpinnerImage(kestrel::TextureManager* textures,
                       std::shared_ptr<AvatarSpinnerResources> resources, const AvatarSize& size);
    ~AvatarSpinnerImage() override;
    friend class kestrel::DisplayObject;

    void repaint(double width, double height) override;

private:
    // The atlas's loaded texture id, 0 when there is none.
    int32_t atlasTexture();

    kestrel::TextureManager* textures_;
    std::shared_ptr<kestrel::TextureResource> atlas_;
    std::shared_ptr<AvatarSpinnerResources> resources_;
    const AvatarSize& size_;
    double radius_;
    double centreX_ = 0;
    double centreY_ = 0;
    int32_t column_ = 0;
    int32_t row_ = 0;
};

}  // namespace match3

#pragma once
// A sprite stretched, borders included, to a box from (0, 0) to (width, height): resize maps
// the template's bounds rectangle onto the box through the content matrix. Before its first
// resize a panel has no size: it draws nothing, is never hit and has no box.

#include "display/atlas/SpriteTemplate.h"
#include "display/tree/ResizableObject.h"
#include "math/Matrix2D.h"

namespace kestrel {

class SpritePanel : public ResizableObject {
public:
    const SpriteTemplatePtr& getTemplate() const { return template_; }
    void resize(double width, double height) override;
    double width() const { return width_; }
    double height() const { return height_; }
    const Matrix2D& content() const { return content_; }

    void doOwnRender(Render2D& render) override;
    bool doOwnHitTest(double localX, double localY) override;
    void updateOwnAABB(AABB& box) override;

protected:
    explicit SpritePanel(SpriteTemplatePtr symbol);
    friend class DisplayObject;

private:
    SpriteTemplatePtr template_;
    double width_ = 0;
    double height_ = 0;
    bool sized_ = false;
    Matrix2D content_;
};

}  // namespace kestrel

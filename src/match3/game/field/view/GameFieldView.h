#pragma once
// The display node of one playing field. It draws three layers in order: the board background
// (cached with the screen background behind it while the camera stands still), the content
// view (the field's sorted draw list, optionally clipped to a rectangle in world pixels) and
// the centre node (kept at the middle of the widget, the parent of overlays laid out around the
// field's centre). It maps widget space ((0, 0) at the widget's top-left) to world space (board
// pixels, cell (r, c) centred at (c, r) times the cell size) and back.
//
// Before the first resize the widget size is 0 by 0 and the scale 0: the content is placed at
// the origin and nothing of it is visible.

#include <memory>

#include "display/tree/DisplayObject.h"
#include "math/AABB.h"
#include "math/Point2D.h"

namespace kestrel {
class Render2D;
class RenderDevice;
}  // namespace kestrel

namespace match3 {

class FieldBackground;
class FieldLayoutRender;
class GameField;
class GameFieldContentView;
class ViewContainer;

class GameFieldView : public kestrel::DisplayObject {
public:
    // Creates the background over the device and appends the background, the field's content
    // view and the centre node as children in that order. The field must outlive the view.
    GameFieldView(kestrel::RenderDevice& device, GameField& field);

    // Hands the container to the content view and the layout renderer to the background, and
    // initialises the layout renderer. Called once, after the field's view container exists.
    void initialize(ViewContainer& viewContainer);
    // Keeps the widget size (a size that is not finite or below 0 is refused), passes it to
    // the background, moves the centre node to the widget's middle and places the content.
    void resize(double width, double height);
    // A scale or centre that is not a finite number is refused.
    void setScale(double scale);
    void setCenter(double x, double y);
    // The rectangle is in world pixels; the background cache is invalidated.
    void setClipRect(const kestrel::AABB& rect);
    // Places the content again even when the value is unchanged.
    void setClipping(bool clipping);
    void invalidateBackgroundPrerender();

    // Widget space to world space, in place.
    void viewToWorld(kestrel::Point2D& point) const;
    double getCellTop(int row) const;
    double getCellBottom(int row) const;
    double getCellCenterX(int row, int column) const;
    double getCellCenterY(int row, int column) const;

    GameField& field() const { return field_; }
    GameFieldContentView& content() const { return *content_; }
    kestrel::DisplayObject& center() const { return *center_; }
    FieldBackground& fieldBackground() const { return *fieldBackground_; }
    FieldLayoutRender& layoutRender() const { return *layoutRender_; }
    // The screen's background, drawn only into the background cache; never owned.
    kestrel::DisplayObject* backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(kestrel::DisplayObject* image);

    double widgetWidth() const { return width_; }
    double widgetHeight() const { return height_; }
    double scale() const { return scale_; }
    double centerX() const { return centerX_; }
    double centerY() const { return centerY_; }
    bool clipping() const { return clipping_; }
    const kestrel::AABB& clipRect() const { return clipRect_; }

    // Validates the background cache while the camera does not move.
    void prerender(kestrel::Render2D& render) override;
    // Every point of the widget rectangle hits the view.
    bool doOwnHitTest(double localX, double localY) override;
    void updateOwnAABB(kestrel::AABB& box) override;
    // The background first (its texture and resource entry), then the view and its children.
    void dispose() override;

protected:
    ~GameFieldView() override;

private:
    void placeContent();

    GameField& field_;
    kestrel::DisplayRef<FieldBackground> fieldBackground_;
    kestrel::DisplayRef<GameFieldContentView> content_;
    kestrel::DisplayRef<kestrel::DisplayObject> center_;
    std::unique_ptr<FieldLayoutRender> layoutRender_;
    kestrel::DisplayObject* backgroundImage_ = nullptr;
    double width_ = 0;
    double height_ = 0;
    double scale_ = 0;
    double centerX_ = 0;
    double centerY_ = 0;
    bool clipping_ = false;
    kestrel::AABB clipRect_;
};

}  // namespace match3

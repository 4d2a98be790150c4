/*
 * Turns the widget size, scale and centre of a field's camera into the transform of the content
 * node. The setters for these values and for clipping store what they get and end in placeContent,
 * which rewrites the transform and marks the background cache stale; validating the cache waits
 * for prerender. The cell queries and viewToWorld read that same transform, so they follow the
 * latest placement.
 */
#include "match3/game/field/view/GameFieldView.h"

#include <cmath>

#include "error/KestrelError.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/background/FieldBackground.h"
#include "match3/game/field/background/FieldLayoutRender.h"
#include "match3/game/field/view/GameFieldContentView.h"

namespace match3 {

namespace {

void requireFinite(double value, const char* what) {
    if (!std::isfinite(value))
        throw kestrel::KestrelError("bad_field_view_value", std::string("GameFieldView.") + what +
                                                                " needs a finite number");
}

}  // namespace

// The background and the layout renderer receive this view while members declared after them, such
// as size and scale, are still uninitialised, so their constructors must not read those.
GameFieldView::GameFieldView(kestrel::RenderDevice& device, GameField& field)
    : field_(field),
      fieldBackground_(DisplayObject::Make<FieldBackground>(device, *this)),
      content_(&field.content()),
      center_(DisplayObject::Make()),
      layoutRender_(std::make_unique<FieldLayoutRender>(*this)) {
    appendChild(fieldBackground_.get());
    appendChild(content_.get());
    appendChild(center_.get());
    placeContent();
}

// Defined here because the header only forward-declares FieldLayoutRender, and unique_ptr needs
// the complete type to delete it.
GameFieldView::~GameFieldView() = default;

void GameFieldView::initialize(ViewContainer& viewContainer) {
    content_->initialize(viewContainer);
    fieldBackground_->initialize(*layoutRender_);
    layoutRender_->initialize();
}

void GameFieldView::resize(double width, double height) {
    // Checked before anything is stored, so a refused size leaves the previous layout whole.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0)
        throw kestrel::KestrelError("bad_field_view_value",
                                    "GameFieldView.resize needs a finite size not below 0");
    width_ = width;
    height_ = height;
    fieldBackground_->resizeWidget(width, height);
    center_->transform().setPosition(width * 0.5, height * 0.5);
    placeContent();
}

void GameFieldView::setScale(double scale) {
    requireFinite(scale, "setScale");
    scale_ = scale;
    placeContent();
}

void GameFieldView::setCenter(double x, double y) {
    // Both coordinates are checked before either is stored, so a bad y cannot leave a half-updated
    // centre.
    requireFinite(x, "setCenter");
    requireFinite(y, "setCenter");
    centerX_ = x;
    centerY_ = y;
    placeContent();
}

void GameFieldView::setClipRect(const kestrel::AABB& rect) {
    content_->setClipRect(rect);
    clipRect_.copyFrom(rect);
    invalidateBackgroundPrerender();
}

void GameFieldView::setClipping(bool clipping) {
    clipping_ = clipping;
    content_->setClipping(clipping);
    placeContent();
}

void GameFieldView::invalidateBackgroundPrerender() {
    fieldBackground_->invalidate();
}

void GameFieldView::setBackgroundImage(kestrel::DisplayObject* image) {
    backgroundImage_ = image;
    invalidateBackgroundPrerender();
}

void GameFieldView::placeContent() {
    kestrel::Transform2D& t = content_->transform();
    t.setUniformScale(scale_);
    // Puts the world point (centerX_, centerY_) at the widget's middle. With width 800, scale 0.5
    // and centerX_ 300, x is 400 - 150 = 250, and world x 300 then maps to 300 * 0.5 + 250 = 400.
    t.setPosition(width_ * 0.5 - centerX_ * scale_, height_ * 0.5 - centerY_ * scale_);
    invalidateBackgroundPrerender();
}

void GameFieldView::viewToWorld(kestrel::Point2D& point) const {
    content_->parentToLocal(point);
}

double GameFieldView::getCellTop(int row) const {
    // Cells are centred on whole multiples of the cell size, so the edges lie half a cell away:
    // row 2 spans 1.5 to 2.5 cells before scaling and offset.
    kestrel::Transform2D& t = content_->transform();
    return t.scaleY() * (row - 0.5) * field_.constants.CellSize + t.y();
}

double GameFieldView::getCellBottom(int row) const {
    kestrel::Transform2D& t = content_->transform();
    return t.scaleY() * (row + 0.5) * field_.constants.CellSize + t.y();
}

double GameFieldView::getCellCenterX(int, int column) const {
    kestrel::Transform2D& t = content_->transform();
    return t.scaleX() * column * field_.constants.CellSize + t.x();
}

double GameFieldView::getCellCenterY(int row, int) const {
    kestrel::Transform2D& t = content_->transform();
    return t.scaleY() * row * field_.constants.CellSize + t.y();
}

void GameFieldView::prerender(kestrel::Render2D& render) {
    // Invalidations made during a window move pile up on the stale cache and are dealt with by the
    // first prerender after it stops.
    if (!field_.window.isMoving())
        fieldBackground_->validate(render);
}

bool GameFieldView::doOwnHitTest(double localX, double localY) {
    // The edges count as inside, so a widget of size 0 by 0 is still hit at exactly (0, 0).
    return localX >= 0 && localY >= 0 && localX <= width_ && localY <= height_;
}

void GameFieldView::updateOwnAABB(kestrel::AABB& box) {
    box.extendPoint(0, 0);
    box.extendPoint(width_, height_);
}

void GameFieldView::dispose() {
    fieldBackground_->dispose();
    DisplayObject::dispose();
}

}  // namespace match3

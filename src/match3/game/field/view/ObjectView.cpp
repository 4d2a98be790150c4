/*
 * Implements the tree, ordering and drawing behaviour shared by field views. Changes of parent,
 * token or layer go through invalidateSort, which notifies the container if there is one. For a
 * frame, prerender combines the parent's matrix and opacity with the view's own, and render then
 * draws with the result, so a parent has to be prerendered before its children. A sliced view is
 * drawn in two passes: a box cut by the slice lines is marked in the stencil, then the content is
 * drawn only where the mark lies.
 */
#include "match3/game/field/view/ObjectView.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "display/render/Render2D.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/game/field/view/ViewContainer.h"
#include "match3/level/Side.h"
#include "math/AABB.h"

namespace match3 {

namespace {

// The slice box of the view being drawn; one for every field, as drawing is never nested.
kestrel::AABB& ScratchBox() {
    static kestrel::AABB box;
    return box;
}

// The half side of the square stencilled around a view whose getAABB adds nothing.
constexpr double DefaultHalfSide = 100;

std::string ClassNameOf(const ObjectView& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free deleter; on failure it
    // returns null and the raw type name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return name ? name.get() : mangled;
}

// Keeps the part of the box on the near side of the view's slice line.
void CutBySlice(const ObjectView& view, kestrel::AABB& box) {
    // The view must be slicing, or the side is null. Columns and rows are tested separately, so a
    // side with both offsets set cuts the box on both axes.
    const Side& side = *view.sliceSide();
    if (side.offsetColumn < 0)
        box.sliceLeft(view.sliceX());
    else if (side.offsetColumn > 0)
        box.sliceRight(view.sliceX());
    if (side.offsetRow < 0)
        box.sliceTop(view.sliceY());
    else if (side.offsetRow > 0)
        box.sliceBottom(view.sliceY());
}

}  // namespace

ObjectView::~ObjectView() {
    leaveContainer();
    // Unlinking the head advances child_, so the loop ends once the list is empty.
    while (child_ != nullptr)
        unlinkChild(*child_);
    if (parent_ != nullptr)
        parent_->unlinkChild(*this);
}

void ObjectView::on_message(const std::string&, const std::string&) {}

void ObjectView::startSlice(double x, double y, const Side& side) {
    sliceX_ = x;
    sliceY_ = y;
    sliceSide_ = &side;
}

void ObjectView::endSlice() {
    sliceSide_ = nullptr;
}

void ObjectView::dispose() {
    destroy();
}

void ObjectView::destroy() {
    leaveContainer();
    while (child_ != nullptr)
        removeChild(*child_);
    // This goes through the parent's removeChild, so the view is also re-sorted if it is still
    // registered. The moving count is then zeroed without a call to onMovingChanged.
    removeFromParent();
    movingCount_ = 0;
    endSlice();
}

void ObjectView::addChild(ObjectView& child) {
    // The walk starts at this view, so adding a view to itself fails at the first step. In a chain
    // A, B, C from parent to child, adding A under C visits C, B and A and throws before any link
    // has changed.
    for (const ObjectView* v = this; v != nullptr; v = v->parent_) {
        if (v == &child)
            throw kestrel::KestrelError(
                "view_cycle", "a view cannot be added under itself or one of its descendants");
    }
    // A view has a single sibling link and can be in one list only, so it must leave the old list
    // first. Adding an existing child again moves it to the head.
    child.removeFromParent();
    child.parent_ = this;
    child.sibling_ = child_;
    child_ = &child;
    child.invalidateSort();
}

void ObjectView::removeChild(ObjectView& child) {
    if (child.parent_ != this)
        throw kestrel::KestrelError("not_a_child", "removeChild of a view that is not a child");
    unlinkChild(child);
    child.invalidateSort();
}

void ObjectView::unlinkChild(ObjectView& child) {
    // Walks the links rather than the views, so the head needs no special case: in C, B, A,
    // removing B makes C's link point to A. The child must be in this list, since the loop has no
    // check for its end.
    ObjectView** link = &child_;
    while (*link != &child)
        link = &(*link)->sibling_;
    *link = child.sibling_;
    child.parent_ = nullptr;
    child.sibling_ = nullptr;
}

void ObjectView::removeFromParent() {
    if (parent_ != nullptr)
        parent_->removeChild(*this);
}

uint32_t ObjectView::getParticleColor() const {
    return 0xFF00FF;
}

void ObjectView::prerender() {
    if (parent_ != nullptr) {
        // Opacities multiply down the tree: 0.5 under a parent at 0.5 gives 0.25.
        parent_->concatenatedMatrix_.append(matrix_, concatenatedMatrix_);
        concatenatedAlpha_ = parent_->concatenatedAlpha_ * alpha_;
    } else {
        concatenatedMatrix_ = matrix_;
        concatenatedAlpha_ = alpha_;
    }
}

void ObjectView::update(double) {}

void ObjectView::render(GameField* field, kestrel::Render2D& render) {
    // With a clipping camera the slice is skipped and the content is drawn whole.
    if (!slicedByLineage() || (container_ != nullptr && container_->cameraClips()))
        renderContent(field, render);
    else
        renderSliced(field, render);
}

bool ObjectView::slicedByLineage() const {
    for (const ObjectView* v = this; v != nullptr; v = v->parent_) {
        if (v->slicing())
            return true;
    }
    return false;
}

void ObjectView::renderContent(GameField* field, kestrel::Render2D& render) {
    render.pushMatrix(concatenatedMatrix_);
    render.pushColor(1, 1, 1, concatenatedAlpha_, 1);
    doOwnRender(field, render);
    render.popMatrix();
    render.popColor();
}

void ObjectView::renderSliced(GameField* field, kestrel::Render2D& render) {
    using kestrel::RenderDevice;
    render.set_custom_stencil(true);
    kestrel::AABB& box = ScratchBox();
    box.clear();
    getAABB(concatenatedMatrix_, box);
    if (box.empty()) {
        // All four corners are transformed, so the box still encloses the square when the matrix
        // rotates it.
        for (const double x : {-DefaultHalfSide, DefaultHalfSide}) {
            for (const double y : {-DefaultHalfSide, DefaultHalfSide})
                box.extendTransformed(concatenatedMatrix_, x, y);
        }
    }
    // Each slicing view in the lineage cuts the same box, so what remains is the overlap of all
    // their near sides.
    for (const ObjectView* v = this; v != nullptr; v = v->parent_) {
        if (v->slicing())
            CutBySlice(*v, box);
    }
    // Nothing is left on the near side, so the content is skipped, but the custom stencil mode
    // must still be switched off.
    if (box.empty()) {
        render.set_custom_stencil(false);
        return;
    }
    RenderDevice& device = render.device();
    // A reference value not yet used keeps marks left by earlier sliced views from matching this
    // one.
    device.set_stencil_reference(render.takeNextUnusedReferenceValue(), 255, 255);
    // The comparison never passes, so the quad writes no colour and only stores the reference
    // value in the stencil.
    device.set_stencil_actions(RenderDevice::COMPARE_NEVER, RenderDevice::STENCIL_SET,
                               RenderDevice::STENCIL_SET, RenderDevice::STENCIL_SET);
    render.pushColor(1, 0, 1, 0.5, 1);
    render.setTexture(0, render.empty_texture());
    render.drawQuad(box.left(), box.top(), box.right(), box.bottom(), 0, 0, 0, 0);
    render.popColor();
    // From here pixels pass only where the mark was set, and keeping the stencil unchanged lets
    // overlapping parts of the content all pass.
    device.set_stencil_actions(RenderDevice::COMPARE_EQUAL, RenderDevice::STENCIL_KEEP,
                               RenderDevice::STENCIL_KEEP, RenderDevice::STENCIL_KEEP);
    renderContent(field, render);
    render.set_custom_stencil(false);
}

void ObjectView::doOwnRender(GameField*, kestrel::Render2D&) {}

void ObjectView::getAABB(const kestrel::Matrix2D&, kestrel::AABB&) const {}

void ObjectView::initializeObjectView() {
    matrix_.makeIdentity();
    alpha_ = 1;
    // The matrix and opacity were written directly, so the change is counted by hand. The counter
    // is not reset, so a count remembered from an earlier use no longer matches.
    ++changes_;
    setToken(nullptr);
    visible_ = true;
    movingCount_ = 0;
}

ObjectView* ObjectView::clone() const {
    throw kestrel::Error("view not cloneable: " + ClassNameOf(*this));
}

void ObjectView::onMovingChanged(bool) {}

void ObjectView::addMoving() {
    // Moves may overlap: after two adds and one remove the view is still moving. The hook runs on
    // every call, even when moving() keeps its value.
    ++movingCount_;
    onMovingChanged(moving());
}

void ObjectView::removeMoving() {
    // Each call must match an earlier addMoving, as the count is not held at 0.
    --movingCount_;
    onMovingChanged(moving());
}

void ObjectView::setToken(OrderToken* token) {
    if (token == token_)
        return;
    token_ = token;
    invalidateSort();
}

void ObjectView::setSortLayer(int32_t layer) {
    if (layer == sortLayer_)
        return;
    sortLayer_ = layer;
    invalidateSort();
}

void ObjectView::invalidateSort() {
    if (container_ != nullptr)
        container_->invalidateView(*this);
}

void ObjectView::setConcatenated(const kestrel::Matrix2D& matrix, double alpha) {
    // A later call of the base prerender overwrites these values.
    concatenatedMatrix_.copyFrom(matrix);
    concatenatedAlpha_ = alpha;
}

void ObjectView::leaveContainer() {
    if (container_ == nullptr)
        return;
#if defined(GEMVALE_DEVELOPER)
    kestrel::Log.warning("field-view", "View $(view) destroyed while still registered",
                         kestrel::Record{{"view", ClassNameOf(*this)}});
#endif
    container_->removeView(*this);
}

}  // namespace match3

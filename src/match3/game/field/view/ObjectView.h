#pragma once
// A light drawable of a match field: a local matrix, an opacity, a sort layer and a draw-order
// token. Every view of a field is registered with the field's ViewContainer, which draws all of
// them in one flat list sorted by layer and token. Views may form trees for their transforms
// and opacity (children form a singly linked list, the newest first), but each view is its own
// entry of the draw list: a child is placed relative to its parent only through the layers
// AfterParent and BeforeParent.
//
// A view can be cut by a slice line through a point, on a side: what lies beyond the line on
// that side, for the view and all its descendants, is not drawn (by stencil).
//
// Adding a view under itself or under one of its own descendants is refused: the cycle would
// make the prerender walk and the draw-order comparison endless. A view destroyed while still
// registered leaves its container first (logged in developer builds), and so does one deleted,
// so the container never keeps a view that is gone.

#include <cstdint>
#include <string>

#include "math/Matrix2D.h"

namespace kestrel {
class AABB;
class Render2D;
}  // namespace kestrel

namespace match3 {

class GameField;
class OrderToken;
class Side;
class ViewContainer;

class ObjectView {
public:
    virtual ~ObjectView();
    ObjectView(const ObjectView&) = delete;
    ObjectView& operator=(const ObjectView&) = delete;

    ObjectView* getParent() const { return parent_; }
    ObjectView* firstChild() const { return child_; }
    ObjectView* sibling() const { return sibling_; }
    ViewContainer* container() const { return container_; }

    // The tag actions of the owning object; nothing by default.
    virtual void on_message(const std::string& tag, const std::string& action);

    // Cuts away what lies beyond the line through (x, y), in field pixels, on the side.
    void startSlice(double x, double y, const Side& side);
    void endSlice();
    bool slicing() const { return sliceSide_ != nullptr; }
    double sliceX() const { return sliceX_; }
    double sliceY() const { return sliceY_; }
    // Null while not slicing.
    const Side* sliceSide() const { return sliceSide_; }

    // Destroys the view; pooled kinds then return to their pool.
    virtual void dispose();
    // Removes every child (each re-sorted), leaves the parent, clears the moving count and the
    // slicing, and leaves the container if the owner has not already unregistered the view.
    virtual void destroy();

    // Links the child at the head of the children, after taking it from its old parent, and
    // re-sorts it. A child that is this view or one of its ancestors is refused.
    void addChild(ObjectView& child);
    // Unlinks an actual child of this view and re-sorts it; anything else is refused.
    void removeChild(ObjectView& child);
    void removeFromParent();

    // The colour (0xRRGGBB) of particles spawned from this view.
    virtual uint32_t getParticleColor() const;

    // The field-space matrix and opacity: the parent's times the own ones, or copies of them.
    virtual void prerender();
    // Per-frame animation; called by the owner or a wrapper, never by the container.
    virtual void update(double dt);
    // Draws the view inside its concatenated matrix and opacity, through the slice stencil
    // when it or an ancestor slices and the field's camera does not clip.
    virtual void render(GameField* field, kestrel::Render2D& render);
    // The view's content in its own space; nothing by default.
    virtual void doOwnRender(GameField* field, kestrel::Render2D& render);
    // Extends the box by the content transformed by the matrix (for the slice stencil only);
    // nothing by default, which stencils the 200 × 200 square around the origin.
    virtual void getAABB(const kestrel::Matrix2D& matrix, kestrel::AABB& box) const;

    // Identity matrix, opacity 1, no token, visible, not moving; the layer stays.
    void initializeObjectView();
    // A new view that looks like this one, for display outside the field; the caller owns it
    // and gives it back with dispose(). The base refuses ("view not cloneable: " + class).
    virtual ObjectView* clone() const;

    // Told after every change of the moving count, with `moving()`.
    virtual void onMovingChanged(bool isMoving);
    bool moving() const { return movingCount_ > 0; }
    void addMoving();
    void removeMoving();

    OrderToken* token() const { return token_; }
    // A different token or layer re-sorts the view.
    void setToken(OrderToken* token);
    int32_t sortLayer() const { return sortLayer_; }
    void setSortLayer(int32_t layer);
    // Asks the container the view is registered with to sort it again (with its descendants).
    void invalidateSort();

    // Written by the owner every frame: the transform in the parent's space (field space
    // without a parent) and the own opacity. Every writable use of the matrix and every opacity
    // set count as a change, so an owner can tell by one compare that nobody touched them.
    kestrel::Matrix2D& matrix() {
        ++changes_;
        return matrix_;
    }
    const kestrel::Matrix2D& matrix() const { return matrix_; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) {
        ++changes_;
        alpha_ = alpha;
    }
    uint64_t changes() const { return changes_; }
    // An invisible view keeps its place in the draw list but is not drawn; its children are.
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // What prerender computed, used for drawing; a wrapper sets them itself.
    const kestrel::Matrix2D& concatenatedMatrix() const { return concatenatedMatrix_; }
    double concatenatedAlpha() const { return concatenatedAlpha_; }
    void setConcatenated(const kestrel::Matrix2D& matrix, double alpha);

    // The place in the container: i >= 0 is position i of the draw list, -(i + 1) position i of
    // the queue of views waiting to be sorted in.
    int32_t listIndex() const { return listIndex_; }

protected:
    ObjectView() = default;

private:
    friend class ViewContainer;

    // Whether this view or an ancestor slices.
    bool slicedByLineage() const;
    void renderContent(GameField* field, kestrel::Render2D& render);
    void renderSliced(GameField* field, kestrel::Render2D& render);
    void leaveContainer();
    void unlinkChild(ObjectView& child);

    ObjectView* parent_ = nullptr;
    ObjectView* child_ = nullptr;
    ObjectView* sibling_ = nullptr;
    ViewContainer* container_ = nullptr;
    OrderToken* token_ = nullptr;
    double alpha_ = 1;
    double concatenatedAlpha_ = 1;
    int32_t sortLayer_ = 0;
    bool visible_ = true;
    const Side* sliceSide_ = nullptr;
    double sliceX_ = 0;
    double sliceY_ = 0;
    int32_t movingCount_ = 0;
    int32_t listIndex_ = 0;
    // The view's place in its container's set of registered views.
    int32_t registryIndex_ = -1;
    uint64_t changes_ = 0;
    kestrel::Matrix2D matrix_;
    kestrel::Matrix2D concatenatedMatrix_;
};

}  // namespace match3

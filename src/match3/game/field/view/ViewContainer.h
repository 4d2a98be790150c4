#pragma once
// The one draw list of a match field. Every view of the field is registered here and drawn in
// one flat list sorted by layer and draw-order token (ViewOrder). Only what changed is sorted:
// a change of a view's layer, token or parent queues the view and its registered descendants,
// and the next frame renumbers the field's tokens, sorts the queued views alone and merges them
// into the list in one pass. Removals and re-queued views leave holes that the draw skips and
// the next merge closes. The three list buffers are swapped, never reallocated per frame.
//
// A view registered with another container is refused; a view or container that goes away
// first unregisters what it holds, so neither keeps a pointer to the other.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrel {
class Render2D;
}

namespace match3 {

class CameraWindow;
class GameField;
class ObjectView;
class OrderTokenIssuer;

class ViewContainer {
public:
    // `field` is handed to every view's render (null in a container without a field);
    // `ordering` is renumbered before each sort; `camera` says whether the field is clipped,
    // which draws sliced views whole.
    ViewContainer(GameField* field, OrderTokenIssuer& ordering, const CameraWindow& camera);
    ~ViewContainer();
    ViewContainer(const ViewContainer&) = delete;
    ViewContainer& operator=(const ViewContainer&) = delete;

    GameField* field() const { return field_; }
    bool cameraClips() const;

    // Registers and queues the view; nothing for a view registered here already.
    void addView(ObjectView& view);
    // Unregisters the view, leaving a hole in the draw list or closing its queue slot with the
    // last queued view; nothing for a view not registered here.
    void removeView(ObjectView& view);
    // Queues a registered view again, and with it every registered descendant (an
    // unregistered one ends the descent below it); nothing for a view not registered here.
    void invalidateView(ObjectView& view);

    // The frame's pass: prepare, then draw.
    void render(kestrel::Render2D& render);
    // Prerenders every view tree, then, when something is queued, renumbers the tokens, sorts
    // the queued views and merges them into the draw list.
    void prepare();
    // Draws the list in order, skipping holes, hidden and invisible views.
    void draw(kestrel::Render2D& render);

    size_t viewCount() const { return registered_.size(); }
    // The draw list; null entries are holes.
    const std::vector<ObjectView*>& drawList() const { return active_; }
    // The views waiting to be sorted in, gap-free.
    const std::vector<ObjectView*>& queue() const { return queue_; }

private:
    // Takes a listed view out of the draw list (a hole) and queues it; a queued view stays.
    void requeue(ObjectView& view);
    void enqueue(ObjectView& view);
    void prerenderTrees();
    void merge();

    GameField* field_;
    OrderTokenIssuer& ordering_;
    const CameraWindow& camera_;
    std::vector<ObjectView*> registered_;
    std::vector<ObjectView*> active_;
    std::vector<ObjectView*> queue_;
    std::vector<ObjectView*> spare_;
};

}  // namespace match3

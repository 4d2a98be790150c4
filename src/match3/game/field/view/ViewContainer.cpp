/*
 * Keeps the views in draw order and draws them once per frame. A view enters by the queue,
 * prepare() moves the queue into the draw list, and draw() walks that list. listIndex_ tells where
 * a view is: zero or more is its place in active_, and a negative number n means slot -(n + 1) of
 * queue_, so -1 is slot 0 and -3 is slot 2. Code that moves a view must write this number anew, or
 * a later removal hits another view's place.
 */
#include "match3/game/field/view/ViewContainer.h"

#include <utility>

#include "error/KestrelError.h"
#include "match3/game/field/camera/CameraWindow.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewOrder.h"
#include "utils/VectorSort.h"

namespace match3 {

ViewContainer::ViewContainer(GameField* field, OrderTokenIssuer& ordering,
                             const CameraWindow& camera)
    : field_(field), ordering_(ordering), camera_(camera) {}

ViewContainer::~ViewContainer() {
    for (ObjectView* view : registered_) {
        view->container_ = nullptr;
        view->registryIndex_ = -1;
    }
}

bool ViewContainer::cameraClips() const {
    return camera_.shouldClip();
}

void ViewContainer::addView(ObjectView& view) {
    if (view.container_ == this)
        return;
    if (view.container_ != nullptr)
        throw kestrel::KestrelError("foreign_view",
                                    "addView of a view registered with another container");
    view.container_ = this;
    view.registryIndex_ = static_cast<int32_t>(registered_.size());
    registered_.push_back(&view);
    enqueue(view);
}

void ViewContainer::removeView(ObjectView& view) {
    if (view.container_ != this)
        return;
    if (view.listIndex_ >= 0) {
        active_[static_cast<size_t>(view.listIndex_)] = nullptr;
    } else {
        const auto slot = static_cast<size_t>(-(view.listIndex_ + 1));
        // The last queued view fills the gap and takes over the slot number; the queue needs no
        // order until the sort. If the view is itself the last one, this writes it onto itself
        // before the pop.
        ObjectView* last = queue_.back();
        queue_[slot] = last;
        last->listIndex_ = view.listIndex_;
        queue_.pop_back();
    }
    ObjectView* moved = registered_.back();
    registered_[static_cast<size_t>(view.registryIndex_)] = moved;
    moved->registryIndex_ = view.registryIndex_;
    registered_.pop_back();
    view.registryIndex_ = -1;
    view.container_ = nullptr;
}

void ViewContainer::invalidateView(ObjectView& view) {
    if (view.container_ != this)
        return;
    requeue(view);
    // Depth first below the view, without recursion; an unregistered view's subtree is skipped.
    ObjectView* node = view.child_;
    while (node != nullptr) {
        if (node->container_ == this) {
            requeue(*node);
            if (node->child_ != nullptr) {
                node = node->child_;
                continue;
            }
        }
        // Climbing stops at the view itself, so its own siblings are never queued.
        while (node != &view && node->sibling_ == nullptr)
            node = node->parent_;
        node = node == &view ? nullptr : node->sibling_;
    }
}

void ViewContainer::requeue(ObjectView& view) {
    if (view.listIndex_ < 0)
        return;
    active_[static_cast<size_t>(view.listIndex_)] = nullptr;
    enqueue(view);
}

void ViewContainer::enqueue(ObjectView& view) {
    queue_.push_back(&view);
    view.listIndex_ = -static_cast<int32_t>(queue_.size());
}

void ViewContainer::render(kestrel::Render2D& render) {
    prepare();
    draw(render);
}

void ViewContainer::prepare() {
    // Runs before the queue is looked at, even when that is empty, so views queued by a prerender
    // hook are merged in this same frame.
    prerenderTrees();
    if (queue_.empty())
        return;
    ordering_.rename();
    // The sort wants a negative number when a comes first, while Compare gives +1 then, hence the
    // minus sign.
    kestrel::VectorSort::SortRange(
        queue_,
        [](const ObjectView* a, const ObjectView* b) { return -ViewOrder::Compare(*a, *b); }, 0,
        queue_.size());
    merge();
}

void ViewContainer::prerenderTrees() {
    // By index: a prerender hook that registers views must not invalidate the walk.
    for (size_t i = 0; i < registered_.size(); ++i) {
        ObjectView* root = registered_[i];
        // Views with a parent are left to the walk of their root, which goes through children
        // whether or not they are registered.
        if (root->parent_ != nullptr)
            continue;
        ObjectView* node = root;
        for (;;) {
            node->prerender();
            if (node->child_ != nullptr) {
                node = node->child_;
                continue;
            }
            while (node != root && node->sibling_ == nullptr)
                node = node->parent_;
            if (node == root)
                break;
            node = node->sibling_;
        }
    }
}

void ViewContainer::merge() {
    const size_t activeCount = active_.size();
    const size_t queueCount = queue_.size();
    if (spare_.size() < activeCount + queueCount)
        spare_.resize(activeCount + queueCount);
    ObjectView** const out = spare_.data();
    int32_t written = 0;
    const auto put = [out, &written](ObjectView* view) {
        view->listIndex_ = written;
        out[written++] = view;
    };
    // Listed views before i have been put or were holes, except for special views waiting from
    // pending on. Example: listed A on layer 50, S special, B on layer 400, and queued Q on layer
    // 200. A is put, S waits at pending 1, and B stops the loop at i 2. S is then compared with Q:
    // if drawn before it, S is put; otherwise i goes back to 1 and S is looked at again for the
    // next queued view.
    size_t i = 0;
    for (size_t j = 0; j < queueCount; ++j) {
        ObjectView* queued = queue_[j];
        const ViewOrder::Anchor anchor = ViewOrder::AnchorOf(*queued);
        // The listed views drawn before the queued one go first. The list is in order, so the
        // views of the special layers met since the last plain one go before it exactly when
        // the next plain one does; only when that one does not are they compared one by one.
        size_t pending = activeCount;
        for (; i < activeCount; ++i) {
            ObjectView* listed = active_[i];
            if (listed == nullptr)
                continue;
            if (ViewOrder::IsSpecial(listed->sortLayer_)) {
                if (pending == activeCount)
                    pending = i;
                continue;
            }
            if (!anchor.drawnBefore(*listed))
                break;
            for (; pending < i; ++pending) {
                if (active_[pending] != nullptr)
                    put(active_[pending]);
            }
            pending = activeCount;
            put(listed);
        }
        if (pending < i) {
            size_t k = pending;
            for (; k < i; ++k) {
                ObjectView* special = active_[k];
                if (special == nullptr)
                    continue;
                if (ViewOrder::Compare(*special, *queued) <= 0)
                    break;
                put(special);
            }
            i = k;
        }
        put(queued);
    }
    for (; i < activeCount; ++i) {
        if (active_[i] != nullptr)
            put(active_[i]);
    }
    spare_.resize(static_cast<size_t>(written));
    queue_.clear();
    // The old draw list becomes the spare buffer; it keeps its size, so the next merge need
    // not fill it again before writing over it.
    std::swap(active_, spare_);
}

void ViewContainer::draw(kestrel::Render2D& render) {
    // Adding, removing or invalidating a view at most writes null into active_ and never resizes
    // it, so a view's render may do so without upsetting this loop.
    for (ObjectView* view : active_) {
        if (view == nullptr || !view->visible_ ||
            ViewOrder::EffectiveLayer(*view) == SortLayer::Hide)
            continue;
        view->render(field_, render);
    }
}

}  // namespace match3

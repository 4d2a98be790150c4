#pragma once
// The match screen's highlight layer: a widget over the screen that dims everything but a set
// of board cells and a few display objects. Requests carry a priority; one below the active
// priority is dropped. A change of highlight fades the shadow out and the new set in.
//
// Two sets are kept: the current one (drawn) and the pending one (waiting for a fade-out to
// end). Cells are small pooled records; extra objects are held by counted reference, so an
// object its giver disposed meanwhile is never disposed a second time: a dropped set disposes
// only those still live.
//
// `primaryFieldObject` follows the linked field view's centre node each frame, so content
// placed in it (the hint hand, speech bubbles) stands over the board above the shadow.
//
// The update methods are virtual so the field presenter's tests can listen to its requests.

#include <cstdint>
#include <vector>

#include "adaptive/ui/Widget.h"
#include "display/render/Render2D.h"

namespace kestrel {
class AABB;
}

namespace match3 {

class FieldRegion;
class GameFieldWidget;

class GameScreenOverlay : public kestrel::Widget {
public:
    static constexpr int32_t PriorityHint = 100;
    static constexpr int32_t PriorityBooster = 500;
    static constexpr int32_t PriorityScript = 1000;
    static constexpr int32_t PriorityHighest = 10000;
    static constexpr double AppearTime = 0.15;
    static constexpr double DisappearTime = 0.15;
    static constexpr double ShadowOpacity = 0.5;
    // The side of a highlighted cell's square in the field content's space.
    static constexpr double CellSize = 114;

    static constexpr int32_t StatusInactive = 0;
    static constexpr int32_t StatusAppear = 1;
    static constexpr int32_t StatusDisappear = 2;
    static constexpr int32_t StatusStaying = 3;

    struct HighlightCell {
        int32_t row = 0;
        int32_t column = 0;
    };

    // The board the overlay follows and draws the cells over; the widget's attachOverlay
    // calls it. A widget already linked is replaced.
    void linkWithField(GameFieldWidget* widget);
    GameFieldWidget* linkedField() const { return field_.get(); }

    // A highlight of the region's cells (none: no cells) and of the objects (the overlay
    // takes them over; none: no objects), or none when not active; fades to it.
    virtual void updateHighlight(int32_t priority, bool active, const FieldRegion* region,
                                 const std::vector<kestrel::DisplayObject*>* objects = nullptr);
    // The same without fading: off clears at once; on shows the set at full strength at once
    // when nothing was shown.
    virtual void resetHighlight(int32_t priority, bool active, const FieldRegion* region);
    // Drops both sets at once; nothing is shown and any priority is accepted again.
    virtual void reset();

    kestrel::DisplayObject& primaryFieldObject() const { return *primaryFieldObject_; }

    int32_t status() const { return status_; }
    double timer() const { return timer_; }
    int32_t activePriority() const { return activePriority_; }
    bool nextActive() const { return nextActive_; }
    // The shadow's strength, 0 to 1, by status and timer (0 when inactive).
    double strength() const;
    const std::vector<HighlightCell*>& currentCells() const { return current_.cells; }
    const std::vector<HighlightCell*>& pendingCells() const { return pending_.cells; }
    const std::vector<kestrel::DisplayObjectRef>& currentObjects() const {
        return current_.objects;
    }
    const std::vector<kestrel::DisplayObjectRef>& pendingObjects() const {
        return pending_.objects;
    }

    // The widget's work, then the fades and the field layer's placement, once linked.
    void doOwnUpdate(double dt) override;
    // The shadow, once linked and not inactive; drawn before the children.
    void doOwnRender(kestrel::Render2D& render) override;
    void updateOwnAABB(kestrel::AABB& box) override { extendByRect(box); }
    // Drops both sets and the link (the presenter forgets the overlay), then the widget's.
    void dispose() override;

protected:
    // The screen context brings nothing the overlay reads; the scripts' module makes it.
    GameScreenOverlay();
    ~GameScreenOverlay() override;
    friend class kestrel::DisplayObject;

private:
    struct HighlightSet {
        std::vector<HighlightCell*> cells;
        std::vector<kestrel::DisplayObjectRef> objects;
    };

    bool accepts(int32_t priority) const { return priority >= activePriority_; }
    void accept(int32_t priority, bool active) { activePriority_ = active ? priority : 0; }
    // The cells back to their pool; the objects still live disposed, then let go.
    static void Drop(HighlightSet& set);
    void rotate();
    void placeFieldLayer();
    void stampCurrentSet(kestrel::Render2D& render);
    // Where the shadow lies in the overlay's space: its block's rectangle, or with no block
    // the whole scene it stands in; false when there is none.
    bool shadowArea(kestrel::AABB& area);

    int32_t status_ = StatusInactive;
    double timer_ = 0;
    bool nextActive_ = false;
    int32_t activePriority_ = 0;
    HighlightSet current_;
    HighlightSet pending_;
    kestrel::DisplayRef<GameFieldWidget> field_;
    kestrel::DisplayObjectRef primaryFieldObject_;
    // The cells' squares of a frame, kept so drawing reuses the storage.
    std::vector<kestrel::Render2D::Quad> quads_;
    // Set while the extra objects are drawn: one that holds the overlay meets it again there.
    bool stamping_ = false;
};

}  // namespace match3

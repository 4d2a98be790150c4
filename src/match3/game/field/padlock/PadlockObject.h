#pragma once
// The field object of one engine padlock: its cloud over its cells, with the icon of its
// current task in the middle of the cloud's largest open stretch; the cloud breaks up cell by
// cell from the farthest cells towards the icon when the padlock unlocks, and builds up from
// the icon outward when a wave brings the padlock.
//
// Pickups for the padlock's first task fly into the icon; the icon is told the new count
// with the flight's time, so it counts on arrival. The cloud dims while the padlock does not
// count. Pooled; each object gets a new view.
//
// Each step of a sequence leaves a single cloud piece at its cell, an effect object that
// plays the piece's appearing or breaking and goes when that ends.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/pickup/IPickupScoreTarget.h"
#include "match3/game/field/screen/IPickupController.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class EnginePadlock;
class PadlockTask;
class PadlockTaskWrapper;
class PadlockView;
class Sequence;
class TileRendererNode;

class PadlockObject final : public FieldObject,
                            public IPickupController,
                            public IPickupScoreTarget {
public:
    static constexpr int32_t STATE_APPEAR = 0;
    static constexpr int32_t STATE_STAY = 1;
    static constexpr int32_t STATE_DISAPPEAR = 2;
    static constexpr int32_t STATE_DESTROYED = 3;

    struct Cell {
        int32_t row = 0;
        int32_t column = 0;
    };
    // The icon's centre in cells (row, column; halves where a candidate is one cell longer)
    // and the side of the largest square; iconArea 0 (no cells) shows no icon.
    struct IconLocation {
        double row = 0;
        double column = 0;
        int32_t iconArea = 0;
    };

    // Over all cells of the padlock, loaded or not; linear in the cells of its bounding frame
    // for the squares, plus the perimeter of each candidate.
    static IconLocation PlaceIcon(const std::vector<Cell>& cells);
    // The icon's scale: 1 over a square of more than one cell, else 0.75.
    static double IconScale(int32_t iconArea) { return iconArea > 1 ? 1.0 : 0.75; }
    // The cells' positions in the order of a sequence: by squared distance of (column, row) ×
    // cellSize from the centre, nearest first (appearing) or farthest first (disappearing),
    // cells at equal distance in list order.
    static std::vector<size_t> SequenceOrder(const std::vector<Cell>& cells,
                                             const IconLocation& icon, double cellSize,
                                             bool farthestFirst);
    // The seconds between the steps of a sequence of n cells: sample i of the unlock
    // sequence (ticks) over 10000, for i from 0.
    static std::vector<double> StepTimes(const Sequence& unlock, size_t n);
    // Their sum: how long an appearing or wave-removed cloud takes.
    static double SequenceLength(const Sequence& unlock, size_t n);

    // The action of a "#tile" tag from the padlock's effects: "add:<spiral index>" adds a
    // tile request, any other verb withdraws one. An action that is not a verb, a colon and
    // an integer comes from a script mid-frame: it is ignored with a warning naming it
    // (sender "padlock"), never raised.
    struct TileAction {
        bool add = false;
        int32_t spiralIndex = 0;
    };
    static std::optional<TileAction> ParseTileAction(const std::string& action);

    // A padlock object with a new view, active unless the padlock is covered; STATE_STAY.
    static PadlockObject* Make(GameField& field, EnginePadlock& padlock);

    // Places the icon and evaluates the icon and the active look, then freezes them for a
    // clipping camera.
    void onAddedToField(GameField& field) override;
    // The icon is told its padlock is gone and dropped.
    void onRemovedFromField() override;
    // One tile request on the cell's node, kept under the cell's spiral index.
    void addCell(int32_t row, int32_t column);
    void removeCell(int32_t row, int32_t column);
    bool isEmpty() const { return cells_.empty(); }
    // The sequences; spawn and wave removal answer their length in seconds.
    double showSpawn(double delay);
    void showUnlock();
    double showRemovedByWave(double delay);
    // Drops the icon; the next update makes it again with the task's current values.
    void updateTask();
    void onTaskIncrease(PadlockTask* task, int32_t score);
    void onActive(bool) {}
    void onCovered(bool) {}
    // "#tile": "add:<spiral index>" adds a tile request to a loaded cell's node, another verb
    // withdraws one; a malformed action is ignored with a warning.
    void notifyTag(const std::string& tag, const std::string& action) override;
    // Without an icon nothing happens and none is answered; else the layer's flight (or none)
    // and the icon counts when it arrives.
    PickupInstance* pickup(const PickupInstance::Request& request) override;
    // The icon was told when the flight began.
    void addScoreFromPickup(PickupInstance*, int32_t) override {}
    kestrel::DisplayObject* getPickupTarget() override;
    ObjectView* primaryView() const override;
    // The view's matrix is the container transform followed by the view transform, its alpha
    // the product of theirs, so the padlock's animations move and fade the whole cloud.
    void prerender() override;
    void update(double dt) override;
    void dispose() override;

    EnginePadlock* padlock() const { return padlock_; }
    PadlockView* view() const { return view_.get(); }
    // Null while no icon shows; owned by the field's padlock task layer.
    PadlockTaskWrapper* taskWrapper() const { return taskWrapper_; }
    int32_t state() const { return state_; }
    // Field coordinates.
    double centerX() const { return centerX_; }
    double centerY() const { return centerY_; }
    int32_t iconArea() const { return iconArea_; }
    size_t cellCount() const { return cells_.size(); }
    // The cells stepped so far in the running sequence.
    size_t stepped() const { return orderNext_; }

    std::string className() const override { return "match3::PadlockObject"; }

private:
    friend class kestrel::FreeList<PadlockObject>;
    PadlockObject() = default;
    ~PadlockObject() override;

    void onOrderTokenChanged(OrderToken* token) override;
    void invalidateViewSorts() override;
    std::vector<Cell> padlockCells() const;
    void setIconLocation();
    bool shouldShowIcon(bool adding) const;
    void evaluateIcon(bool adding);
    void evaluateActive(bool adding);
    void dropIcon();
    void startSequence(int32_t state, double firstDelay);
    void step(size_t position);

    EnginePadlock* padlock_ = nullptr;
    std::unique_ptr<PadlockView> view_;
    PadlockTaskWrapper* taskWrapper_ = nullptr;
    std::map<int32_t, TileRendererNode*> cells_;
    double centerX_ = 0;
    double centerY_ = 0;
    int32_t iconArea_ = 0;
    int32_t state_ = STATE_STAY;
    std::vector<size_t> cellOrder_;
    std::vector<double> stepTimes_;
    size_t orderNext_ = 0;
    double orderTime_ = 0;
    bool activeCommitted_ = false;
    bool taskCommitted_ = false;
};

}  // namespace match3

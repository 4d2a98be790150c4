#pragma once
// The layer over one board in which the padlocks' task icons are shown: a child of the field
// view's content node, so the icons move and scale with the board. Its subtree runs at
// UpdateRate times its parent's time, the board's own speed, which is also the clock of the
// pickup layer, so an icon counts when the piece flying to it arrives.
//
// It owns its wrappers. Each frame it updates them once in list order; a wrapper that disposes
// itself during the pass leaves the list and the pass goes on with the next one. A wrapper
// that has left the list is freed at the end of the next pass (or with the layer), so a
// wrapper may dispose itself from inside its own calls.

#include <cstddef>
#include <memory>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace match3 {

class GameField;
class PadlockTaskWrapper;
class TaskIcon;

class PadlockTaskOverlay final : public kestrel::DisplayObject {
public:
    static constexpr double UpdateRate = 1.25;

    explicit PadlockTaskOverlay(GameField& presenter);
    ~PadlockTaskOverlay() override;

    // A wrapper for the icon, its root appended to the layer. A layer already disposed
    // refuses it ("overlay_disposed"), and so does one given no icon ("no_icon").
    PadlockTaskWrapper& addTask(std::unique_ptr<TaskIcon> icon);
    // Called by the wrapper when it goes.
    void removeWrapper(PadlockTaskWrapper& wrapper);
    // Disposes and frees every wrapper: the board is reset, none of its icons stays. Called once
    // the board's padlock objects have gone, since they hold their own wrappers.
    void reset();

    // The wrappers in the list, in order.
    std::vector<PadlockTaskWrapper*> wrappers() const;
    size_t wrapperCount() const;
    GameField& presenter() const { return presenter_; }

    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    void dispose() override;

private:
    void disposeWrappers();
    void compact();

    GameField& presenter_;
    // Empty slots are wrappers that left during a pass.
    std::vector<std::unique_ptr<PadlockTaskWrapper>> wrappers_;
    std::vector<std::unique_ptr<PadlockTaskWrapper>> retired_;
    bool updating_ = false;
};

}  // namespace match3

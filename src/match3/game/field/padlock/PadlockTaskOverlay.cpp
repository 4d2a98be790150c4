#include "match3/game/field/padlock/PadlockTaskOverlay.h"

#include <algorithm>
#include <utility>

#include "error/KestrelError.h"
#include "match3/game/field/padlock/PadlockTaskWrapper.h"
#include "match3/game/widget/TaskIcon.h"

namespace match3 {

PadlockTaskOverlay::PadlockTaskOverlay(GameField& presenter) : presenter_(presenter) {
    setUpdateRate(UpdateRate);
}

PadlockTaskOverlay::~PadlockTaskOverlay() {
    // Disposed first, so that no wrapper calls back into lists that are going.
    disposeWrappers();
    retired_.clear();
}

PadlockTaskWrapper& PadlockTaskOverlay::addTask(std::unique_ptr<TaskIcon> icon) {
    if (disposed())
        throw kestrel::KestrelError("overlay_disposed",
                                    "a padlock task icon added to a disposed task layer");
    if (!icon)
        throw kestrel::KestrelError("no_icon",
                                    "a padlock task added to the task layer without an icon");
    wrappers_.push_back(std::make_unique<PadlockTaskWrapper>(*this, std::move(icon)));
    PadlockTaskWrapper& wrapper = *wrappers_.back();
    appendChild(wrapper.root());
    return wrapper;
}

void PadlockTaskOverlay::removeWrapper(PadlockTaskWrapper& wrapper) {
    for (std::unique_ptr<PadlockTaskWrapper>& slot : wrappers_)
        if (slot.get() == &wrapper) {
            retired_.push_back(std::move(slot));
            break;
        }
    if (!updating_)
        compact();
}

void PadlockTaskOverlay::compact() {
    wrappers_.erase(std::remove(wrappers_.begin(), wrappers_.end(), nullptr), wrappers_.end());
}

void PadlockTaskOverlay::disposeWrappers() {
    // Over a copy: each dispose takes its wrapper out of the list (it stays allocated in
    // the retired list).
    for (PadlockTaskWrapper* wrapper : wrappers())
        wrapper->dispose();
}

void PadlockTaskOverlay::reset() {
    disposeWrappers();
    if (!updating_)
        retired_.clear();
}

std::vector<PadlockTaskWrapper*> PadlockTaskOverlay::wrappers() const {
    std::vector<PadlockTaskWrapper*> out;
    for (const std::unique_ptr<PadlockTaskWrapper>& slot : wrappers_)
        if (slot)
            out.push_back(slot.get());
    return out;
}

size_t PadlockTaskOverlay::wrapperCount() const {
    return static_cast<size_t>(std::count_if(wrappers_.begin(), wrappers_.end(),
                                             [](const auto& slot) { return slot != nullptr; }));
}

void PadlockTaskOverlay::doOwnUpdate(double dt) {
    struct Pass {
        explicit Pass(PadlockTaskOverlay& overlay) : overlay(overlay) { overlay.updating_ = true; }
        ~Pass() {
            overlay.updating_ = false;
            overlay.compact();
            overlay.retired_.clear();
        }
        PadlockTaskOverlay& overlay;
    } pass(*this);
    // By index: a wrapper may leave (its slot empties) or be added during the pass.
    for (size_t i = 0; i < wrappers_.size(); ++i)
        if (wrappers_[i])
            wrappers_[i]->update(dt);
}

void PadlockTaskOverlay::dispose() {
    // The wrappers stay allocated until the layer goes: a padlock may still hold its own.
    if (!disposed())
        disposeWrappers();
    kestrel::DisplayObject::dispose();
}

}  // namespace match3

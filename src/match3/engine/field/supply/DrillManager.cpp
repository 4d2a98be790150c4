/*
 * Keeps two lists: the registered drill tasks, and those the task manager currently holds.
 * Registering only changes the first and marks a sync as pending, so several changes in a row cost
 * one sort and one hand-over at the next validation.
 */
#include "match3/engine/field/supply/DrillManager.h"

#include <algorithm>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/level/cover/CoverLayer.h"
#include "utils/VectorSort.h"

namespace match3 {

void DrillManager::reset() {
    active_.clear();
    handed_.clear();
    syncPending_ = false;
}

void DrillManager::updateActives() {
    for (EngineCell* cell : field_.activeCells) {
        if (auto* core = dynamic_cast<CoverDrillCore*>(cell->covers.find(CoverLayer::Drill)))
            core->updateRegistration(field_);
    }
}

void DrillManager::registerTask(DrillTask* task) {
    active_.push_back(task);
    syncPending_ = true;
}

void DrillManager::unregisterTask(DrillTask* task) {
    // A task that was registered but not yet handed over is dropped here alone, and the task
    // manager hears nothing of it.
    active_.erase(std::remove(active_.begin(), active_.end(), task), active_.end());
    auto handed = std::find(handed_.begin(), handed_.end(), task);
    if (handed != handed_.end()) {
        handed_.erase(handed);
        field_.taskManager().unregisterDrill(task);
    }
    syncPending_ = true;
}

void DrillManager::handOver() {
    // Everything is withdrawn first so that registration order equals sorted order: with B handed
    // and A, which sorts first, newly added, the manager receives A, then B.
    for (DrillTask* task : handed_)
        field_.taskManager().unregisterDrill(task);
    handed_.clear();
    kestrel::VectorSort::Sort(
        active_, [](DrillTask* a, DrillTask* b) -> int32_t { return DrillTask::Compare(a, b); });
    for (DrillTask* task : active_) {
        field_.taskManager().registerDrill(task);
        handed_.push_back(task);
    }
    syncPending_ = false;
}

}  // namespace match3

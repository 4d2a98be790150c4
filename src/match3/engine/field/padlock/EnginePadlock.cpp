/*
 * Builds a padlock from a level or a save, ties it to the covers of its cells while it is on a
 * field, and carries it from its finished tasks to its removal. Read and FromLevel fill the cells
 * and tasks; onAdded then gives the padlock its field, which the activity update, the completion
 * check and the event handler need and without which they do nothing. updateActive sets the flag
 * that registerTasks reads, so it has to run first. When checkCompletion finds every task done it
 * queues an event, and processEvent answers that event by asking the padlock manager for the
 * removal.
 */
#include "match3/engine/field/padlock/EnginePadlock.h"

#include <memory>
#include <optional>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverPadlock.h"
#include "match3/engine/field/padlock/EventPadlock.h"
#include "match3/engine/field/padlock/PadlockEventID.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/padlock/PadlockTask.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Coord.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/padlock/Padlock.h"
#include "math/MathExt.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

// Null when the position has no cell or the cell has no padlock cover. The cast relies on the
// Padlock layer holding nothing but CoverPadlock.
CoverPadlock* padlockCoverAt(Field& field, const Coord& at) {
    EngineCell* cell = field.getAnyCell(at.row, at.column);
    return cell ? static_cast<CoverPadlock*>(cell->covers.find(CoverLayer::Padlock)) : nullptr;
}

}  // namespace

EnginePadlock::~EnginePadlock() {
    dispose();
}

EnginePadlock* EnginePadlock::Read(kestrel::IRead& archive) {
    // Held by a unique_ptr until the end, so an exception during reading frees the padlock, and
    // its destructor disposes the tasks read so far.
    auto padlock =
        std::make_unique<EnginePadlock>(archive.readString("guid", std::nullopt).value_or(""));
    if (archive.beginReadList("cells")) {
        while (archive.beginReadListElement()) {
            // Read into a local first: C++ leaves the order of argument evaluation open, and this
            // keeps row ahead of column in the archive.
            const int32_t row = archive.readInt("row", 0);
            padlock->addCell(row, archive.readInt("column", 0));
            archive.endReadListElement();
        }
        archive.endReadList();
    }
    if (archive.beginReadList("tasks")) {
        while (archive.beginReadListElement()) {
            padlock->tasks.push_back(PadlockTask::Read(padlock.get(), archive));
            archive.endReadListElement();
        }
        archive.endReadList();
    }
    return padlock.release();
}

EnginePadlock* EnginePadlock::FromLevel(const Padlock& level) {
    auto padlock = std::make_unique<EnginePadlock>(level.guid);
    std::vector<const Coord*> coords;
    for (const Coord* at : level.getCoords(coords))
        padlock->addCell(at->row, at->column);
    for (const LevelTask& task : level.tasks) {
        const std::string_view id = task.type ? task.type->id : std::string_view();
        padlock->addTask(PadlockTask::TypeFor(*padlock, id), task.count);
    }
    return padlock.release();
}

void EnginePadlock::addCell(int32_t row, int32_t column) {
    // Keeps only the address, so the Coord that Get returns must outlive the padlock. A position
    // added twice is listed twice here but indexed once, and then adds two samples to the unlock
    // delay.
    cells.push_back(&Coord::Get(row, column));
    cellIndex_.insert(kestrel::MathExt::NormalToSpiral(row, column));
    frame_.extend(row, column);
}

void EnginePadlock::addTask(TaskType* type, int32_t count) {
    tasks.push_back(PadlockTask::Make(this, type, 0, count));
}

bool EnginePadlock::hasCell(int32_t row, int32_t column) const {
    // The range-checked index lets callers ask about positions off the board, as coversBorder may
    // at an edge; those give no index and answer false.
    const auto index = kestrel::MathExt::SpiralIndexIfInRange(row, column);
    return index && cellIndex_.count(*index) != 0;
}

void EnginePadlock::onAdded(Field& field) {
    field_ = &field;
    for (const Coord* at : cells) {
        EngineCell* cell = field.getAnyCell(at->row, at->column);
        // A padlock may list positions where the field has no cell; they get no cover and later
        // never count as covered.
        if (!cell)
            continue;
        auto* cover = static_cast<CoverPadlock*>(cell->covers.find(CoverLayer::Padlock));
        if (!cover) {
            cover = CoverPadlock::Make(field);
            cell->putCover(field, cover);
        }
        cover->addPadlock(field, this);
    }
    for (PadlockTask* task : tasks)
        task->onAdded(field);
}

void EnginePadlock::onRemoved(Field& field) {
    if (EventPadlock* unlock = unlockEvent_.get())
        unlock->removeFromQueue();
    unlockEvent_.reset();
    // Makes events that compare the incarnation stale, even if the padlock is added to a field
    // again.
    ++incarnation_;
    for (const Coord* at : cells) {
        if (CoverPadlock* cover = padlockCoverAt(field, *at))
            cover->removePadlock(field, this);
    }
    for (PadlockTask* task : tasks)
        task->onRemoved(field);
    field_ = nullptr;
}

void EnginePadlock::updateActive() {
    if (!field_)
        return;
    const bool inFrame = field_->activeFrame.containsFrame(frame_);
    inFrame_ = inFrame;
    bool covered = false;
    for (const Coord* at : cells) {
        const CoverPadlock* cover = padlockCoverAt(*field_, *at);
        // One cell with another padlock on top is enough: with cells A and B and a later padlock
        // over B alone, A still shows this one, yet the whole padlock is covered and inactive.
        if (cover && cover->getTopPadlock() != this) {
            covered = true;
            break;
        }
    }
    if (covered != covered_) {
        covered_ = covered;
        field_->listener().onPadlockCovered(this, covered);
    }
    const bool active = inFrame_ && !covered_;
    // The listener hears of changes only, and of the covering before the activity that follows
    // from it.
    if (active != active_) {
        active_ = active;
        field_->listener().onPadlockActive(this, active);
    }
}

void EnginePadlock::registerTasks() {
    if (!active_)
        return;
    for (PadlockTask* task : tasks) {
        if (!task->isCompleted())
            task->registerTask();
    }
}

// Runs whatever the activity and completion, so tasks registered earlier can still be withdrawn
// after the padlock has become inactive.
void EnginePadlock::unregisterTasks() {
    for (PadlockTask* task : tasks)
        task->unregisterTask();
}

int32_t EnginePadlock::unlockDelay(const EngineConstants& k) const {
    // Summed in 64 bits and capped at INT32_MAX, so long sequences cannot wrap. With delays 10 and
    // 5 and samples 3, 2 and 1 for three cells, the result is 21.
    int64_t delay = static_cast<int64_t>(k.PadlockUnlockStartDelay) + k.PadlockUnlockEndDelay;
    for (size_t i = 0; i < cells.size(); ++i)
        delay += k.PadlockUnlockSeq.getSample(static_cast<int32_t>(i));
    return delay > INT32_MAX ? INT32_MAX : static_cast<int32_t>(delay);
}

void EnginePadlock::checkCompletion() {
    for (const PadlockTask* task : tasks) {
        if (!task->isCompleted())
            return;
    }
    // The flag keeps a repeated call from queueing a second unlock. Without a field it stays
    // unset, so a later call can still queue one.
    if (completed_ || !field_)
        return;
    completed_ = true;
    Match3Engine& engine = field_->engine();
    EventPadlock* unlock =
        EventPadlock::Make(this, PadlockEventID::Unlock, Event::LAYER_PADLOCK_UNLOCK);
    unlockEvent_ = unlock;
    engine.queueEvent(engine.timestamp() + unlockDelay(field_->constants()), unlock);
    field_->listener().onPadlockUnlocks(this);
}

bool EnginePadlock::isUnlockQueued() const {
    const EventPadlock* unlock = unlockEvent_.get();
    return unlock && unlock->isQueued();
}

void EnginePadlock::processEvent(Match3Engine& engine, int32_t, const PadlockEventID& id) {
    // Ids are compared by address, so an event has to carry the shared Unlock object itself, not a
    // copy.
    if (&id != &PadlockEventID::Unlock || !field_)
        return;
    // Dropped before the removal, so that onRemoved finds no event to withdraw while this one is
    // being processed. The listener is told while the padlock still has its field.
    unlockEvent_.reset();
    engine.listener().onPadlockRemoved(this);
    engine.field().padlockManager().remove(this);
}

bool EnginePadlock::coversBorder(const EngineBorder& border) const {
    // For a border at row 2, column 3 whose side has offsets 0 and 1, the cells tested are (2, 3)
    // and (2, 4).
    const Side& side = border.side();
    return hasCell(border.row(), border.column()) &&
           hasCell(border.row() + side.offsetRow, border.column() + side.offsetColumn);
}

// Uses the keys that Read expects. The frame and the cell index are not stored, as addCell
// rebuilds them; the activity and completion flags and the queued unlock are not written either.
void EnginePadlock::save(kestrel::IStore& store) const {
    store.storeText("guid", guid);
    store.storeListBegin("cells");
    for (const Coord* at : cells) {
        store.storeListElementBegin();
        store.storeInt("row", at->row);
        store.storeInt("column", at->column);
        store.storeListElementEnd();
    }
    store.storeListEnd();
    store.storeListBegin("tasks");
    for (const PadlockTask* task : tasks) {
        store.storeListElementBegin();
        task->save(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

// Can run twice, as the destructor calls it again: the emptied lists leave nothing to dispose. It
// does not touch the covers; onRemoved needs the cell list for that and so has to come earlier.
void EnginePadlock::dispose() {
    for (PadlockTask* task : tasks)
        task->dispose();
    tasks.clear();
    cells.clear();
    cellIndex_.clear();
}

}  // namespace match3

/*
 * Counts down a two-piece drill and fires it. The core holds the count, colour and side; neither
 * piece stores a pointer to the other, and each finds its partner by looking one cell along or
 * against the side. Field callbacks lead to updateRegistration, which puts the core's DrillTask
 * into the drill manager or takes it out. Score events arrive through that task and lower the
 * count; at zero an ActivateID tick is queued, and activate then fires the arrows, destroys the
 * pieces and hits their cells.
 */
#include "match3/engine/field/cover/CoverDrill.h"

#include <algorithm>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/SideKeys.h"
#include "match3/engine/field/supply/DrillManager.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/level/Color.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

namespace {

// The colour task named after the level colour the engine colour stands for ("purple" to
// "yellow", and "super" for the super colour), or none.
TaskType* colorTask(const EngineColor* color) {
    if (!color || !color->editorColor)
        return nullptr;
    return TaskTypeRegistry::Get(color->editorColor->getName());
}

bool isUncovered(const EngineCell* cell) {
    // Judged by the top cover alone: its layer number must not be below Drill, which the drill
    // itself meets when it is on top. A null cell or one without covers fails.
    return cell && cell->covers.top && cell->covers.top->getLayer() >= CoverLayer::Drill;
}

}  // namespace

bool DrillTask::isCompleted() const {
    return owner_.count == 0;
}

TaskType* DrillTask::getTaskType() const {
    return owner_.taskType;
}

void DrillTask::onScoreGoalEvent(Field& field, GoalEvent& event, int32_t count) {
    owner_.onScoreGoalEvent(field, event, count);
}

int32_t DrillTask::getTargetCount() const {
    return owner_.count;
}

int32_t DrillTask::Compare(const DrillTask* a, const DrillTask* b) {
    if (a == b)
        return 0;
    if (a->owner_.priority != b->owner_.priority)
        return a->owner_.priority < b->owner_.priority ? -1 : 1;
    return Field::CompareCells(a->owner_.cell, b->owner_.cell);
}

const CoverEventID CoverDrillCore::ActivateID{"activate"};

CoverDrillCore* CoverDrillCore::Make(Field& field, const EngineColor* color, const Side* side,
                                     int32_t count, int32_t priority) {
    if (!side || !side->straight)
        RefuseSide(InvalidSide, "A drill", side);
    // Side and task are both checked before Take, so a refused drill takes no object out of the
    // pool.
    TaskType* type = colorTask(color);
    if (!type) {
        const Color* shown = color ? color->editorColor : nullptr;
        throw EngineExternalError(NoTask, "A drill of colour '" +
                                              std::string(shown ? shown->getName() : "none") +
                                              "' has no colour task to count");
    }
    CoverDrillCore* core = Take();
    core->initializeCover(field);
    core->side = side;
    core->color = color;
    core->count = count;
    core->priority = priority;
    core->taskType = type;
    core->registered = false;
    core->activated = false;
    return core;
}

CoverDrillCore* CoverDrillCore::Read(Field& field, kestrel::IRead& archive) {
    const Side* side = ReadStraightSide(archive, "side");
    if (!side)
        RefuseSide(InvalidSide, "A saved drill", nullptr);
    const int32_t index = archive.readInt("color", 0);
    // An index outside 0 to Count - 1 becomes a null colour, which Make then refuses with NoTask.
    const EngineColor* color =
        index >= 0 && index < EngineColor::Count ? field.engine().colors().atIndex(index) : nullptr;
    const int32_t count = archive.readInt("count", 0);
    const int32_t priority = archive.readInt("priority", 0);
    return Make(field, color, side, count, priority);
}

void CoverDrillCore::dispose() {
    // This only resets the flag. The task leaves the manager in onBeforeRemovedFromField, so that
    // has to run first for a registered core.
    registered = false;
    activated = false;
    Cover::dispose();
    giveBack();
}

int32_t CoverDrillCore::getLayer() const {
    return CoverLayer::Drill;
}

void CoverDrillCore::save(kestrel::IStore& store) const {
    StoreSide(store, "side", side);
    // The colour is not null here, because Make refuses a drill without one.
    store.storeInt("color", color->index);
    store.storeInt("count", count);
    store.storeInt("priority", priority);
}

CoverDrillBit* CoverDrillCore::bit(Field& field) const {
    if (!cell)
        return nullptr;
    EngineCell* at =
        field.getAnyCell(cell->row + side->offsetRow, cell->column + side->offsetColumn);
    // The cast gives null when the drill layer there holds something other than a bit, such as the
    // core of another drill.
    return at ? dynamic_cast<CoverDrillBit*>(at->covers.find(CoverLayer::Drill)) : nullptr;
}

void CoverDrillCore::enumerate_pieces(Field& field, std::vector<Cover*>& out) {
    out.push_back(this);
    if (CoverDrillBit* b = bit(field))
        out.push_back(b);
}

void CoverDrillCore::onPreMove(Field& field) {
    Cover::onPreMove(field);
    updateRegistration(field);
}

void CoverDrillCore::validate(Field& field) {
    Cover::validate(field);
    updateRegistration(field);
}

void CoverDrillCore::onBeforeRemovedFromField(Field& field) {
    // Leaving the field unregisters without a report.
    if (registered) {
        field.drillManager().unregisterTask(&task);
        registered = false;
    }
    Cover::onBeforeRemovedFromField(field);
}

bool CoverDrillCore::shouldBeRegistered(Field& field) const {
    // A drill counts only in an active cell, with chips left to count and nothing over either
    // piece. A missing bit does not stop it, and the bit's cell is not asked whether it is active.
    if (!cell || !cell->active || count <= 0 || !isUncovered(cell))
        return false;
    const CoverDrillBit* b = bit(field);
    return !b || isUncovered(b->cell);
}

void CoverDrillCore::updateRegistration(Field& field) {
    const bool want = shouldBeRegistered(field);
    if (want == registered)
        return;
    // Set before the listener and the manager are called, so a nested call that wants the same
    // state returns early instead of registering twice.
    registered = want;
    field.listener().onDrillRegistrationChanged(this, want);
    if (want)
        field.drillManager().registerTask(&task);
    else
        field.drillManager().unregisterTask(&task);
}

void CoverDrillCore::onScoreGoalEvent(Field& field, GoalEvent& event, int32_t score) {
    if (count == 0)
        return;
    // The count cannot go below zero: with 3 left and a score of 5, 3 are taken and the listener
    // is told 3.
    const int32_t taken = std::min(count, score);
    count -= taken;
    field.listener().onDrillScore(this, &event, taken);
    // Reached at most once per countdown, since later calls return at the top when the count is 0.
    if (count == 0) {
        queueTick(field, field.engine().timestamp() + field.constants().DrillActivateDelay,
                  ActivateID);
        field.listener().onDrillActivates(this);
        field.goalWatcher().raiseCoverEvent(GoalEventType::DrillActivated, this);
    }
    // At zero this unregisters the task at once, without waiting for the activation tick.
    updateRegistration(field);
}

void CoverDrillCore::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    if (&id == &ActivateID)
        activate(field);
    else
        Cover::processTick(timestamp, field, id);
}

void CoverDrillCore::activate(Field& field) {
    // The tick comes after a delay, and the core may have no cell by then.
    if (!cell)
        return;
    // Set on both pieces before the arrows and hits, because isTransparentForJam answers from this
    // flag.
    activated = true;
    CoverDrillBit* b = bit(field);
    if (b)
        b->activated = true;
    // Without a bit, the arrows start from the core's own cell.
    EngineCell* start = b ? b->cell : cell;
    int32_t flags = HitSource::FLAG_DESTROY | HitSource::FLAG_SEPARATE_MULTIHIT |
                    HitSource::FLAG_DRILL_PENETRATING | HitSource::FLAG_BYPASS_TAG;
    // One of the two cells being a source is enough for the arrows and the drill's own hits to
    // carry jam; the same goes for the energy cube below.
    if (cell->isJamSource(field) || start->isJamSource(field))
        flags |= HitSource::FLAG_JAM;
    if (cell->isEnergycubeSource(field) || start->isEnergycubeSource(field))
        flags |= HitSource::FLAG_ENERGYCUBE;
    HitSource* hit = HitSource::Make(HitSource::ID_DRILL, color->colorMask, 0, flags, cell);
    // Both arrows take the same path but have their own tags, and the second is marked with
    // FLAG_DRILL_SECOND.
    field.addTrigger(ArrowTrigger::Make(start, color->colorMask, *side, ArrowTrigger::Drill,
                                        field.makeNextTag(), false, flags));
    field.addTrigger(ArrowTrigger::Make(start, color->colorMask, *side, ArrowTrigger::Drill,
                                        field.makeNextTag(), false,
                                        flags | HitSource::FLAG_DRILL_SECOND));
    const int32_t destroyTime = field.constants().DrillDestroyTime;
    destroy(field, destroyTime);
    if (b)
        b->destroy(field, destroyTime);
    // The loop works from locals, so it does not depend on the pieces still being in their cells
    // after destroy and the first hits.
    EngineCell* own = cell;
    for (int pass = 0; pass < 2; ++pass) {
        // The two cells share a tag within a pass and the second pass gets a new one. That makes
        // four hits with a bit and two without.
        hit->tag = field.makeNextTag();
        field.doSingleCellHit(own, hit);
        if (b)
            field.doSingleCellHit(start, hit);
    }
    hit->dispose();
}

CoverDrillBit* CoverDrillBit::Make(Field& field, const Side* side) {
    if (!side || !side->straight)
        RefuseSide(CoverDrillCore::InvalidSide, "A drill bit", side);
    CoverDrillBit* bit = Take();
    bit->initializeCover(field);
    bit->side = side;
    bit->activated = false;
    return bit;
}

CoverDrillBit* CoverDrillBit::Read(Field& field, kestrel::IRead& archive) {
    const Side* side = ReadStraightSide(archive, "side");
    if (!side)
        RefuseSide(CoverDrillCore::InvalidSide, "A saved drill bit", nullptr);
    return Make(field, side);
}

void CoverDrillBit::dispose() {
    activated = false;
    Cover::dispose();
    giveBack();
}

int32_t CoverDrillBit::getLayer() const {
    return CoverLayer::Drill;
}

void CoverDrillBit::save(kestrel::IStore& store) const {
    StoreSide(store, "side", side);
}

CoverDrillCore* CoverDrillBit::core(Field& field) const {
    if (!cell)
        return nullptr;
    // The mirror of CoverDrillCore::bit: with an offset of one column to the right, a bit in
    // column 4 looks for its core in column 3.
    EngineCell* at =
        field.getAnyCell(cell->row - side->offsetRow, cell->column - side->offsetColumn);
    return at ? dynamic_cast<CoverDrillCore*>(at->covers.find(CoverLayer::Drill)) : nullptr;
}

void CoverDrillBit::enumerate_pieces(Field& field, std::vector<Cover*>& out) {
    // The piece that was asked comes first, so the core is not always at the front; isMainPiece
    // tells the two apart.
    out.push_back(this);
    if (CoverDrillCore* c = core(field))
        out.push_back(c);
}

void CoverDrillBit::validate(Field& field) {
    Cover::validate(field);
    // The core's registration also depends on what covers the bit's cell, so the bit has the core
    // check again.
    if (CoverDrillCore* c = core(field))
        c->updateRegistration(field);
}

}  // namespace match3

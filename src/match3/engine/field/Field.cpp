#include "match3/engine/field/Field.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3EnginePreset.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/EventColorUnlock.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/EventChipTick.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/generator/PseudoGenerator.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/field/tile/TileSet.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/MatchCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/engine/move/MoveFailReason.h"
#include "match3/engine/move/SwapMatchShape.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/observer/SwapEvent.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/engine/trigger/NukePattern.h"
#include "match3/engine/trigger/Trigger.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/Side.h"
#include "utils/VectorSort.h"

namespace match3 {

Field::Field(Match3Engine& engine)
    : goalWatcher(*this),
      taskManager(*this),
      reshuffler(*this),
      swapManager(*this),
      subchipFlow(*this),
      growables(*this),
      belt_mover(*this),
      birdManager(*this),
      bloopletManager(*this),
      clamManager(*this),
      jewelManager(*this),
      magicBoxManager(*this),
      drillManager(*this),
      padlockManager(*this),
      liquidManager(*this),
      postTurnQueue(*this),
      waveGenerator(*this),
      specialGeneration(*this),
      portals(*this),
      generators(*this),
      roadBuilder(*this),
      missileLauncher(*this),
      singularityLauncher(*this),
      boosters(*this),
      matchScanner(engine, *this),
      colorizer(*this),
      adhocColors(engine.colors()),
      comboResponder(*this),
      engine_(engine) {
    for (const Combo* combo : Combo::List)
        comboResponder.addCombo(*combo);
    attachMoveEvaluation();
}

void Field::attachMoveEvaluation() {
    reshuffler.setMoveEvaluation(
        [this](EngineCell& cell, int32_t row, int32_t column) {
            return swapManager.evaluateSwapValidity(cell.row, cell.column, row, column);
        },
        [this](EngineCell& cell) { return swapManager.evaluateUseValidity(cell.row, cell.column); });
}

Field::~Field() {
    reset();
}

IMatch3EngineListener& Field::listener() const {
    return engine_.listener();
}

const EngineConstants& Field::constants() const {
    return engine_.constants();
}

ColorSet& Field::colorSet() {
    return engine_.colors();
}

EngineRNG& Field::engineRng() {
    return engine_.rng();
}

int32_t Field::maxRolls() const {
    return constants().MaxRolls;
}

const CellColorWeight* Field::colorWeightOf(EngineCell& cell) const {
    return cell.colorWeight();
}

bool Field::hasMatchAround(EngineCell& cell) {
    MatchScanner::Batch batch(matchScanner);
    matchScanner.scanMatchesAround(cell);
    return matchScanner.hasMatch();
}

bool Field::isInDarkArea(const EngineCell& cell) const {
    const HintConfig& hint = engine_.hint();
    return hint.highlightActive && !hint.highlight.has(cell.row, cell.column);
}

bool Field::growsIntoEmptyCell() const {
    const Match3EnginePreset* preset = engine_.preset();
    return preset && preset->growsIntoEmptyCell();
}

void Field::reset() {
    lockedMatchColors.fill(0);
    lockedGeneratorColors.fill(0);
    lockedSelectionColors.fill(0);
    decor.reset();
    goalCounterMissile.reset();
    goalWatcher.reset();
    taskManager.reset();
    colorIncrease = 0;
    valeSplashPhase = 0;
    wavesSpawnedCount = 0;
    // Running triggers still watch cells: they leave them before the cells are released.
    std::vector<Trigger*> running;
    running.swap(triggers_);
    for (Trigger* trigger : running) {
        trigger->fieldIndex = -1;
        trigger->dispose();
    }
    flowQueue_.clear();
    touched_.clear();
    cellList_.clear();
    activeCells.clear();
    activeGrid.clear();
    cellSet.reset();
    borderSet.reset();
    fossils.reset();
    swapManager.reset();
    activeFrame.clear();
    colorizer.reset();
    waveGenerator.reset();
    specialGeneration.reset();
    portals.reset();
    generators.reset();
    subchipFlow.reset();
    generator_context.reset();
    liquidManager.reset();
    padlockManager.reset();
    drillManager.reset();
    magicBoxManager.reset();
    clamManager.reset();
    jewelManager.reset();
    for (PseudoGenerator* generator : pseudoGenerators)
        generator->dispose();
    pseudoGenerators.clear();
    dig_marker.initialize();
    usesBubblesOverride = false;
    hasAnyPlate = false;
}

EngineBorder* Field::getActiveBorder(int32_t row, int32_t column, const Side& side) const {
    const int64_t nr = static_cast<int64_t>(row) + side.offsetRow;
    const int64_t nc = static_cast<int64_t>(column) + side.offsetColumn;
    const bool neighbourInside =
        nr >= INT32_MIN && nr <= INT32_MAX && nc >= INT32_MIN && nc <= INT32_MAX &&
        activeFrame.contains(static_cast<int32_t>(nr), static_cast<int32_t>(nc));
    if (!activeFrame.contains(row, column) && !neighbourInside)
        return nullptr;
    return getAnyBorder(row, column, side);
}

void Field::getActiveCells(std::vector<EngineCell*>& out) const {
    out.insert(out.end(), activeCells.begin(), activeCells.end());
}

std::vector<EngineCell*>& Field::getShuffledActiveCells() {
    cellList_.assign(activeCells.begin(), activeCells.end());
    const int32_t n = static_cast<int32_t>(cellList_.size());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = engine_.rng().nextInt(n);
        if (i != j)
            std::swap(cellList_[static_cast<size_t>(i)], cellList_[static_cast<size_t>(j)]);
    }
    return cellList_;
}

void Field::checkFrameSize(int64_t minRow, int64_t minColumn, int64_t maxRow, int64_t maxColumn) {
    const int64_t rows = maxRow - minRow + 1;
    const int64_t columns = maxColumn - minColumn + 1;
    if (rows < 1 || columns < 1 || rows > MaxFrameSide || columns > MaxFrameSide) {
        throw EngineExternalError(
            "active_frame_too_large",
            "Active frame rows " + std::to_string(minRow) + " to " + std::to_string(maxRow) +
                ", columns " + std::to_string(minColumn) + " to " + std::to_string(maxColumn) +
                " must span 1 to " + std::to_string(MaxFrameSide) + " rows and columns");
    }
}

void Field::buildActiveFrame(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) {
    activeFrame.clear();
    for (int32_t r = minRow; r <= maxRow; ++r) {
        for (int32_t c = minColumn; c <= maxColumn; ++c) {
            if (getAnyCell(r, c))
                activeFrame.extend(r, c);
            if (c == maxColumn)
                break;
        }
        if (r == maxRow)
            break;
    }
    if (activeFrame.isEmpty())
        throw EngineExternalError("active_frame_empty", "Invalid start zone");
    fillActiveFrame();
}

void Field::setActiveFrame(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) {
    checkFrameSize(minRow, minColumn, maxRow, maxColumn);
    activeFrame.setFrom(minRow, minColumn, maxRow, maxColumn);
    updateActiveFrame();
}

void Field::updateActiveFrame() {
    fillActiveFrame();
    padlockManager.updateActives();
    drillManager.updateActives();
    engine_.queueRescan();
}

void Field::moveFieldFrame(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) {
    const int32_t r0 = minRow < maxRow ? minRow : maxRow;
    const int32_t r1 = minRow < maxRow ? maxRow : minRow;
    const int32_t c0 = minColumn < maxColumn ? minColumn : maxColumn;
    const int32_t c1 = minColumn < maxColumn ? maxColumn : minColumn;
    checkFrameSize(r0, c0, r1, c1);
    engine_.resetRoom();
    activeFrame.setFrom(r0, c0, r1, c1);
    fillActiveFrame();
    listener().onMoveFieldFrame(&activeFrame);
    engine_.onCameraMoved();
    padlockManager.updateActives();
    drillManager.updateActives();
    engine_.queueRescan();
}

void Field::fillActiveFrame() {
    activeGrid.clear();
    for (size_t i = activeCells.size(); i-- > 0;) {
        EngineCell* cell = activeCells[i];
        if (!activeFrame.contains(cell->row, cell->column))
            cell->onLeaveActiveFrame();
        cell->becomesInactive(*this);
        cell->activeIndex = -1;
    }
    activeCells.clear();
    if (!activeFrame.isEmpty()) {
        activeGrid.reserve(static_cast<size_t>(activeFrame.rows()) *
                           static_cast<size_t>(activeFrame.columns()));
        for (int32_t r = activeFrame.minRow;; ++r) {
            for (int32_t c = activeFrame.minColumn;; ++c) {
                EngineCell* cell = getAnyCell(r, c);
                if (cell) {
                    cell->activeIndex = static_cast<int32_t>(activeCells.size());
                    activeCells.push_back(cell);
                    cell->becomesActive(*this);
                }
                activeGrid.push_back(cell);
                if (c == activeFrame.maxColumn)
                    break;
            }
            if (r == activeFrame.maxRow)
                break;
        }
    }
    subchipFlow.rebind();
    drillManager.validate();
    magicBoxManager.validate();
}

void Field::setZoneDisabled(const EngineZone& zone, bool flag) {
    for (EngineCell* cell : cellSet.allCells()) {
        if (zone.contains(cell->column, cell->row))
            cell->disabled = flag;
    }
}

void Field::initializeTurn(int32_t turn) {
    toposort();
    rescanGenerators();
    flowQueue_.clear();
    reshufflesThisTurn = 0;
    ultimateUnlockTime = 0;
    hitchainsUnlockTime = 0;
    omniUsedColorMask = 0;
    swapSubmitLock = -1;
    const bool canGrow = turn != 0;
    chocolateCanGrow = hotlavaCanGrow = grassCanGrow = gumCanGrow = canGrow;
    belt_mover.initializeTurn(turn);
    clamManager.initializeTurn(turn);
    jewelManager.initialzeTurn(turn);
    missileLauncher.initializeTurn();
    startingFrame.copyFrom(activeFrame);
    nextTag = 1;
    fastComplete = false;
    subchipFlow.rebind();
    for (EngineCell* cell : cellSet.allCells()) {
        cell->initializeTurn(*this);
        cell->randomOrder = randomOrderRng.nextInt(65536);
        cell->queueIndex = -1;
        cell->reachType = EngineCell::REACH_NONE;
        cell->touched = false;
        invalidateCell(*cell);
    }
    for (EngineBorder* border : borderSet.allBorders())
        border->initializeTurn(*this);
    validateQueuedCells();
    fossils.initializeTurn();
    generators.initializeTurn();
}

void Field::finalizeTurnPreSwap(int32_t turn) {
    while (growables.grow()) {
    }
    clamManager.initializeTurnPreSwap(turn);
    jewelManager.initializeTurnPreSwap(turn);
    chocolateCanGrow = hotlavaCanGrow = grassCanGrow = gumCanGrow = true;
    birdManager.wakeUp();
    bloopletManager.sleep();
    for (EngineCell* cell : activeCells) {
        if (cell->incomingChip)
            cell->incomingChip->onPreMove(*this);
        cell->tiles.onPreMove(*this);
        cell->covers.onPreMove(*this);
    }
}

void Field::fullscan() {
    toposort();
    rescanEdgeGenerators();
    rescanGenerators();
    generators.adjust();
    for (PseudoGenerator* generator : pseudoGenerators)
        generator->adjust(*this);
    for (EngineCell* cell : activeCells) {
        if (auto* character = dynamic_cast<CharacterChip*>(cell->currentChip))
            character->decideDirection(*this);
    }
    for (EngineCell* cell : cellSet.allCells()) {
        if (cell->incomingChip)
            cell->incomingChip->onPostFullscan(*this);
    }
    subchipFlow.fullscan();
    flowQueue_.clear();
    for (EngineCell* cell : cellSet.allCells()) {
        cell->queueIndex = -1;
        cell->reachType = EngineCell::REACH_NONE;
        invalidateCell(*cell);
    }
    processTick();
}

void Field::postTurn() {
    // A script's fast-forward skips the pass, shuffle included, for this turn only.
    if (fastComplete) {
        fastComplete = false;
        return;
    }
    postTurnQueue.reset(constants().PostExplodeDelay);
    std::vector<EngineCell*>& cells = getShuffledActiveCells();
    for (EngineCell* cell : cells)
        cell->postTurn(*this, postTurnQueue);
    cells.clear();
    // During the splash, a post-turn that set off a chip counts as one more splash phase.
    if (valeSplashPhase != 0 && !postTurnQueue.isEmpty()) {
        ++valeSplashPhase;
        adjustColorsToPhase();
    }
}

void Field::turnCleanup() {
    if (engine_.turn() == 0)
        return;
    birdManager.wakeUp();
    bloopletManager.sleep();
}

bool Field::needValeSplash() {
    for (EngineCell* cell : activeCells) {
        if (cell->needValeSplash(*this))
            return true;
    }
    return false;
}

void Field::valeSplash() {
    ++valeSplashPhase;
    adjustColorsToPhase();
    std::vector<EngineCell*>& cells = getShuffledActiveCells();
    postTurnQueue.reset(constants().ValeSplashDelay);
    for (EngineCell* cell : cells)
        cell->valeSplash(*this, postTurnQueue);
    cells.clear();
}

void Field::adjustColorsToPhase() {
    if (valeSplashPhase < 0 || valeSplashPhase >= static_cast<int32_t>(ValeSplashIncreases.size()))
        return;
    if (ValeSplashIncreases[static_cast<size_t>(valeSplashPhase)] == 0)
        return;
    ++colorIncrease;
    adjustGenerators();
}

void Field::adjustGenerators() {
    generators.adjust();
    for (PseudoGenerator* generator : pseudoGenerators)
        generator->adjust(*this);
}

void Field::finalizeTurn() {
    for (EngineCell* cell : cellSet.allCells())
        cell->finalizeTurn(*this);
}

void Field::touchCell(EngineCell& cell) {
    if (cell.touched)
        return;
    cell.touched = true;
    touched_.push_back(&cell);
}

EventChipTick* Field::queueChipEvent(Chip* chip, const ChipEventID& id, int32_t timestamp) {
    EventChipTick* event = EventChipTick::Make(chip, id, Event::LAYER_CHIP_TICK);
    engine_.queueEvent(timestamp, event);
    return event;
}

EventChipTick* Field::queueChipEventAfter(Chip* chip, const ChipEventID& id, int32_t delta) {
    return queueChipEvent(chip, id, engine_.timestamp() + delta);
}

EventChipTick* Field::queueChipEventAfterFall(Chip* chip, const ChipEventID& id, int32_t delta) {
    if (chip->isFalling())
        delta += chip->fallEndTimestamp - engine_.timestamp();
    if (chip->targetCell)
        lockCell(*chip->targetCell, delta);
    return queueChipEventAfter(chip, id, delta);
}

void Field::lockCell(EngineCell& cell, int32_t time) {
    cell.lock(*this, time);
}

void Field::lockCellMatch(EngineCell& cell, int32_t time) {
    lockCell(cell, time);
    if (cell.currentChip)
        cell.currentChip->lockMatching(*this, time);
}

bool Field::shouldApplyExplosionLock(const EngineCell* cell) const {
    if (!cell || cell->isChipFallingInto())
        return false;
    return cell->incomingChip != nullptr || cell->covers.hasAny();
}

void Field::applyRayLock(int32_t row, int32_t column, int32_t delay, const Side& side,
                         bool hardLock) {
    int32_t time = delay + constants().ArrowLockTime;
    int32_t k = 0;
    EngineCell* current = nullptr;
    while (activeFrame.contains(row, column)) {
        if (current && shouldApplyExplosionLock(current))
            lockCell(*current, time);
        else if (!hardLock)
            return;
        row += side.offsetRow;
        column += side.offsetColumn;
        current = getActiveCell(row, column);
        time += constants().LineArrowDragEq.getSample(k);
        ++k;
    }
}

void Field::applyLineLock(EngineCell& cell, int32_t delay, const Side& direction, bool hardLock) {
    const bool horizontal = direction.offsetRow == 0;
    const Side& first = horizontal ? Side::Left : Side::Top;
    const Side& second = horizontal ? Side::Right : Side::Bottom;
    applyRayLock(cell.row, cell.column, delay, first, hardLock);
    applyRayLock(cell.row, cell.column, delay, second, hardLock);
}

void Field::applyExplosionLock(EngineCell& cell, const ExplosionPattern& pattern, int32_t delay) {
    int32_t time = delay;
    for (const ExplosionWavePattern& wave : pattern.waves()) {
        time += wave.time;
        if (!wave.pattern)
            continue;
        for (const CellOffset* offset : wave.pattern->pattern) {
            EngineCell* target =
                getActiveCell(cell.row + offset->row, cell.column + offset->column);
            if (shouldApplyExplosionLock(target))
                lockCell(*target, time);
        }
    }
}

int32_t Field::applyExplosionSameLock(EngineCell& cell, const ExplosionPattern& pattern,
                                      int32_t delay) {
    int32_t time = delay;
    for (const ExplosionWavePattern& wave : pattern.waves())
        time += wave.time;
    for (const ExplosionWavePattern& wave : pattern.waves()) {
        if (!wave.pattern)
            continue;
        for (const CellOffset* offset : wave.pattern->pattern) {
            EngineCell* target =
                getActiveCell(cell.row + offset->row, cell.column + offset->column);
            if (shouldApplyExplosionLock(target))
                lockCell(*target, time);
        }
    }
    return time;
}

void Field::fillColorCounts() {
    adhocColors.clear();
    for (EngineCell* cell : activeCells) {
        if (cell->currentChip) {
            if (const EngineColor* color = cell->currentChip->getColor())
                adhocColors.addWeight(color->index, 1);
        }
    }
}

bool Field::isCollectable(const EngineCell& cell, const EngineColor* test_color) {
    Chip* chip = cell.incomingChip;
    return chip && chip->getColor() && cell.covers.canAccessThroughAll(*this) &&
           chip->willBeCapturedByColorExplosion(test_color);
}

int32_t Field::countCapturable(const EngineColor* color, const EngineColor* test_color) {
    int32_t count = 0;
    for (EngineCell* cell : activeCells) {
        if (isCollectable(*cell, test_color) && cell->incomingChip->getColor() == color &&
            !cell->incomingChip->isCaptured()) {
            ++count;
        }
    }
    return count;
}

EngineColor* Field::getMostCommonColorForCapture(int32_t preferredColors, int32_t forbiddenColors,
                                                 const EngineColor* test_color) {
    fillColorCounts();
    const int32_t locked = getLockedSelectionMask();
    preferredColors &= ~(locked | omniUsedColorMask);
    const int32_t rounds[3] = {preferredColors & ~forbiddenColors, ~(forbiddenColors | locked),
                               ~forbiddenColors};
    EngineColor* best = nullptr;
    int32_t bestCount = -1;
    for (int32_t round = 0; round < 3; ++round) {
        adhocColors.begin(rounds[round] & EngineColor::AllMask);
        while (EngineColor* color = adhocColors.takeNext(engine_.rng())) {
            const int32_t count = countCapturable(color, test_color);
            if (count > bestCount) {
                best = color;
                bestCount = count;
            }
        }
        if (round < 2 && bestCount > 0)
            return best;
    }
    return best;
}

int32_t Field::findMostCommonColors(int32_t preferredColors, int32_t forbiddenColors,
                                    const EngineColor* test_color) {
    fillColorCounts();
    const int32_t locked = getLockedSelectionMask();
    preferredColors &= ~(locked | omniUsedColorMask);
    const int32_t rounds[3] = {preferredColors & ~forbiddenColors, ~(forbiddenColors | locked),
                               ~forbiddenColors};
    int32_t mask = 0;
    int32_t bestCount = -1;
    for (int32_t round = 0; round < 3; ++round) {
        adhocColors.begin(rounds[round] & EngineColor::AllMask);
        while (EngineColor* color = adhocColors.takeFirst()) {
            const int32_t count = countCapturable(color, test_color);
            if (count > bestCount) {
                mask = color->colorMask;
                bestCount = count;
            } else if (count == bestCount) {
                mask |= color->colorMask;
            }
        }
        if (round < 2 && bestCount > 0)
            return mask;
    }
    return mask;
}

void Field::collectChipsWithColor(const EngineColor* color, const EngineColor* test_color) {
    if (!color)
        return;
    for (EngineCell* cell : activeCells) {
        if (isCollectable(*cell, test_color) && cell->incomingChip->getColor() == color)
            collectedChips.push_back(cell->incomingChip);
    }
}

std::vector<Chip*>& Field::collectAllColoredChips(int32_t forbiddenColors,
                                                  const EngineColor* test_color) {
    collectedChips.clear();
    for (EngineCell* cell : activeCells) {
        if (isCollectable(*cell, test_color) &&
            (cell->incomingChip->getColor()->colorMask & forbiddenColors) == 0) {
            collectedChips.push_back(cell->incomingChip);
        }
    }
    return collectedChips;
}

void Field::replaceChip(Chip* chip, Chip* newChip, bool countAsDestroyed) {
    if (!chip || (!chip->currentCell && !chip->targetCell))
        return;
    if (countAsDestroyed)
        chip->onDestroy(*this, 0);
    // A chip on its way between cells shares its cells' slots with other chips: the new chip
    // takes over exactly its slots and its fall.
    if (chip->isBetweenCells()) {
        chip->swapCovers(*newChip);
        chip->passPlaceTo(*newChip);
        return;
    }
    EngineCell* cell = chip->currentCell;
    chip->extractFromCell(*this);
    chip->swapCovers(*newChip);
    cell->putChip(*this, newChip);
}

void Field::lockUltimate(int32_t delay) {
    const int32_t until = engine_.timestamp() + delay;
    if (until > ultimateUnlockTime)
        ultimateUnlockTime = until;
    clamManager.delayToggleUntil(until);
}

bool Field::isUltimateLocked() const {
    return ultimateUnlockTime > engine_.timestamp();
}

int32_t Field::adjustUltimateExplodeTime(int32_t delay) const {
    const int32_t left = ultimateUnlockTime - engine_.timestamp();
    return delay > left ? delay : left;
}

void Field::lockThroughCell(EngineCell& cell, int32_t timestamp) {
    if (timestamp <= cell.throughReleaseTimestamp)
        return;
    cell.throughReleaseTimestamp = timestamp;
    if (EventCellUnlock* pending = cell.unlockThroughEvent.get())
        pending->removeFromQueue();
    EventCellUnlock* event = EventCellUnlock::Make(&cell, EventCellUnlock::Through);
    cell.unlockThroughEvent = event;
    engine_.queueEvent(timestamp, event);
}

void Field::unlockThroughCell(EngineCell& cell) {
    cell.throughReleaseTimestamp = 0;
    cell.unlockThroughEvent.reset();
    invalidateCell(cell);
    for (CellEdge* e = cell.ingoingFirst; e; e = e->nextIngoing) {
        if (e->source)
            invalidateCell(*e->source);
    }
    for (CellEdge* e = cell.outgoingFirst; e; e = e->nextOutgoing) {
        if (e->target)
            invalidateCell(*e->target);
    }
}

void Field::lockColors(std::array<int32_t, 8>& counters, int32_t colorMask, int32_t time,
                       int32_t type) {
    engine_.queueEvent(engine_.timestamp() + time, EventColorUnlock::Make(colorMask, type));
    uint32_t mask = static_cast<uint32_t>(colorMask);
    for (size_t i = 0; mask != 0 && i < counters.size(); ++i, mask >>= 1) {
        if (mask & 1u)
            ++counters[i];
    }
}

bool Field::unlockColors(std::array<int32_t, 8>& counters, int32_t colorMask) {
    bool reachedZero = false;
    uint32_t mask = static_cast<uint32_t>(colorMask);
    for (size_t i = 0; mask != 0 && i < counters.size(); ++i, mask >>= 1) {
        if (mask & 1u) {
            --counters[i];
            reachedZero = reachedZero || counters[i] == 0;
        }
    }
    return reachedZero;
}

int32_t Field::maskOf(const std::array<int32_t, 8>& counters) {
    int32_t mask = 0;
    for (size_t i = 0; i < counters.size(); ++i) {
        if (counters[i] != 0)
            mask |= 1 << i;
    }
    return mask;
}

void Field::lockMatchesForColor(int32_t colorMask, int32_t time) {
    lockColors(lockedMatchColors, colorMask, time, EventColorUnlock::MATCH);
}

void Field::lockGenerationForColor(int32_t colorMask, int32_t time) {
    lockColors(lockedGeneratorColors, colorMask, time, EventColorUnlock::GENERATOR);
}

void Field::lockSelectionForColor(int32_t colorMask, int32_t time) {
    lockColors(lockedSelectionColors, colorMask, time, EventColorUnlock::SELECTION);
}

void Field::unlockColorMatch(int32_t colorMask, bool rescan) {
    if (unlockColors(lockedMatchColors, colorMask) && rescan) {
        for (EngineCell* cell : activeCells)
            touchCell(*cell);
    }
}

void Field::unlockColorGenerator(int32_t colorMask) {
    unlockColors(lockedGeneratorColors, colorMask);
}

void Field::unlockColorSelection(int32_t colorMask) {
    unlockColors(lockedSelectionColors, colorMask);
}

int32_t Field::getLockedMatchMask() const {
    return fastComplete ? -1 : maskOf(lockedMatchColors);
}

int32_t Field::getLockedSelectionMask() const {
    return maskOf(lockedSelectionColors);
}

int32_t Field::getLockedGeneratorMask() const {
    return maskOf(lockedGeneratorColors);
}

bool Field::willAcceptSwap() const {
    return swapSubmitLock <= engine_.timestamp();
}

int32_t Field::addScore(int32_t count, const GoalEventType* reason, const EngineObject* source,
                        const EngineObject* extra) {
    engine_.addToScore(count);
    engine_.script().onScore(engine_.score());
    listener().onScoreChanged(source, extra, reason, count);
    return count;
}

bool Field::hasGoals() {
    return countGoals(taskManager.counterHasGoal()) > 0;
}

int32_t Field::countGoals(IGoalCounter& counter) {
    return countGoalsInRegion(counter, activeFrame, activeFrame);
}

bool Field::hasGoalsInRegion(const FieldFrame& checkFrame, const FieldFrame& fieldFrame) {
    return countGoalsInRegion(taskManager.counterHasGoal(), checkFrame, fieldFrame) > 0;
}

int32_t Field::countGoalsInRegion(IGoalCounter& counter, const FieldFrame& checkFrame,
                                  const FieldFrame& fieldFrame) {
    if (checkFrame.isEmpty())
        return 0;
    // The walk is clipped to the positions that can hold something: every cell, and every
    // position whose left or top border exists (a border is kept under the cell to its left
    // or above it).
    FieldFrame extent;
    for (const EngineCell* cell : cellSet.allCells())
        extent.extend(cell->row, cell->column);
    for (const EngineBorder* border : borderSet.allBorders()) {
        if (border->vertical() && border->column() < INT32_MAX)
            extent.extend(border->row(), border->column() + 1);
        else if (!border->vertical() && border->row() < INT32_MAX)
            extent.extend(border->row() + 1, border->column());
    }
    if (extent.isEmpty())
        return 0;
    const int32_t minRow = std::max(checkFrame.minRow, extent.minRow);
    const int32_t maxRow = std::min(checkFrame.maxRow, extent.maxRow);
    const int32_t minColumn = std::max(checkFrame.minColumn, extent.minColumn);
    const int32_t maxColumn = std::min(checkFrame.maxColumn, extent.maxColumn);
    if (minRow > maxRow || minColumn > maxColumn)
        return 0;
    int32_t sum = 0;
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t r = minRow;; ++r) {
            for (int32_t c = minColumn;; ++c) {
                if (pass == 0) {
                    if (EngineCell* cell = getAnyCell(r, c))
                        sum += cell->countGoals(*this, counter, fieldFrame);
                } else {
                    for (const Side* side : {&Side::Left, &Side::Top}) {
                        EngineBorder* border = getAnyBorder(r, c, *side);
                        if (border && border->plate())
                            sum += counter.countGoalsPlate(border->plate());
                    }
                }
                if (c == maxColumn)
                    break;
            }
            if (r == maxRow)
                break;
        }
    }
    return sum;
}

CharacterChip* Field::findActiveCharacter(const Character*) const {
    for (EngineCell* cell : activeCells) {
        if (auto* character = dynamic_cast<CharacterChip*>(cell->currentChip))
            return character;
    }
    return nullptr;
}

CharacterChip* Field::findAnyCharacter(const Character*) const {
    for (EngineCell* cell : cellSet.allCells()) {
        if (auto* character = dynamic_cast<CharacterChip*>(cell->currentChip))
            return character;
    }
    return nullptr;
}

void Field::hitMatchGroup(MatchGroup* group) {
    if (!group)
        return;
    hitMatchGroupCells(*group);
    group->dispose();
}

void Field::hitMatchGroupCells(MatchGroup& group) {
    listener().onMatchGroupActivateBegin(&group);
    bool swapped = false;
    int32_t flags = 0;
    std::vector<MatchCell*> cells;
    for (MatchCell* mc = group.firstCell; mc; mc = mc->nextCell) {
        cells.push_back(mc);
        EngineCell& cell = *mc->cell;
        if (cell.currentChip && cell.currentChip->swapped)
            swapped = true;
        if (cell.isJamSource(*this))
            flags |= HitSource::FLAG_JAM;
        if (cell.isEnergycubeSource(*this))
            flags |= HitSource::FLAG_ENERGYCUBE;
    }
    kestrel::VectorSort::Sort(cells, [](const MatchCell* a, const MatchCell* b) {
        return CompareCellsInMatch(a->cell, b->cell);
    });
    MatchCell* previous = nullptr;
    for (MatchCell* mc : cells) {
        mc->prevCell = previous;
        mc->nextCell = nullptr;
        if (previous)
            previous->nextCell = mc;
        previous = mc;
    }
    group.firstCell = cells.empty() ? nullptr : cells.front();
    group.lastCell = previous;

    const int32_t colorMask = group.color ? group.color->colorMask : 0;
    HitSource* groupHit = HitSource::Make(swapped ? HitSource::ID_SWAP_MATCH : HitSource::ID_MATCH,
                                          colorMask, makeNextTag(), flags, nullptr);

    static const Side* const sides[] = {&Side::Left, &Side::Right, &Side::Top, &Side::Bottom};
    for (MatchCell* mc : cells) {
        EngineCell& cell = *mc->cell;
        for (const Side* side : sides) {
            EngineCell* other =
                getAnyCell(cell.row + side->offsetRow, cell.column + side->offsetColumn);
            if (!other || other->match != &group)
                continue;
            EngineBorder* border = getAnyBorder(cell.row, cell.column, *side);
            if (border && border->plate())
                border->plate()->applyMatchOver(*this, group);
        }
    }

    HitQueue* queue = HitQueue::Begin(*this);
    for (MatchCell* mc : cells) {
        queue->addCell(mc->cell, groupHit);
        if (!mc->cell->covers.hasAny())
            mc->got_hit = true;
    }
    queue->apply();
    int32_t activationTime = queue->getMaxActivationTime();
    queue->end();

    matchScanner.generateBonuses(&group);

    int32_t maxSubmatch = 0;
    for (MatchCell* mc : cells) {
        if (mc->submatch_id > maxSubmatch)
            maxSubmatch = mc->submatch_id;
    }
    queue = HitQueue::Begin(*this);
    std::vector<HitSource*> submatchHits;
    for (int32_t id = 0; id <= maxSubmatch; ++id) {
        HitSource* copy = groupHit->copy();
        copy->tag = makeNextTag();
        submatchHits.push_back(copy);
    }
    std::vector<HitSource*> neighbourHits;
    std::vector<EngineCell*> collected;
    const int32_t offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (MatchCell* mc : cells) {
        if (!mc->got_hit)
            continue;
        EngineCell& cell = *mc->cell;
        for (const auto& offset : offsets) {
            EngineCell* neighbour = getActiveCell(cell.row + offset[0], cell.column + offset[1]);
            if (!neighbour || neighbour->match)
                continue;
            if (!neighbour->willRespondToNearMatch(*this, group.color))
                continue;
            const int32_t id = mc->submatch_id < 0 ? 0 : mc->submatch_id;
            HitSource* copy = submatchHits[static_cast<size_t>(id)]->copy();
            copy->origin = &cell;
            neighbourHits.push_back(copy);
            queue->addCell(neighbour, copy);
            neighbour->match = &group;
            collected.push_back(neighbour);
        }
    }
    for (MatchCell* mc : cells) {
        mc->cell->match = nullptr;
        mc->cell->matchCell = nullptr;
    }
    for (EngineCell* neighbour : collected)
        neighbour->match = nullptr;
    queue->apply();
    if (queue->getMaxActivationTime() > activationTime)
        activationTime = queue->getMaxActivationTime();
    queue->end();

    if (activationTime > 0) {
        for (MatchCell* mc : cells)
            lockCell(*mc->cell, activationTime);
    }
    for (HitSource* hit : neighbourHits)
        hit->dispose();
    for (HitSource* hit : submatchHits)
        hit->dispose();
    listener().onMatchGroupActivateEnd();
    groupHit->dispose();
}

void Field::doSingleHit(Chip* chip, HitSource* hitSource) {
    if (!chip)
        return;
    HitQueue* queue = HitQueue::Begin(*this);
    queue->addChip(chip, hitSource);
    queue->apply();
    queue->end();
}

void Field::doBorderHit(EngineBorder* border, HitSource* hitSource) {
    if (!border)
        return;
    HitQueue* queue = HitQueue::Begin(*this);
    queue->addBorder(border, hitSource);
    queue->apply();
    queue->end();
}

bool Field::doSingleCellHit(EngineCell* cell, HitSource* hitSource) {
    if (!cell)
        return false;
    HitQueue* queue = HitQueue::Begin(*this);
    queue->addCell(cell, hitSource);
    const bool consumed = queue->apply();
    queue->end();
    return consumed;
}

void Field::applySuperchargeSplash(EngineCell* cell, int32_t colorMask, int32_t tag) {
    if (!cell)
        return;
    const int32_t offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& offset : offsets) {
        EngineCell* neighbour = getActiveCell(cell->row + offset[0], cell->column + offset[1]);
        if (!neighbour || !neighbour->willRespondToSuperchargeSplash(*this, colorMask))
            continue;
        HitSource* hit = HitSource::Make(HitSource::ID_SUPERCHARGE_SPLASH, colorMask, tag, 0, cell);
        doSingleCellHit(neighbour, hit);
        hit->dispose();
    }
}

void Field::spreadJam(EngineCell& cell, bool isReceiver) {
    for (Tile* t = cell.tiles.top; t;) {
        Tile* below = t->next;
        if (t->willAcceptJam()) {
            t->acceptJam(*this);
            break;
        }
        if (!t->isTransparentForJam())
            break;
        t = below;
    }
    flowJamInto(cell, isReceiver);
    invalidateCell(cell);
}

void Field::flowJamInto(EngineCell& cell, bool isReceiver) {
    if (cell.tiles.find(Tile::LayerJam))
        return;
    TileEngineJam* jam = TileEngineJam::Make(*this);
    cell.putTile(jam);
    listener().onJamFlows(&cell, jam, isReceiver);
    goalWatcher.raiseTileEvent(GoalEventType::JamFlows, jam);
}

void Field::trySpreadJam(EngineCell& cell) {
    if (cell.willAcceptJam(*this))
        spreadJam(cell);
}

int32_t Field::getHitFlags(EngineCell* cell) {
    if (!cell)
        return 0;
    int32_t flags = 0;
    if (cell->isJamSource(*this))
        flags |= HitSource::FLAG_JAM;
    if (cell->isEnergycubeSource(*this))
        flags |= HitSource::FLAG_ENERGYCUBE;
    return flags;
}

Cover* Field::findTargetBank(const EngineCell& chestCell) {
    int64_t best = INT32_MAX;
    int32_t count = 0;
    Cover* choice = nullptr;
    for (EngineCell* cell : activeCells) {
        for (Cover* cover = cell->covers.top; cover; cover = cover->next) {
            if (cover->isBank()) {
                if (!cover->willFeed(*this))
                    break;
                const int64_t dr = static_cast<int64_t>(cell->row) - chestCell.row;
                const int64_t dc = static_cast<int64_t>(cell->column) - chestCell.column;
                const int64_t distance = dr * dr + dc * dc;
                if (distance < best) {
                    best = distance;
                    count = 0;
                }
                if (distance != best)
                    break;
                ++count;
                if (engine_.rng().nextInt(count) == 0)
                    choice = cover;
                break;
            }
            if (!cover->canActThrough(*this))
                break;
        }
    }
    return choice;
}

void Field::lockHitChains(int32_t delay) {
    const int32_t until = engine_.timestamp() + delay;
    if (until > hitchainsUnlockTime)
        hitchainsUnlockTime = until;
}

int32_t Field::adjustHitchainTime(int32_t delay) const {
    const int32_t left = hitchainsUnlockTime - engine_.timestamp();
    return delay > left ? delay : left;
}

void Field::completeTask(GoalTask* task) {
    engine_.taskList().removeTask(task);
}

void Field::debugDestroy(EngineCell& cell, bool cascade) {
    if (cascade) {
        int32_t flags = HitSource::FLAG_SEPARATE_MULTIHIT | HitSource::FLAG_DESTROY;
        if (cell.isJamSource(*this))
            flags |= HitSource::FLAG_JAM;
        if (cell.isEnergycubeSource(*this))
            flags |= HitSource::FLAG_ENERGYCUBE;
        const NukePattern* nuke = constants().TintOmniFirst.get();
        Match3Engine::Assert(nuke != nullptr, "nuke pattern TintOmniFirst is not parsed");
        addTrigger(
            BombTrigger::Make(&cell, 0, &nuke->left, makeNextTag(), flags, HitSource::ID_NUKE));
        return;
    }
    HitSource* hit =
        HitSource::Make(HitSource::ID_DEBUG, 0, 0,
                        HitSource::FLAG_DESTROY | HitSource::FLAG_BYPASS_PROTECTION, &cell);
    doSingleCellHit(&cell, hit);
    hit->dispose();
}

void Field::enableFastFinishMode() {
    colorIncrease += 6;
    adjustGenerators();
}

void Field::addTrigger(Trigger* trigger) {
    trigger->fieldIndex = static_cast<int32_t>(triggers_.size());
    triggers_.push_back(trigger);
    trigger->onAdded(*this);
}

void Field::removeTrigger(Trigger* trigger) {
    trigger->onRemoved();
    const int32_t index = trigger->fieldIndex;
    if (index < 0 || static_cast<size_t>(index) >= triggers_.size() || triggers_[index] != trigger)
        return;
    Trigger* last = triggers_.back();
    triggers_[static_cast<size_t>(index)] = last;
    last->fieldIndex = index;
    triggers_.pop_back();
    trigger->fieldIndex = -1;
}

int32_t Field::CompareCells(const EngineCell* a, const EngineCell* b) {
    if (a == b)
        return 0;
    if (!a)
        return 1;
    if (!b)
        return -1;
    if (a->randomOrder != b->randomOrder)
        return a->randomOrder > b->randomOrder ? -1 : 1;
    if (a->row != b->row)
        return a->row < b->row ? -1 : 1;
    if (a->column != b->column)
        return a->column < b->column ? -1 : 1;
    return 0;
}

int32_t Field::CompareCellsInMatch(const EngineCell* a, const EngineCell* b) {
    if (a->lastMovedTimestamp != b->lastMovedTimestamp)
        return a->lastMovedTimestamp > b->lastMovedTimestamp ? -1 : 1;
    if (a->randomOrder != b->randomOrder)
        return a->randomOrder < b->randomOrder ? -1 : 1;
    if (a->row != b->row)
        return a->row < b->row ? -1 : 1;
    if (a->column != b->column)
        return a->column < b->column ? -1 : 1;
    return 0;
}

int32_t Field::ChipsScanlineCompare(const Chip* a, const Chip* b, const EngineCell* cell1,
                                    const EngineCell* cell2) {
    const EngineCell* ca = a->currentCell ? a->currentCell : a->targetCell;
    const EngineCell* cb = b->currentCell ? b->currentCell : b->targetCell;
    if (!ca || !cb) {
        if (!ca && !cb)
            return 0;
        return ca ? -1 : 1;
    }
    const bool pa = ca == cell1 || ca == cell2;
    const bool pb = cb == cell1 || cb == cell2;
    if (pa != pb)
        return pa ? -1 : 1;
    if (ca->row != cb->row)
        return ca->row < cb->row ? -1 : 1;
    if (ca->column != cb->column)
        return ca->column < cb->column ? -1 : 1;
    return 1;
}

void Field::sortChipsScanline(std::vector<Chip*>& chips, const EngineCell* cell1,
                              const EngineCell* cell2) {
    kestrel::VectorSort::Sort(chips, [cell1, cell2](const Chip* a, const Chip* b) {
        return ChipsScanlineCompare(a, b, cell1, cell2);
    });
}

void Field::clearSwapArea() {
    for (EngineCell* cell : activeCells)
        cell->swapLocked = false;
}

void Field::swap(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn) {
    const InteractEvaluation& evaluation =
        swapManager.evaluateSwap(fromRow, fromColumn, toRow, toColumn);
    swapSubmitLock = engine_.timestamp() + constants().SwapMoveLock;
    clearSwapArea();
    EngineCell* fromCell = getActiveCell(fromRow, fromColumn);
    EngineCell* toCell = getActiveCell(toRow, toColumn);
    Chip* fromChip = fromCell->currentChip;
    Chip* toChip = toCell->currentChip;
    if (fromChip)
        fromChip->swapped = true;
    if (toChip)
        toChip->swapped = true;
    if (evaluation.combo) {
        comboResponder.processCombo(*fromCell, *toCell, *evaluation.combo, evaluation.comboReverse);
        return;
    }
    startSwap(fromCell, toCell, true);
    listener().onChipsSwap(fromCell, toCell, fromChip, toChip, &SwapEvent::SwapMove);
}

void Field::useMove(int32_t row, int32_t column) {
    swapSubmitLock = engine_.timestamp() + constants().SwapMoveLock;
    clearSwapArea();
    EngineCell* cell = getActiveCell(row, column);
    Chip* chip = cell->currentChip;
    chip->swapped = true;
    chip->onStartSwap(*this, cell, cell, nullptr, true, 0);
}

void Field::startSwap(EngineCell* fromCell, EngineCell* toCell, bool activate, int32_t time) {
    Chip* fromChip = fromCell->currentChip;
    Chip* toChip = toCell->currentChip;
    fromCell->swapChipWith(*this, *toCell);
    if (time < 0)
        time = constants().SwapTime;
    lockCell(*fromCell, time + 1);
    lockCell(*toCell, time + 1);
    if (fromChip) {
        fromChip->onStartSwap(*this, fromCell, toCell, toChip, activate, time);
        fromChip->startMoveFrameInplace(*this, time);
    }
    if (toChip) {
        toChip->onStartSwap(*this, toCell, fromCell, fromChip, activate, time);
        toChip->startMoveFrameInplace(*this, time);
    }
}

void Field::lockSwapArea(const InteractEvaluation& evaluation) {
    static const Side* const around[] = {&Side::Right, &Side::Bottom, &Side::Left, &Side::Top};
    for (const SwapMatchShape* shape : evaluation.shapes) {
        for (EngineCell* cell : shape->cells) {
            cell->swapLocked = true;
            const EngineColor* color = cell->currentChip ? cell->currentChip->getColor() : nullptr;
            for (const Side* side : around) {
                EngineCell* next =
                    getActiveCell(cell->row + side->offsetRow, cell->column + side->offsetColumn);
                if (next && next->willRespondToNearMatch(*this, color))
                    next->swapLocked = true;
            }
        }
    }
    if (EngineCell* from = getActiveCell(evaluation.fromRow, evaluation.fromCol))
        from->swapLocked = true;
    if (evaluation.type == InteractEvaluation::TypeSwap) {
        if (EngineCell* to = getActiveCell(evaluation.toRow, evaluation.toCol))
            to->swapLocked = true;
    }
}

bool Field::isMaterialAt(int32_t row, int32_t column) const {
    const EngineCell* cell = getActiveCell(row, column);
    return cell && cell->isMaterial();
}

bool Field::canApplyHand(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn) {
    // One record for every field: a check runs to its end before the next one.
    static InteractEvaluation* const check = new InteractEvaluation();
    EngineCell* fromCell = getActiveCell(fromRow, fromColumn);
    EngineCell* toCell = getActiveCell(toRow, toColumn);
    if (!fromCell || !toCell || !fromCell->isMaterial() || !toCell->isMaterial() ||
        fromCell == toCell || !fromCell->canSwap(*this)) {
        return false;
    }
    const InteractEvaluation& e =
        swapManager.evaluateSwap(fromRow, fromColumn, toRow, toColumn, check);
    return e.valid || e.reason == &MoveFailReason::NoMatch;
}

}  // namespace match3

// The turn hooks of the field, in the order the engine calls them, with the vale splash and
// the colour steps of its phases.

#include <cstdint>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/belt/BeltMover.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/fossils/EngineFossilSet.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/PseudoGenerator.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/field/growth/Growables.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/engine/field/tile/TileSet.h"
#include "match3/engine/field/toggle/BirdManager.h"
#include "match3/engine/field/toggle/BloopletManager.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/field/toggle/JewelManager.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "random/JavaLCG.h"

namespace match3 {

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
    belt_mover().initializeTurn(turn);
    clamManager().initializeTurn(turn);
    jewelManager().initialzeTurn(turn);
    missileLauncher().initializeTurn();
    startingFrame.copyFrom(activeFrame);
    nextTag = 1;
    fastComplete = false;
    // The rebind ends with the turn reset of every subchip node, and a cell names only a node
    // bound to it. The cells' turn resets below write their chips, covers, tiles, subchips and
    // edges and no node, and a cell's invalidation lists only its own node, after its reset:
    // a node is as the rebind left it until its cell is invalidated.
    subchipFlow().rebind();
    // The random order is drawn from a copy of its generator, which can stay in registers
    // through the loop: nothing the loop calls draws from it, so the draws are the same.
    kestrel::JavaLCG order = randomOrderRng;
    for (EngineCell* cell : cellSet.allCells()) {
        cell->initializeTurn(*this);
        cell->randomOrder = order.nextInt(65536);
        cell->queueIndex = -1;
        cell->reachType = EngineCell::REACH_NONE;
        cell->touched = false;
        invalidateCell(*cell);
    }
    randomOrderRng = order;
    // A border's turn reset is its plate's, and only a field that was given a plate has one.
    if (hasAnyPlate) {
        for (EngineBorder* border : borderSet.allBorders())
            border->initializeTurn(*this);
    }
    validateQueuedCells();
    fossils().initializeTurn();
    generators().initializeTurn();
}

void Field::finalizeTurnPreSwap(int32_t turn) {
    while (growables().grow()) {
    }
    clamManager().initializeTurnPreSwap(turn);
    jewelManager().initializeTurnPreSwap(turn);
    allowGrowth();
    birdManager().wakeUp();
    bloopletManager().sleep();
    for (EngineCell* cell : activeCells) {
        if (cell->incomingChip)
            cell->incomingChip->onPreMove(*this);
        cell->tiles.onPreMove(*this);
        cell->covers.onPreMove(*this);
    }
}

void Field::fullscan() {
    toposort();
    // The rescan reads the generator nodes, which cells the grid holds, the active cells with
    // the edges into them, and the active frame, and it alone writes the flags it sets after
    // they are made. Nodes and cells are made only as a level or a snapshot is read (after a
    // field reset), the active cells are the grid's cells in the frame, and making, extracting
    // or releasing an edge moves the edges' revision: with the frame and revision of the last
    // rescan it would write what it wrote then.
    const uint64_t revision = CellEdge::Revision();
    if (!edgeGeneratorsCurrent_ || revision != edgeGeneratorsRevision_ ||
        !activeFrame.equals(edgeGeneratorsFrame_)) {
        rescanEdgeGenerators();
        edgeGeneratorsRevision_ = revision;
        edgeGeneratorsFrame_.copyFrom(activeFrame);
        edgeGeneratorsCurrent_ = true;
    }
    rescanGenerators();
    generators().adjust();
    for (PseudoGenerator* generator : pseudoGenerators)
        generator->adjust(*this);
    for (EngineCell* cell : activeCells) {
        if (cell->currentChip)
            cell->currentChip->decideDirection(*this);
    }
    for (EngineCell* cell : cellSet.allCells()) {
        if (cell->incomingChip)
            cell->incomingChip->onPostFullscan(*this);
    }
    subchipFlow().fullscan();
    flowQueue_.clear();
    for (EngineCell* cell : cellSet.allCells()) {
        cell->queueIndex = -1;
        cell->reachType = EngineCell::REACH_NONE;
        invalidateCell(*cell);
    }
    processTick();
}

bool Field::hasInvalidatedCells() const {
    return !flowQueue_.isEmpty() || subchipFlow_->hasInvalidatedCells();
}

void Field::postTurn() {
    // A script's fast-forward skips the pass, shuffle included, for this turn only.
    if (fastComplete) {
        fastComplete = false;
        return;
    }
    postTurnQueue().reset(constants().PostExplodeDelay);
    std::vector<EngineCell*>& cells = getShuffledActiveCells();
    // A cell's post-turn is its chip's: the chip is asked here, with no call per cell.
    for (EngineCell* cell : cells) {
        if (Chip* chip = cell->incomingChip)
            chip->postTurn(*this, postTurnQueue());
    }
    cells.clear();
    // During the splash, a post-turn that set off a chip counts as one more splash phase.
    if (valeSplashPhase != 0 && !postTurnQueue().isEmpty()) {
        ++valeSplashPhase;
        adjustColorsToPhase();
    }
}

bool Field::move_belts() {
    return belt_mover_->move();
}

bool Field::grow() {
    return growables_->grow();
}

bool Field::applySpecialGeneration() {
    return specialGeneration_->apply();
}

void Field::turnCleanup() {
    if (engine_.turn() == 0)
        return;
    birdManager().wakeUp();
    bloopletManager().sleep();
}

int32_t Field::checkForReshuffle() {
    return reshuffler_->checkForReshuffle();
}

void Field::reshuffle() {
    reshuffler_->reshuffle();
}

bool Field::hasAvailableMoves() {
    return reshuffler_->hasAvailableMoves();
}

bool Field::hasAvailableMovesInZone(const EngineZone& zone) {
    return reshuffler_->hasAvailableMovesInZone(zone);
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
    postTurnQueue().reset(constants().ValeSplashDelay);
    for (EngineCell* cell : cells)
        cell->valeSplash(*this, postTurnQueue());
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
    generators().adjust();
    for (PseudoGenerator* generator : pseudoGenerators)
        generator->adjust(*this);
}

void Field::finalizeTurn() {
    for (EngineCell* cell : cellSet.allCells())
        cell->finalizeTurn(*this);
}

}  // namespace match3

/*
 * Builds the parts of the board, wires them to the field and empties them between plays. It also
 * keeps the list of running triggers, in which each trigger stores its own slot, and supplies the
 * orderings for matched cells and for chips. The order within a reset matters: whatever watches or
 * points at cells lets go before the cell set releases them. The destructor goes through the same
 * reset.
 */
#include "match3/engine/field/Field.h"

#include <cstdint>
#include <memory>

#include "match3/engine/ColorGenerator.h"
#include "match3/engine/Colorizer.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3EnginePreset.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/combo/ComboResponder.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/belt/BeltMover.h"
#include "match3/engine/field/booster/FieldBoosterProcessor.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/RoadBuilder.h"
#include "match3/engine/field/decor/DecorSet.h"
#include "match3/engine/field/decor/DigMarker.h"
#include "match3/engine/field/fossils/EngineFossilSet.h"
#include "match3/engine/field/generator/ColorAdjuster.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/PseudoGenerator.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/field/generator/sequence/GeneratorContext.h"
#include "match3/engine/field/growth/Growables.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/engine/field/supply/DrillManager.h"
#include "match3/engine/field/supply/MagicBoxManager.h"
#include "match3/engine/field/toggle/BirdManager.h"
#include "match3/engine/field/toggle/BloopletManager.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/field/toggle/JewelManager.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/goal/GoalCounter.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/MatchScanner.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/NukePattern.h"
#include "match3/engine/trigger/SingularityLauncher.h"
#include "match3/engine/trigger/Trigger.h"
#include "utils/VectorSort.h"

namespace match3 {

// Members are initialised in the order of their declaration, and engine_ is declared after the
// parts. A part's constructor may therefore keep the field reference but must not reach the engine
// through it; the match scanner and the ad hoc colours take the engine from the parameter instead.
Field::Field(Match3Engine& engine)
    : decor_(std::make_unique<DecorSet>()),
      generator_context_(std::make_unique<sequence::GeneratorContext>()),
      goalCounterMissile_(std::make_unique<GoalCounter>()),
      goalWatcher_(std::make_unique<GoalEventDispatcher>(*this)),
      taskManager_(std::make_unique<TaskManager>(*this)),
      reshuffler_(std::make_unique<Reshuffler>(*this)),
      swapManager_(std::make_unique<SwapManager>(*this)),
      subchipFlow_(std::make_unique<SubchipFlowController>(*this)),
      growables_(std::make_unique<Growables>(*this)),
      belt_mover_(std::make_unique<BeltMover>(*this)),
      birdManager_(std::make_unique<BirdManager>(*this)),
      bloopletManager_(std::make_unique<BloopletManager>(*this)),
      clamManager_(std::make_unique<ClamManager>(*this)),
      jewelManager_(std::make_unique<JewelManager>(*this)),
      magicBoxManager_(std::make_unique<MagicBoxManager>(*this)),
      drillManager_(std::make_unique<DrillManager>(*this)),
      padlockManager_(std::make_unique<PadlockManager>(*this)),
      liquidManager_(std::make_unique<LiquidManager>(*this)),
      postTurnQueue_(std::make_unique<PostTurnQueue>(*this)),
      waveGenerator_(std::make_unique<WaveGenerator>(*this)),
      specialGeneration_(std::make_unique<SpecialGeneration>(*this)),
      portals_(std::make_unique<PortalNodes>(*this)),
      generators_(std::make_unique<GeneratorNodes>(*this)),
      roadBuilder_(std::make_unique<RoadBuilder>(*this)),
      fossils_(std::make_unique<EngineFossilSet>()),
      missileLauncher_(std::make_unique<MissileLauncher>(*this)),
      singularityLauncher_(std::make_unique<SingularityLauncher>(*this)),
      dig_marker_(std::make_unique<DigMarker>()),
      boosters_(std::make_unique<FieldBoosterProcessor>(*this)),
      colorAdjust_(std::make_unique<ColorAdjuster>()),
      matchScanner_(std::make_unique<MatchScanner>(engine, *this)),
      colorizer_(std::make_unique<Colorizer>(*this)),
      adhocColors_(std::make_unique<ColorGenerator>(engine.colors())),
      comboResponder_(std::make_unique<ComboResponder>(*this)),
      engine_(engine) {
    for (const Combo* combo : Combo::List)
        comboResponder_->addCombo(*combo);
    attachMoveEvaluation();
}

void Field::attachMoveEvaluation() {
    // The first callback judges swapping the cell with another position, the second using the cell
    // where it stands. Both capture the field and look the swap manager up only when called.
    reshuffler().setMoveEvaluation(
        [this](EngineCell& cell, int32_t row, int32_t column) {
            return swapManager().evaluateSwapValidity(cell.row, cell.column, row, column);
        },
        [this](EngineCell& cell) {
            return swapManager().evaluateUseValidity(cell.row, cell.column);
        });
}

Field::~Field() {
    // Runs while all members are still alive, since they are destroyed only after this body. The
    // cell set's own destructor resets once more and then finds no cells.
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
    // The batch lives until the return value has been computed, so hasMatch is read while it is
    // still open.
    MatchScanner::Batch batch(matchScanner());
    matchScanner().scanMatchesAround(cell);
    return matchScanner().hasMatch();
}

bool Field::isInDarkArea(const EngineCell& cell) const {
    const HintConfig& hint = engine_.hint();
    return hint.highlightActive && !hint.highlight.has(cell.row, cell.column);
}

bool Field::growsIntoEmptyCell() const {
    const Match3EnginePreset* preset = engine_.preset();
    // Without a preset the answer is false.
    return preset && preset->growsIntoEmptyCell();
}

void Field::reset() {
    lockedMatchColors.fill(0);
    lockedGeneratorColors.fill(0);
    lockedSelectionColors.fill(0);
    decor().reset();
    goalCounterMissile().reset();
    goalWatcher().reset();
    taskManager().reset();
    colorIncrease = 0;
    valeSplashPhase = 0;
    wavesSpawnedCount = 0;
    // Running triggers still watch cells: they leave them before the cells are released. The
    // list keeps its storage for the next game.
    std::vector<Trigger*> running;
    // The list is emptied before the first dispose, so a trigger added meanwhile lands in
    // triggers_ and not in the list being walked. The index of -1 makes a removeTrigger reached
    // from a dispose return without touching the list.
    running.swap(triggers_);
    for (Trigger* trigger : running) {
        trigger->fieldIndex = -1;
        trigger->dispose();
    }
    running.clear();
    // The old storage goes back only if no trigger was added during the disposals; otherwise the
    // swap would lose the new ones.
    if (triggers_.empty())
        triggers_.swap(running);
    endFlowStretch();
    // The queue and the lists refer to cells, so they are emptied before cellSet disposes of those
    // cells.
    flowQueue_.clear();
    touched_.clear();
    cellList_.clear();
    // The numbering and the edge generator scan describe the cells about to go, so both are marked
    // stale for the next board.
    topoCurrent_ = false;
    edgeGeneratorsCurrent_ = false;
    activeCells.clear();
    activeGrid.clear();
    // The cells go below without leaving the grid one by one.
    matchScanner_->dropShapeMemo();
    // The subchip nodes let go of their field cells before the cells go.
    subchipFlow().reset();
    cellSet.reset();
    borderSet.reset();
    fossils().reset();
    tappedFossils_.clear();
    swapManager().reset();
    activeFrame.clear();
    colorizer().reset();
    waveGenerator().reset();
    specialGeneration().reset();
    portals().reset();
    generators().reset();
    generator_context().reset();
    liquidManager().reset();
    padlockManager().reset();
    drillManager().reset();
    magicBoxManager().reset();
    clamManager().reset();
    jewelManager().reset();
    // The list holds plain pointers, so each generator has to be disposed before the list is
    // cleared.
    for (PseudoGenerator* generator : pseudoGenerators)
        generator->dispose();
    pseudoGenerators.clear();
    dig_marker().initialize();
    usesBubblesOverride = false;
    // Lowering this flag and the cover bits is right only once the borders and cells are gone: on
    // a board that still had plates or covers, passes would skip them.
    hasAnyPlate = false;
    coverLayersPut = 0;
}

void Field::debugDestroy(EngineCell& cell, bool cascade) {
    if (cascade) {
        int32_t flags = HitSource::FLAG_SEPARATE_MULTIHIT | HitSource::FLAG_DESTROY;
        // Jam and energy cubes are looked up on the starting cell alone and travel with the blast
        // as flags.
        if (cell.isJamSource(*this))
            flags |= HitSource::FLAG_JAM;
        if (cell.isEnergycubeSource(*this))
            flags |= HitSource::FLAG_ENERGYCUBE;
        const NukePattern* nuke = constants().TintOmniFirst.get();
        Match3Engine::Assert(nuke != nullptr, "nuke pattern TintOmniFirst is not parsed");
        // The pattern is passed by address; it is held by the engine constants, not by a local of
        // this method.
        addTrigger(
            BombTrigger::Make(&cell, 0, &nuke->left, makeNextTag(), flags, HitSource::ID_NUKE));
        return;
    }
    HitSource* hit =
        HitSource::Make(HitSource::ID_DEBUG, 0, 0,
                        HitSource::FLAG_DESTROY | HitSource::FLAG_BYPASS_PROTECTION, &cell);
    doSingleCellHit(&cell, hit);
    // The cell hit applies and ends its own hit queue before it returns, so the hit can be given
    // up here.
    hit->dispose();
}

void Field::enableFastFinishMode() {
    // The steps add up over calls, for example from 2 to 8 and then to 14, until a reset.
    // Generators keep derived weights, so they must be adjusted for the new value to count.
    colorIncrease += 6;
    adjustGenerators();
}

void Field::addTrigger(Trigger* trigger) {
    // The size before the push is the slot the trigger gets: with two running, the third gets
    // index 2. onAdded comes last, when index and list already agree.
    trigger->fieldIndex = static_cast<int32_t>(triggers_.size());
    triggers_.push_back(trigger);
    trigger->onAdded(*this);
}

// Removes in constant time by moving the last trigger into the gap, so the list order is not kept:
// taking B out of A, B, C, D leaves A, D, C, with D's index now 1. The trigger is not disposed
// here. onRemoved is called even for a trigger that is not in the list.
void Field::removeTrigger(Trigger* trigger) {
    trigger->onRemoved();
    // Read after onRemoved, so that a change the callback makes to the list or the index is seen.
    const int32_t index = trigger->fieldIndex;
    if (index < 0 || static_cast<size_t>(index) >= triggers_.size() || triggers_[index] != trigger)
        return;
    Trigger* last = triggers_.back();
    triggers_[static_cast<size_t>(index)] = last;
    last->fieldIndex = index;
    triggers_.pop_back();
    // Must follow the index update above: when the trigger is itself the last one, that update has
    // just written its old slot back.
    trigger->fieldIndex = -1;
}

// The cell moved most recently comes first: timestamp 40 goes before 30. Ties go to the lower
// randomOrder, the reverse of CompareCells, and then to the lower row and column. Neither cell may
// be null.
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
    // A chip without a current cell is placed by its target cell; chips with neither sort behind
    // those that have one.
    const EngineCell* ca = a->currentCell ? a->currentCell : a->targetCell;
    const EngineCell* cb = b->currentCell ? b->currentCell : b->targetCell;
    if (!ca || !cb) {
        if (!ca && !cb)
            return 0;
        return ca ? -1 : 1;
    }
    // Chips in the two given cells come before the rest, whatever their row: with cell2 at row 5,
    // column 4, its chip precedes one at row 0, column 0. A null cell1 or cell2 matches nothing,
    // as both chips have a cell by now.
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
    // Sorts in place; the list must hold no null chip, since the comparison dereferences both.
    kestrel::VectorSort::Sort(chips, [cell1, cell2](const Chip* a, const Chip* b) {
        return ChipsScanlineCompare(a, b, cell1, cell2);
    });
}

}  // namespace match3

#pragma once
// The live board of one engine: the sparse cells and borders, the active frame in play, the
// components that run the board's mechanics, and the turn hooks the engine calls in a fixed
// order. Created with its engine and kept for the engine's life; emptied with reset between
// plays.
//
// Reproducibility rests on the orders used here: passes over cells run in creation order
// (allCells) or in active order (row-major over the active frame); lists of cells and chips
// are sorted with the shared VectorSort and the comparators below.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "match3/engine/ColorRequest.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/CellFlowQueue.h"
#include "match3/engine/field/ColorLocks.h"
#include "match3/engine/field/EngineBorderSet.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/EngineCellSet.h"
#include "match3/engine/field/FieldTurnHooks.h"
#include "match3/engine/field/TouchedCellList.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Side.h"
#include "random/JavaLCG.h"
#include "utils/RBTree.h"

namespace match3 {

class BeltMover;
class BirdManager;
class BloopletManager;
class CellColorWeight;
class CellEdge;
class CellSet;
class Character;
class CharacterChip;
class Chip;
class ChipEventID;
class ClamManager;
class ColorAdjuster;
class ColorGenerator;
class ColorSet;
class Colorizer;
class ComboResponder;
class Cover;
class DecorSet;
class DigMarker;
class DrillManager;
class EngineBorder;
class EngineCell;
class EngineColor;
class EngineConstants;
class EngineFossilSet;
class EngineObject;
class EngineRNG;
class EngineZone;
class EventChipTick;
class ExplosionPattern;
class FieldBoosterProcessor;
class Fossil;
class GeneratorNodes;
class GoalCounter;
class GoalEventDispatcher;
class GoalEventType;
class GoalTask;
class Growables;
class HitSource;
class IGoalCounter;
class IMatch3EngineListener;
class InteractEvaluation;
class JewelManager;
class LiquidManager;
class MagicBoxManager;
class Match3Engine;
class MatchCell;
class MatchGroup;
class MatchScanner;
class MissileLauncher;
class PadlockManager;
class PortalNodeLink;
class PortalNodes;
class PortalSet;
class PostTurnQueue;
class PseudoGenerator;
class Reshuffler;
class RoadBuilder;
class Side;
class SingularityLauncher;
class SpecialGeneration;
class SubcellNumberSet;
class SubchipCell;
class SubchipFlowController;
class SwapManager;
class TaskManager;
class Trigger;
class WaveGenerator;

namespace sequence {
class GeneratorContext;
}

class Field final : public FieldTurnHooks, public IColorizerBoard {
public:
    static constexpr int32_t ReshuffleNotNeeded = 0;
    static constexpr int32_t ReshuffleNotAvailable = 1;
    static constexpr int32_t ReshuffleRequired = 2;
    // The largest active frame, per side. Zones come from levels and scripts; a bound keeps a
    // huge one from exhausting memory or overflowing the slot index.
    static constexpr int32_t MaxFrameSide = 256;

    // The ready-edge tree's order, compareEdges, as a type the tree can inline.
    struct EdgeOrder {
        Field* field;
        int operator()(CellEdge* const& a, CellEdge* const& b) const {
            return field->compareEdges(a, b);
        }
        // compareEdges of one edge against every node of a descent: the edge's keys are read at
        // its first comparison with another edge only, as a second read gives the same values
        // (readEdgeKeys).
        auto bind(CellEdge* const& a) const {
            return [field = field, a, read = false](CellEdge* const& b) mutable -> int {
                if (a == b)
                    return 0;
                if (!read) {
                    field->readEdgeKeys(*a);
                    read = true;
                }
                field->readEdgeKeys(*b);
                return field->compareReadEdges(*a, *b);
            };
        }
    };
    using ReadyEdgeTree = kestrel::RBTree<CellEdge*, bool, EdgeOrder>;

    explicit Field(Match3Engine& engine);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;
    ~Field() override;

    Match3Engine& engine() const { return engine_; }
    IMatch3EngineListener& listener() const;
    const EngineConstants& constants() const;
    bool growsIntoEmptyCell() const;

    // The board as the colouriser sees it.
    ColorSet& colorSet() override;
    EngineRNG& engineRng() override;
    int32_t maxRolls() const override;
    const CellColorWeight* colorWeightOf(EngineCell& cell) const override;
    bool hasMatchAround(EngineCell& cell) override;
    // Whether a hint highlight is shown and the cell lies outside it.
    bool isInDarkArea(const EngineCell& cell) const;

    void reset();
    void initialize() { reset(); }
    // Lets the reshuffler ask the swap manager whether a move is left (done at construction;
    // a test rig may detach it to keep a board without moves from reshuffling).
    void attachMoveEvaluation();

    // Lookups.
    EngineCell* getAnyCell(int32_t row, int32_t column) const {
        return cellSet.getCell(row, column);
    }
    EngineBorder* getAnyBorder(int32_t row, int32_t column, const Side& side) const {
        return borderSet.getBorder(row, column, side);
    }
    EngineCell* makeCell(int32_t row, int32_t column) {
        topoCurrent_ = false;
        edgeGeneratorsCurrent_ = false;
        return cellSet.makeCell(row, column);
    }
    // Inline: the match scan and the flow solver look up every neighbour through it.
    EngineCell* getActiveCell(int32_t row, int32_t column) const {
        if (!activeFrame.contains(row, column))
            return nullptr;
        return *activeSlot(row, column);
    }
    // The active grid's slot of a position inside the active frame: its neighbours inside the
    // frame are one stride away (1 a column, activeFrame.columns() a row).
    EngineCell* const* activeSlot(int32_t row, int32_t column) const {
        const int64_t index =
            (static_cast<int64_t>(row) - activeFrame.minRow) * activeFrame.columns() +
            (static_cast<int64_t>(column) - activeFrame.minColumn);
        return activeGrid.data() + index;
    }
    EngineBorder* getActiveBorder(int32_t row, int32_t column, const Side& side) const;
    void getActiveCells(std::vector<EngineCell*>& out) const;
    std::vector<EngineCell*>& getShuffledActiveCells();
    const std::vector<EngineCell*>& allCells() const { return cellSet.allCells(); }

    // Active frame.
    void buildActiveFrame(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn);
    void setActiveFrame(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn);
    void updateActiveFrame();
    void moveFieldFrame(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn);
    void fillActiveFrame();
    // fillActiveFrame without the subchip nodes' rebind, for the engine start, which fills the
    // start frame (and so rebinds) before anything reads a node.
    void fillActiveGrid();
    void setZoneDisabled(const EngineZone& zone, bool flag);

    // Turn hooks.
    void initializeTurn(int32_t turn) override;
    void finalizeTurnPreSwap(int32_t turn) override;
    void fullscan() override;
    void processTick() override { validateFlow(); }
    void postProcessLayer() override { validateFlow(); }
    bool hasInvalidatedCells() const override;
    // The candidate falls of the current pass.
    ReadyEdgeTree& readyEdges() { return strongEdges_; }
    void postTurn() override;
    bool move_belts() override;
    bool grow() override;
    bool applySpecialGeneration() override;
    void turnCleanup() override;
    bool needValeSplash() override;
    void valeSplash() override;
    int32_t checkForReshuffle() override;
    int32_t reshufflesThisTurnCount() const override { return reshufflesThisTurn; }
    void doReshuffle() override {
        reshuffle();
        countReshuffle();
    }
    void countReshuffle() { ++reshufflesThisTurn; }
    // Also the shuffle booster's reshuffle: not counted against the turn's reshuffles.
    void reshuffle();
    bool hasAvailableMoves();
    bool hasAvailableMovesInZone(const EngineZone& zone);
    void endTurn() override {}
    void finalizeTurn() override;

    // Flow: cells waiting for validation, in queue order. A pass validates the queued cells
    // from upstream to downstream, lets the best ready edge fall until none is left, and
    // hands every touched cell to the match scanner.
    void invalidateCell(EngineCell& cell);
    // A fall's end: invalidates its source (when it has one), clears the source's outgoing
    // slot, then invalidates its target.
    void invalidateLanding(EngineCell* source, EngineCell& target);
    void validateFlow();
    // The turn start's validation: reach values and candidates for every queued cell, no
    // fall; the tree is emptied afterwards.
    void validateQueuedCells();
    // Touches the position and then its neighbours below, right, above and left: each active
    // cell there not touched since the last reset validates its neighbours. These touches are
    // also listed for the next pass, which scans them as it scans the cells it touches.
    void touchAround(int32_t row, int32_t column);
    void resetTouchedNeighbours() { ++neighbourMark_; }
    // The subchip pass's touches: touchAround at each node's position in turn (taking the
    // node's touch mark off), then resetTouchedNeighbours; the list is emptied.
    void touchAroundNodes(std::vector<SubchipCell*>& nodes);
    // The same for the nodes of the subchip layer's list from the highest number down, on a
    // field without a magnet or receiver cover; the list is emptied.
    void touchAroundNodes(SubcellNumberSet& nodes);
    // The cells the next pass scans first, in that order: the touches listed since the last.
    std::vector<EngineCell*> touchedCells() const { return {touched_.begin(), touched_.end()}; }
    // Notes the fossil under the cell once per pass; at the pass's end the noted fossils are
    // taken from the last to the first and each one uncovered is collected.
    void tapFossil(const EngineCell& cell);
    void collectTappedFossils();
    // Asks the chips in the four neighbours of the cell (below, above, right, left) to try a
    // step now; only a walking character does anything, so the pass asks only while one lives
    // (TapAnswer::any).
    void tapNeighbourCharacters(const EngineCell& cell);
    bool findIfCellIsProbablyLastGeneration(const EngineCell& cell) const;
    // Enables edge-only generators at the rim of the active frame and marks the cells that
    // feed active cells straight.
    void rescanEdgeGenerators();
    // Candidate order of the ready-edge tree: negative when a comes first.
    int32_t compareEdges(CellEdge* a, CellEdge* b);
    // The gravity graph: built once per play, numbered topologically before every flow pass
    // that needs the order.
    void rebuildGravity();
    // Numbers every cell so that cells downstream get lower numbers than the cells feeding
    // them; an edge closing a loop is logged and skipped. Iterative: a long chain cannot
    // exhaust the call stack. The numbering is kept while nothing it reads has changed.
    void toposort();
    // Water disabling an edge changes the numbering without making or removing an edge.
    void invalidateTopoOrder() { topoCurrent_ = false; }
    // What the importer hands the graph before rebuildGravity: the level's portal links and
    // the projections over its fall-through cells.
    void importPortals(PortalSet& portals);
    void importFallthrough(CellSet& cells);
    // The strong soft-portal edge over the chain of fall-through cells that starts at
    // (row, column), when the chain has a cell before it and lands in a cell. A walk that
    // comes back to a position it has visited (a ring) ends without an edge.
    void projectFallthrough(const CellSet& cells, int32_t row, int32_t column);
    bool isEdgeCrossesPlate(const CellEdge& edge);
    bool isSideCrossesPlate(int32_t row, int32_t column, const Side& side);
    bool isThroughBlocked(const EngineCell& cell) const;
    bool isWeakEdgeCross(const CellEdge& edge) const;
    bool hasPlateBetween(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                         int32_t toColumn) const;
    void invalidateBorder(const EngineBorder& border);
    // Re-derives the producers on the edges that enter the active frame: one pseudo generator
    // for every edge from an inactive cell into an active one, counting what lies upstream of
    // it (each cell once, for the first pseudo generator that reaches it).
    void rescanGenerators();

    // Hit entry: each starts a fresh hit queue, applies it and ends it.
    void doSingleHit(Chip* chip, HitSource* hitSource);
    void doBorderHit(EngineBorder* border, HitSource* hitSource);
    // Whether a piece consumed the hit.
    bool doSingleCellHit(EngineCell* cell, HitSource* hitSource);
    // Hits the responding active neighbours above, below, left and right, each alone.
    void applySuperchargeSplash(EngineCell* cell, int32_t colorMask, int32_t tag);
    void applyComboBonusSplash(EngineCell* cell, int32_t colorMask, int32_t tag) {
        applySuperchargeSplash(cell, colorMask, tag);
    }
    // The bonuses of a group gathered by an effect, which has no hit of its own.
    void giveBonusesAround(MatchGroup* group);
    // FLAG_JAM and FLAG_ENERGYCUBE for a cell that is a jam or energy-cube source.
    int32_t getHitFlags(EngineCell* cell);
    int32_t getCellSourcedHitFlags(EngineCell& cell) { return getHitFlags(&cell); }
    void lockHitChains(int32_t delay);
    int32_t adjustHitchainTime(int32_t delay) const;
    bool canMatchNow() const { return true; }
    // The nearest feedable bank cover to the chest's cell (squared distance), equally near
    // ones chosen with equal chance by the engine generator; none without one.
    Cover* findTargetBank(const EngineCell& chestCell);
    // A hit carrying jam or energy cubes spreads them into a cell it reached. The jam is
    // offered to the cell's tiles from the top, then goes into a cell without a jam tile as a
    // new one (reported, the receiver flag telling the observer that a receiver spread it,
    // and raised as a goal event); the cell is revalidated either way. The subchip flow does
    // the energy cubes.
    void spreadJam(EngineCell& cell, bool isReceiver = false);
    // The same, only into a cell whose covers, chip and tiles all take jam.
    void trySpreadJam(EngineCell& cell);
    // Jam flows into a cell that has none: a new jam tile, reported and raised as a goal
    // event. A cell that has jam already takes nothing.
    void flowJamInto(EngineCell& cell, bool isReceiver);
    // An energy cube flows into a cell of the subchip layer that holds and expects none and
    // whose tiles all let jam through: a new cube, reported (the receiver flag as for jam) and
    // raised as a goal event, and the cell and its node revalidated. Whether one was put.
    bool spreadEnergycube(EngineCell& cell, bool isReceiver = false);
    // The same, only into a cell whose covers, chip and tiles all take jam.
    bool trySpreadEnergycube(EngineCell& cell);
    // Holds the cell's subchip node for the time, so that a cube just spread rests there.
    void lockSubchipCell(EngineCell& cell, int32_t time);

    // Chip timers at layer CHIP_TICK: at an absolute tick, after a delay, or after a delay
    // counted from the end of the chip's running fall, with the chip's target cell locked
    // until the event.
    EventChipTick* queueChipEvent(Chip* chip, const ChipEventID& id, int32_t timestamp);
    EventChipTick* queueChipEventAfter(Chip* chip, const ChipEventID& id, int32_t delta);
    EventChipTick* queueChipEventAfterFall(Chip* chip, const ChipEventID& id, int32_t delta);

    // Locks.
    void lockCell(EngineCell& cell, int32_t time);
    // lockCell, then the cell's current chip locks its matching for the same time.
    void lockCellMatch(EngineCell& cell, int32_t time);
    // Ray, line and explosion locks hold the cells an effect will reach until it got there.
    void applyRayLock(int32_t row, int32_t column, int32_t delay, const Side& side, bool hardLock);
    void applyLineLock(EngineCell& cell, int32_t delay, const Side& direction,
                       bool hardLock = false);
    void applyExplosionLock(EngineCell& cell, const ExplosionPattern& pattern, int32_t delay);
    // One lock for the whole pattern until its last wave; returns that time.
    int32_t applyExplosionSameLock(EngineCell& cell, const ExplosionPattern& pattern,
                                   int32_t delay);
    bool shouldApplyExplosionLock(const EngineCell* cell) const;
    void lockUltimate(int32_t delay);
    bool isUltimateLocked() const;
    int32_t adjustUltimateExplodeTime(int32_t delay) const;
    // Colour choice of colour explosions: three rounds of weighted draws (by board count) over
    // the preferred, then the unlocked, then all allowed colours; the colour whose capture
    // takes most chips, or none.
    EngineColor* getMostCommonColorForCapture(int32_t preferredColors, int32_t forbiddenColors,
                                              const EngineColor* test_color);
    // The same rounds in list order without draws: the mask of every colour with the best
    // count.
    int32_t findMostCommonColors(int32_t preferredColors, int32_t forbiddenColors,
                                 const EngineColor* test_color);
    // Appends, in active order, the reachable chips of the colour that a colour explosion of
    // test_color would capture.
    void collectChipsWithColor(const EngineColor* color, const EngineColor* test_color);
    std::vector<Chip*>& collectAllColoredChips(int32_t forbiddenColors,
                                               const EngineColor* test_color);
    std::vector<Chip*>& getCollectChipsResult() { return collectedChips; }
    void clearCollectedChips() { collectedChips.clear(); }
    // Puts newChip where chip stands, with chip's attached covers; chip is not disposed.
    void replaceChip(Chip* chip, Chip* newChip, bool countAsDestroyed);
    void onColorMaskUsedForOmniExplosion(int32_t colorMask) { omniUsedColorMask |= colorMask; }
    void onColorMaskUsedForTintExplosion(int32_t colorMask) { omniUsedColorMask |= colorMask; }
    void lockThroughCell(EngineCell& cell, int32_t timestamp);
    void unlockThroughCell(EngineCell& cell);
    void lockMatchesForColor(int32_t colorMask, int32_t time);
    void lockGenerationForColor(int32_t colorMask, int32_t time);
    void lockSelectionForColor(int32_t colorMask, int32_t time);
    // Gives back the colours' match lock counts; when a colour becomes free the active
    // cells are queued for a match rescan, unless the lock ends with the turn (rescan false),
    // whose end leaves nothing queued for the next one.
    void unlockColorMatch(int32_t colorMask, bool rescan = true);
    void unlockColorGenerator(int32_t colorMask);
    void unlockColorSelection(int32_t colorMask);
    // Inline: every match scan batch asks it.
    int32_t getLockedMatchMask() const { return fastComplete ? -1 : lockedMatchColors.mask(); }
    int32_t getLockedSelectionMask() const;
    int32_t getLockedGeneratorMask() const;
    // Whether generation of the colour in the slot is locked.
    bool isColorGenerationLocked(size_t slot) const { return lockedGeneratorColors.isLocked(slot); }
    bool willAcceptSwap() const;

    // Moves. swap and useMove carry out a move the caller has evaluated as valid; they do not
    // check it again.
    void swap(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn);
    void useMove(int32_t row, int32_t column);
    // Exchanges the two cells' chips and starts their swap motion; a negative time means the
    // constant SwapTime.
    void startSwap(EngineCell* fromCell, EngineCell* toCell, bool activate, int32_t time = -1);
    // Marks the cells a submitted move will act on, so that a running cascade leaves them be.
    void lockSwapArea(const InteractEvaluation& evaluation);
    // Booster targets: an active material cell at the position.
    bool canApplyHammer(int32_t row, int32_t column) const { return isMaterialAt(row, column); }
    bool canApplyCross(int32_t row, int32_t column) const { return isMaterialAt(row, column); }
    bool canApplyMallet(int32_t row, int32_t column) const { return isMaterialAt(row, column); }
    bool canApplyFrogLine(int32_t row, int32_t column) const { return isMaterialAt(row, column); }
    bool canApplyWand(int32_t row, int32_t column) const { return isMaterialAt(row, column); }
    bool canApplyShuffle() const { return true; }
    // The hand moves two chips that need not match, but never across a plate, outside the
    // restriction, between non-neighbours or out of a locked cell.
    bool canApplyHand(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn);

    // Score and goals.
    int32_t addScore(int32_t count, const GoalEventType* reason, const EngineObject* source,
                     const EngineObject* extra);
    bool hasGoals();
    int32_t countGoals(IGoalCounter& counter);
    bool hasGoalsInRegion(const FieldFrame& checkFrame, const FieldFrame& fieldFrame);
    int32_t countGoalsInRegion(IGoalCounter& counter, const FieldFrame& checkFrame,
                               const FieldFrame& fieldFrame);

    // Effects.
    void addTrigger(Trigger* trigger);
    void removeTrigger(Trigger* trigger);
    const std::vector<Trigger*>& runningTriggers() const { return triggers_; }

    // Comparators: negative when the left item comes first.
    static int32_t CompareCells(const EngineCell* a, const EngineCell* b);
    static int32_t CompareCellsInMatch(const EngineCell* a, const EngineCell* b);
    static int32_t ChipsScanlineCompare(const Chip* a, const Chip* b, const EngineCell* cell1,
                                        const EngineCell* cell2);
    void sortChipsScanline(std::vector<Chip*>& chips, const EngineCell* cell1,
                           const EngineCell* cell2);

    // The first character chip standing in an active cell (active order) or in any cell
    // (creation order); the level model has one character, so every character chip matches.
    CharacterChip* findActiveCharacter(const Character* character) const;
    CharacterChip* findAnyCharacter(const Character* character) const;
    void completeTask(GoalTask* task);
    // Hits the cells of a match group and releases the group afterwards.
    void hitMatchGroup(MatchGroup* group);
    // A developer destroy: a nuke-like cascade from the cell, or one destroying hit on it.
    void debugDestroy(EngineCell& cell, bool cascade);
    // Fast finish: six more colour steps for every generator.
    void enableFastFinishMode();

    // The colour steps of the splash phases: an entry 1 adds one step when that phase begins;
    // phases from 14 on add none.
    static constexpr std::array<int32_t, 14> ValeSplashIncreases{0, 0, 0, 1, 0, 1, 0,
                                                                 1, 0, 1, 0, 1, 0, 1};

    // Whether a plate was put on a border since the reset: until one is, the gravity graph
    // skips the plate checks.
    bool anyPlateAdded() const { return hasAnyPlate; }
    void onPlateAdded() { hasAnyPlate = true; }
    void forgetAddedPlates() { hasAnyPlate = false; }
    // Whether a magnet or a receiver, the only covers that validate their neighbours, was
    // made for the field: until one is, a pass's touches of the cells around it do nothing.
    // Never cleared, which keeps only the touches a later game on the field skips.
    bool anyNeighbourCoverMade() const { return hasNeighbourCover; }
    void onNeighbourCoverMade() { hasNeighbourCover = true; }
    // Whether a cover on the layer was put into a cell since the reset: until one was, a pass
    // that asks the cells for that layer's covers finds none. Layers from 63 on share a bit.
    bool anyCoverPut(int32_t layer) const { return (coverLayersPut & CoverLayerBit(layer)) != 0; }
    void onCoverPut(int32_t layer) { coverLayersPut |= CoverLayerBit(layer); }
    // Hit tags: fresh per hit, from 1 at every turn start.
    int32_t makeNextTag() { return nextTag++; }
    int32_t peekNextTag() const { return nextTag; }
    void setNextTag(int32_t tag) { nextTag = tag; }

    // The time until which a submitted move is refused (the swap's move lock), -1 at a turn
    // start.
    int32_t getSwapSubmitLock() const { return swapSubmitLock; }
    void lockSwapSubmitUntil(int32_t timestamp) { swapSubmitLock = timestamp; }
    // A script's fast-forward of the turn: every colour's matching is locked and the next
    // post-turn pass is skipped.
    bool isFastComplete() const { return fastComplete; }
    void setFastComplete(bool on) { fastComplete = on; }
    // Growth of chocolate, hot lava, grass and gum: none on turn zero, all allowed again
    // before a move, and stopped for the turn when a piece of the kind is hit.
    bool canChocolateGrow() const { return chocolateCanGrow; }
    bool canHotlavaGrow() const { return hotlavaCanGrow; }
    bool canGrassGrow() const { return grassCanGrow; }
    bool canGumGrow() const { return gumCanGrow; }
    void allowGrowth() { chocolateCanGrow = hotlavaCanGrow = grassCanGrow = gumCanGrow = true; }
    void stopChocolateGrowth() { chocolateCanGrow = false; }
    void stopHotlavaGrowth() { hotlavaCanGrow = false; }
    void stopGumGrowth() { gumCanGrow = false; }
    void stopGrassGrowth() { grassCanGrow = false; }
    int32_t getUltimateUnlockTime() const { return ultimateUnlockTime; }
    int32_t getHitchainsUnlockTime() const { return hitchainsUnlockTime; }
    // The colour steps every generator adds to its weights (splash phases and fast finish).
    int32_t getColorIncrease() const { return colorIncrease; }
    // 0 outside the vale splash, then the splash phase.
    int32_t getValeSplashPhase() const { return valeSplashPhase; }
    void setValeSplashPhase(int32_t phase) { valeSplashPhase = phase; }
    int32_t getWavesSpawnedCount() const { return wavesSpawnedCount; }
    void countWaveSpawned() { ++wavesSpawnedCount; }
    // The level's bubbles override: a fishy chip's proc then raises the liquid.
    bool hasBubblesOverride() const { return usesBubblesOverride; }
    void setBubblesOverride(bool on) { usesBubblesOverride = on; }

    // The field's own data: the cells and borders, and the active frame with its cells.
    EngineCellSet cellSet;
    EngineBorderSet borderSet;
    FieldFrame activeFrame;
    std::vector<EngineCell*> activeCells;
    std::vector<EngineCell*> activeGrid;
    FieldFrame startingFrame;
    kestrel::JavaLCG randomOrderRng;
    // The chips an effect collected to take them one by one.
    std::vector<Chip*> collectedChips;

    // The field's parts: the pieces, managers and scanners reach one another through the
    // field, and each part keeps its own state behind its own interface. Each part's header
    // is included where the part is used, so a change to one part rebuilds only its users.
    DecorSet& decor() { return *decor_; }
    const DecorSet& decor() const { return *decor_; }
    sequence::GeneratorContext& generator_context() { return *generator_context_; }
    const sequence::GeneratorContext& generator_context() const { return *generator_context_; }
    GoalCounter& goalCounterMissile() { return *goalCounterMissile_; }
    const GoalCounter& goalCounterMissile() const { return *goalCounterMissile_; }
    GoalEventDispatcher& goalWatcher() { return *goalWatcher_; }
    const GoalEventDispatcher& goalWatcher() const { return *goalWatcher_; }
    TaskManager& taskManager() { return *taskManager_; }
    const TaskManager& taskManager() const { return *taskManager_; }
    Reshuffler& reshuffler() { return *reshuffler_; }
    const Reshuffler& reshuffler() const { return *reshuffler_; }
    SwapManager& swapManager() { return *swapManager_; }
    const SwapManager& swapManager() const { return *swapManager_; }
    SubchipFlowController& subchipFlow() { return *subchipFlow_; }
    const SubchipFlowController& subchipFlow() const { return *subchipFlow_; }
    Growables& growables() { return *growables_; }
    const Growables& growables() const { return *growables_; }
    BeltMover& belt_mover() { return *belt_mover_; }
    const BeltMover& belt_mover() const { return *belt_mover_; }
    BirdManager& birdManager() { return *birdManager_; }
    const BirdManager& birdManager() const { return *birdManager_; }
    BloopletManager& bloopletManager() { return *bloopletManager_; }
    const BloopletManager& bloopletManager() const { return *bloopletManager_; }
    ClamManager& clamManager() { return *clamManager_; }
    const ClamManager& clamManager() const { return *clamManager_; }
    JewelManager& jewelManager() { return *jewelManager_; }
    const JewelManager& jewelManager() const { return *jewelManager_; }
    MagicBoxManager& magicBoxManager() { return *magicBoxManager_; }
    const MagicBoxManager& magicBoxManager() const { return *magicBoxManager_; }
    DrillManager& drillManager() { return *drillManager_; }
    const DrillManager& drillManager() const { return *drillManager_; }
    PadlockManager& padlockManager() { return *padlockManager_; }
    const PadlockManager& padlockManager() const { return *padlockManager_; }
    LiquidManager& liquidManager() { return *liquidManager_; }
    const LiquidManager& liquidManager() const { return *liquidManager_; }
    PostTurnQueue& postTurnQueue() { return *postTurnQueue_; }
    const PostTurnQueue& postTurnQueue() const { return *postTurnQueue_; }
    WaveGenerator& waveGenerator() { return *waveGenerator_; }
    const WaveGenerator& waveGenerator() const { return *waveGenerator_; }
    SpecialGeneration& specialGeneration() { return *specialGeneration_; }
    const SpecialGeneration& specialGeneration() const { return *specialGeneration_; }
    PortalNodes& portals() { return *portals_; }
    const PortalNodes& portals() const { return *portals_; }
    GeneratorNodes& generators() { return *generators_; }
    const GeneratorNodes& generators() const { return *generators_; }
    RoadBuilder& roadBuilder() { return *roadBuilder_; }
    const RoadBuilder& roadBuilder() const { return *roadBuilder_; }
    EngineFossilSet& fossils() { return *fossils_; }
    const EngineFossilSet& fossils() const { return *fossils_; }
    MissileLauncher& missileLauncher() { return *missileLauncher_; }
    const MissileLauncher& missileLauncher() const { return *missileLauncher_; }
    SingularityLauncher& singularityLauncher() { return *singularityLauncher_; }
    const SingularityLauncher& singularityLauncher() const { return *singularityLauncher_; }
    DigMarker& dig_marker() { return *dig_marker_; }
    const DigMarker& dig_marker() const { return *dig_marker_; }
    FieldBoosterProcessor& boosters() { return *boosters_; }
    const FieldBoosterProcessor& boosters() const { return *boosters_; }
    ColorAdjuster& colorAdjust() { return *colorAdjust_; }
    const ColorAdjuster& colorAdjust() const { return *colorAdjust_; }
    MatchScanner& matchScanner() { return *matchScanner_; }
    const MatchScanner& matchScanner() const { return *matchScanner_; }
    Colorizer& colorizer() { return *colorizer_; }
    const Colorizer& colorizer() const { return *colorizer_; }
    // The ad hoc colour generator of colour explosions, over the engine's colour set.
    ColorGenerator& adhocColors() { return *adhocColors_; }
    const ColorGenerator& adhocColors() const { return *adhocColors_; }
    ComboResponder& comboResponder() { return *comboResponder_; }
    const ComboResponder& comboResponder() const { return *comboResponder_; }

private:
    // The parts, made with the field in this order and kept for its life.
    std::unique_ptr<DecorSet> decor_;
    std::unique_ptr<sequence::GeneratorContext> generator_context_;
    std::unique_ptr<GoalCounter> goalCounterMissile_;
    std::unique_ptr<GoalEventDispatcher> goalWatcher_;
    std::unique_ptr<TaskManager> taskManager_;
    std::unique_ptr<Reshuffler> reshuffler_;
    std::unique_ptr<SwapManager> swapManager_;
    std::unique_ptr<SubchipFlowController> subchipFlow_;
    std::unique_ptr<Growables> growables_;
    std::unique_ptr<BeltMover> belt_mover_;
    std::unique_ptr<BirdManager> birdManager_;
    std::unique_ptr<BloopletManager> bloopletManager_;
    std::unique_ptr<ClamManager> clamManager_;
    std::unique_ptr<JewelManager> jewelManager_;
    std::unique_ptr<MagicBoxManager> magicBoxManager_;
    std::unique_ptr<DrillManager> drillManager_;
    std::unique_ptr<PadlockManager> padlockManager_;
    std::unique_ptr<LiquidManager> liquidManager_;
    std::unique_ptr<PostTurnQueue> postTurnQueue_;
    std::unique_ptr<WaveGenerator> waveGenerator_;
    std::unique_ptr<SpecialGeneration> specialGeneration_;
    std::unique_ptr<PortalNodes> portals_;
    std::unique_ptr<GeneratorNodes> generators_;
    std::unique_ptr<RoadBuilder> roadBuilder_;
    std::unique_ptr<EngineFossilSet> fossils_;
    std::unique_ptr<MissileLauncher> missileLauncher_;
    std::unique_ptr<SingularityLauncher> singularityLauncher_;
    std::unique_ptr<DigMarker> dig_marker_;
    std::unique_ptr<FieldBoosterProcessor> boosters_;
    std::unique_ptr<ColorAdjuster> colorAdjust_;
    std::unique_ptr<MatchScanner> matchScanner_;
    std::unique_ptr<Colorizer> colorizer_;
    std::unique_ptr<ColorGenerator> adhocColors_;
    std::unique_ptr<ComboResponder> comboResponder_;

    // The snapshot loader restores the wave and colour counters and checks a frame's size.
    friend class EngineLoader;

    // Raises "active_frame_too_large" unless the rectangle has 1 to MaxFrameSide rows and
    // columns.
    static void checkFrameSize(int64_t minRow, int64_t minColumn, int64_t maxRow,
                               int64_t maxColumn);
    // Queues the lock's end (the engine gives the counts back then) and counts the lock.
    void lockColors(ColorLocks& locks, int32_t colorMask, int32_t time, int32_t type);
    // One more colour step when the current splash phase gives one.
    void adjustColorsToPhase();
    // Every generator node re-derives its colour weights, then every pseudo generator.
    void adjustGenerators();
    void touchCell(EngineCell& cell);
    // Inline in the flow pass, its only caller (every queued cell comes through it).
    inline void validateCellFlow(EngineCell& cell);
    void addStrongEdge(CellEdge& edge);
    void fallOnEdge(CellEdge& edge);
    void doFall(Chip& chip, CellEdge& edge);
    // Hits the match group's cells, then the near-match neighbours of the cells hit bare.
    void hitMatchGroupCells(MatchGroup& group);
    void tryLinkCellPair(EngineCell* a, EngineCell* b, bool vertical);
    // autoDiagonals keeps the cell's automatic diagonals once read, for its other corners.
    void tryWeakLinkCellPair(EngineCell& a, const Side& side,
                             std::optional<uint32_t>& autoDiagonals);
    void tryPortalLink(PortalNodeLink& link);
    bool hasPlateAt(int32_t row, int32_t column, const Side& side) const;
    bool isMaterialAt(int32_t row, int32_t column) const;
    void clearSwapArea();
    bool isOutOrBlocked(int32_t row, int32_t column);
    // The chips a capture of the colour would take: reachable, of that colour, capturable by
    // a colour explosion of test_color and not captured yet.
    int32_t countCapturable(const EngineColor* color, const EngineColor* test_color);
    bool isCollectable(const EngineCell& cell, const EngineColor* test_color);
    // Board weights of the colour rounds: one per active cell whose current chip has a colour.
    void fillColorCounts();

    static uint64_t CoverLayerBit(int32_t layer) {
        return uint64_t{1} << (layer >= 0 && layer < 63 ? layer : 63);
    }

    // The field's counters and flags: set by the turn hooks and reset, changed elsewhere only
    // through the named mutators above.
    int32_t reshufflesThisTurn = 0;
    int32_t swapSubmitLock = -1;
    bool fastComplete = false;
    bool chocolateCanGrow = false;
    bool hotlavaCanGrow = false;
    bool grassCanGrow = false;
    bool gumCanGrow = false;
    int32_t nextTag = 0;
    int32_t omniUsedColorMask = 0;
    int32_t ultimateUnlockTime = 0;
    int32_t hitchainsUnlockTime = 0;
    int32_t colorIncrease = 0;
    int32_t valeSplashPhase = 0;
    int32_t wavesSpawnedCount = 0;
    bool usesBubblesOverride = false;
    bool hasAnyPlate = false;
    bool hasNeighbourCover = false;
    uint64_t coverLayersPut = 0;
    std::vector<PseudoGenerator*> pseudoGenerators;
    ColorLocks lockedMatchColors;
    ColorLocks lockedGeneratorColors;
    ColorLocks lockedSelectionColors;

    Match3Engine& engine_;
    std::vector<Trigger*> triggers_;
    std::vector<EngineCell*> cellList_;
    // The search path of toposort, kept between numberings so that they allocate nothing.
    struct TopoFrame {
        EngineCell* cell;
        CellEdge* next;
    };
    std::vector<TopoFrame> topoPath_;
    // The edges' revision the numbering was made at; not current before the first numbering,
    // after a cell was made and after a numbering that met a loop (which logs it again).
    uint64_t topoRevision_ = 0;
    bool topoCurrent_ = false;
    // The edges' revision and the active frame the last rescan of the edge generators read
    // (fullscan); not current before the first rescan and after a cell was made.
    uint64_t edgeGeneratorsRevision_ = 0;
    FieldFrame edgeGeneratorsFrame_;
    bool edgeGeneratorsCurrent_ = false;
    // The lists of hitMatchGroupCells, kept between calls so that they allocate nothing; a
    // call made while another is running takes empty ones.
    struct MatchHitLists {
        std::vector<MatchCell*> cells;
        std::vector<HitSource*> submatchHits;
        std::vector<HitSource*> neighbourHits;
        std::vector<EngineCell*> collected;
    };
    MatchHitLists matchHitLists_;
    CellFlowQueue flowQueue_;
    TouchedCellList touched_;
    // A cell touched as a neighbour since the last reset holds this value (a reset steps it).
    uint64_t neighbourMark_ = 1;
    std::vector<Fossil*> tappedFossils_;
    // An unbalanced search tree ordered by compareEdges at the moment of each insertion and
    // removal: an edge whose keys change in the tree keeps its place, so a later removal may
    // miss it and a re-insertion may add it a second time. The order of falls follows from
    // exactly this structure.
    ReadyEdgeTree strongEdges_{EdgeOrder{this}};
    std::vector<CellEdge*> usedEdges_;
    // The number of the current stretch of a flow pass (see readEdgeKeys), 0 outside one.
    uint64_t flowStretch_ = 0;
    uint64_t lastFlowStretch_ = 0;

    // The number of the current round of a flow pass: the part of the pass between its start or
    // a fall and the next fall, in which nothing changes but the cells' reach values and the
    // solver's own records (see validateFlow).
    uint64_t flowRound_ = 0;
    // Whether every node of the ready-edge tree sits where a descent with its edge's keys as
    // they read now would put it, so that no two nodes compare equal: true from each clear
    // until a node's keys may have changed (see validateFlow). A descent for the edge of a
    // node then ends at that node.
    bool readyTreeExact_ = true;
    // Empties the ready-edge tree, which is then exact.
    void clearReadyEdges();

    void beginFlowStretch() { flowStretch_ = ++lastFlowStretch_; }
    void endFlowStretch() { flowStretch_ = 0; }
    // Reads the edge's outgoing velocity and priority into its kept keys.
    void readEdgeKeys(CellEdge& edge);
    // compareEdges of two different edges whose keys were read.
    int32_t compareReadEdges(const CellEdge& a, const CellEdge& b) const;
    // touchAround without listing the touches: a pass's own, which it does not scan.
    void touchAroundUnlisted(int32_t row, int32_t column);
    // touchAroundNodes without a magnet or receiver cover: forEach(touchAroundNode) hands
    // touchAroundNode each node in turn.
    template <typename ForEachNode>
    void touchAroundEachNode(ForEachNode forEach);
};

// Inline: the ready-edge tree compares at every step of a descent.
inline int32_t Field::CompareCells(const EngineCell* a, const EngineCell* b) {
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

inline int32_t Field::compareReadEdges(const CellEdge& edgeA, const CellEdge& edgeB) const {
    const CellEdge* a = &edgeA;
    const CellEdge* b = &edgeB;
    if (a->keptVelocity != b->keptVelocity)
        return a->keptVelocity > b->keptVelocity ? -1 : 1;
    if (a->blockTime != b->blockTime)
        return a->blockTime < b->blockTime ? -1 : 1;
    if (a->keptPriority != b->keptPriority)
        return a->keptPriority > b->keptPriority ? -1 : 1;
    if (a->order != b->order)
        return a->order > b->order ? -1 : 1;
    if (a->priority != b->priority)
        return a->priority < b->priority ? -1 : 1;
    if (const int32_t c = CompareCells(a->source, b->source))
        return c;
    if (const int32_t c = CompareCells(a->target, b->target))
        return c;
    const int32_t ia = a->inSide ? a->inSide->index : -1;
    const int32_t ib = b->inSide ? b->inSide->index : -1;
    if (ia != ib)
        return ia < ib ? -1 : 1;
    const int32_t oa = a->outSide ? a->outSide->index : -1;
    const int32_t ob = b->outSide ? b->outSide->index : -1;
    if (oa != ob)
        return oa < ob ? -1 : 1;
    return 0;
}

}  // namespace match3

/*
 * Tracks how high each liquid has risen, floods the board cells it has reached and rewires the
 * edges around them. The level's liquid cells are walked by visitors: one checks ids, one floods,
 * and one gathers the liquids that can still rise. A rise runs collect, draw, new level, flood,
 * rescan, report, in that order. Flooding only goes one way here: lowering a level dries no cell.
 */
#include "match3/engine/field/liquid/LiquidManager.h"

#include <algorithm>
#include <utility>

#include "match3/engine/EngineRNG.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/LiquidCellSet.h"
#include "match3/level/Side.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void LiquidInfoCollector::collect() {
    activeLiquids_.clear();
    nextLevels_.clear();
    candidates_.clear();
    manager_.visitLevel(*this);
    // Both lists come from the walk above. The next level may belong to a cell outside the active
    // frame, since only the liquid itself has to be met inside it. A liquid with no higher cell
    // gets next 0 and is dropped.
    for (int32_t id : activeLiquids_) {
        const int32_t current = manager_.getLiquidLevel(id);
        const int32_t next =
            static_cast<size_t>(id) < nextLevels_.size() ? nextLevels_[static_cast<size_t>(id)] : 0;
        if (next > current)
            candidates_.push_back({id, current, next});
    }
}

void LiquidInfoCollector::visitLiquidCell(int32_t row, int32_t column, LiquidCell& cell) {
    const Field& field = manager_.field();
    const size_t id = static_cast<size_t>(cell.type);
    if (field.getAnyCell(row, column) && cell.level > manager_.getLiquidLevel(cell.type)) {
        if (nextLevels_.size() <= id)
            nextLevels_.resize(id + 1, 0);
        int32_t& next = nextLevels_[id];
        // Here 0 means that no level was found yet. With the liquid at 1 and cells at 3, 2 and 5,
        // next goes 3, 2, 2.
        next = next == 0 ? cell.level : std::min(next, cell.level);
    }
    if (field.activeFrame.contains(row, column) &&
        std::find(activeLiquids_.begin(), activeLiquids_.end(), cell.type) == activeLiquids_.end())
        activeLiquids_.push_back(cell.type);
}

void LiquidManager::checkID(int32_t liquidID, const std::string& where) {
    if (liquidID >= 0 && liquidID < MaxLiquids)
        return;
    throw EngineExternalError("invalid_liquid_id", "Liquid id " + std::to_string(liquidID) + " " +
                                                       where + " is outside 0 to " +
                                                       std::to_string(MaxLiquids - 1));
}

void LiquidManager::visitLevel(ILiquidCellVisitor& visitor) const {
    const Level* level = field_.engine().level();
    if (!level)
        return;
    // The level's sets are visited through non-const visitors; the liquid visitors only read.
    const_cast<Level*>(level)->field.liquid.iterate(visitor);
}

struct LiquidManager::IDCheck final : ILiquidCellVisitor {
    void visitLiquidCell(int32_t row, int32_t column, LiquidCell& cell) override {
        checkID(cell.type, "at row " + std::to_string(row) + ", column " + std::to_string(column));
    }
};

void LiquidManager::CheckIDs(LiquidCellSet& liquid) {
    IDCheck check;
    liquid.iterate(check);
}

void LiquidManager::initialize() {
    IDCheck check;
    visitLevel(check);
    applyLiquids();
}

void LiquidManager::applyLiquids() {
    visitLevel(*this);
}

void LiquidManager::visitLiquidCell(int32_t row, int32_t column, LiquidCell& cell) {
    // Equality floods too, so a cell of level 0 is wet from the first pass, as an unset liquid
    // counts as 0.
    if (cell.level > getLiquidLevel(cell.type))
        return;
    EngineCell* target = field_.getAnyCell(row, column);
    if (target && !target->waterlogged)
        waterlog(*target);
}

void LiquidManager::setLiquidLevel(int32_t liquidID, int32_t level) {
    checkID(liquidID, "(set to level " + std::to_string(level) + ")");
    // Ids below a new one are filled with 0: setting id 3 on an empty list gives four entries.
    if (levels_.size() <= static_cast<size_t>(liquidID))
        levels_.resize(static_cast<size_t>(liquidID) + 1, 0);
    levels_[static_cast<size_t>(liquidID)] = level;
}

int32_t LiquidManager::getLiquidLevel(int32_t liquidID) const {
    if (liquidID < 0 || static_cast<size_t>(liquidID) >= levels_.size())
        return 0;
    return levels_[static_cast<size_t>(liquidID)];
}

const Side& LiquidManager::getLiquidDirection(int32_t row, int32_t column) const {
    const Level* level = field_.engine().level();
    const Side* side = level ? level->field.liquid.getFlowDirection(
                                   level->field.cells, level->field.borders, row, column)
                             : nullptr;
    return side ? *side : Side::Top;
}

bool LiquidManager::hasIncreaseTarget() {
    infoCollector_.collect();
    return !infoCollector_.candidates().empty();
}

bool LiquidManager::increaseLiquidLevel() {
    infoCollector_.collect();
    const std::vector<LiquidCandidate>& candidates = infoCollector_.candidates();
    if (candidates.empty())
        return false;
    // Taken by value, because the candidate list is refilled by the next collection.
    const LiquidCandidate chosen = candidates[static_cast<size_t>(
        field_.engine().rng().nextInt(static_cast<int32_t>(candidates.size())))];
    // Must come before the flooding, which compares each cell with the stored level.
    setLiquidLevel(chosen.liquidID, chosen.nextLevel);
    applyLiquids();
    field_.fullscan();
    field_.listener().onLiquidIncreased(chosen.liquidID, chosen.curLevel, chosen.nextLevel);
    return true;
}

// Elements carry no id; their position is the id, so zero levels are written as well. Wet cells
// are not stored here: initialize derives them again from the levels.
void LiquidManager::save(kestrel::IStore& store) const {
    store.storeListBegin("levels");
    for (int32_t level : levels_) {
        store.storeListElementBegin();
        store.storeInt("level", level);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void LiquidManager::read(kestrel::IRead& read) {
    if (!read.beginReadList("levels"))
        return;
    // Read aside first, so that a list running past the last id leaves the levels as they were.
    std::vector<int32_t> read_levels = levels_;
    while (read.beginReadListElement()) {
        // The size so far is the id the next element will get, so a 65th entry is refused as id
        // 64.
        checkID(static_cast<int32_t>(read_levels.size()), "in the saved levels");
        read_levels.push_back(read.readInt("level", 0));
        read.endReadListElement();
    }
    read.endReadList();
    levels_ = std::move(read_levels);
}

void LiquidManager::waterlog(EngineCell& cell) {
    // Set before the edges are handled, since both edge tests read this flag from the edge's ends.
    cell.waterlogged = true;
    field_.cellSet.noteWaterlogged();
    field_.invalidateTopoOrder();
    const auto handle = [](CellEdge& edge) {
        if (shouldReverse(edge))
            reverse(edge);
        else if (shouldDisable(edge))
            edge.waterdisabled = true;
    };
    for (CellEdge* edge = cell.ingoingFirst; edge;) {
        // Fetched first because reversing extracts the edge from its lists.
        CellEdge* next = edge->nextIngoing;
        handle(*edge);
        edge = next;
    }
    for (CellEdge* edge = cell.outgoingFirst; edge;) {
        CellEdge* next = edge->nextOutgoing;
        handle(*edge);
        edge = next;
    }
}

// A disabled edge still qualifies. For A to B, flooding A disables the edge; flooding B later
// replaces it with a water edge from B to A. Water edges are never turned again.
bool LiquidManager::shouldReverse(const CellEdge& edge) {
    return !edge.waterlogged && edge.source && edge.target->waterlogged &&
           (edge.source->waterlogged || edge.portal == CellEdge::PORTAL_HARD);
}

// Applies when exactly one end is wet. A hard portal leading out of the water stays open, while
// one leading into it has already been reversed.
bool LiquidManager::shouldDisable(const CellEdge& edge) {
    if (edge.waterlogged || edge.waterdisabled || !edge.source)
        return false;
    if (edge.source->waterlogged == edge.target->waterlogged)
        return false;
    return !(edge.portal == CellEdge::PORTAL_HARD && edge.source->waterlogged);
}

void LiquidManager::reverse(CellEdge& edge) {
    CellEdge* water =
        CellEdge::Make(edge.target, edge.source, *edge.type, edge.inSide, edge.outSide);
    water->waterlogged = true;
    // The replaced edge is not destroyed; the water edge keeps a link to it.
    water->setWaterLink(&edge);
    water->portal = edge.portal;
    edge.waterdisabled = true;
    edge.extract();
}

}  // namespace match3

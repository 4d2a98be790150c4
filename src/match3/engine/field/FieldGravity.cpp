// The gravity graph of the field: building it from the level, the topological numbering and
// the geometric tests the flow solver asks.

#include <optional>
#include <set>
#include <utility>

#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellSet.h"
#include "match3/level/CellType.h"
#include "match3/level/IPortalVisitor.h"
#include "match3/level/Level.h"
#include "match3/level/Portal.h"
#include "match3/level/PortalSet.h"
#include "match3/level/Side.h"

namespace match3 {

// Turns the level's borders, corners, portals and generators into directed edges between cells,
// numbers the cells along those edges and answers where plates cut a move. rebuildGravity links
// neighbours first, then portals, then generators; a link added by importPortals gets its edge
// only when rebuildGravity walks the portal nodes. importFallthrough adds edges that jump over
// chains of fallthrough cells. toposort reads the resulting graph, so its numbers hold only until
// an edge or a water state changes.
void Field::rebuildGravity() {
    const Level* level = engine_.level();
    if (level && !level->field.borders.hasAny() && !level->field.corners.hasAny()) {
        // Without a filed border or corner, what the pair tests below find: every vertical
        // pair falls down, no horizontal pair links, and every cell slides along the borders'
        // automatic diagonals, which are then the same for all cells. The same edges, made in
        // the same order.
        const uint32_t diagonals = level->field.borders.findAutoOutgoingDiagonals(0, 0);
        for (EngineCell* cell : cellSet.allCells()) {
            if (cell->type == &CellType::Blocked)
                continue;
            EngineCell* below = getAnyCell(cell->row + 1, cell->column);
            if (below && below->type != &CellType::Blocked)
                CellEdge::Make(cell, below, CellEdgeType::Strong, &Side::Bottom, &Side::Top);
            for (const Side* side :
                 {&Side::LeftTop, &Side::LeftBottom, &Side::RightTop, &Side::RightBottom}) {
                if ((diagonals & side->bit) == 0)
                    continue;
                EngineCell* b =
                    getAnyCell(cell->row + side->offsetRow, cell->column + side->offsetColumn);
                if (b && b->type != &CellType::Blocked)
                    CellEdge::Make(cell, b, CellEdgeType::Weak, side, &Side::Opposite(*side));
            }
        }
    } else {
        for (EngineCell* cell : cellSet.allCells()) {
            // Each cell looks only down and to the right, so a pair of neighbours is handled once,
            // from its upper or left cell.
            tryLinkCellPair(cell, getAnyCell(cell->row + 1, cell->column), true);
            tryLinkCellPair(cell, getAnyCell(cell->row, cell->column + 1), false);
            // Starts empty for each cell, because the cached mask belongs to one position and must
            // not carry over to the next.
            std::optional<uint32_t> autoDiagonals;
            for (const Side* side :
                 {&Side::LeftTop, &Side::LeftBottom, &Side::RightTop, &Side::RightBottom})
                tryWeakLinkCellPair(*cell, *side, autoDiagonals);
        }
    }
    portals().iterate([this](PortalNode& node) {
        for (PortalNodeLink* link = node.sourceLink; link; link = link->nextSourceLink) {
            // Belt links stay in the nodes but get no edge here.
            if (link->type != Portal::TYPE_BELT)
                tryPortalLink(*link);
        }
    });
    generators().iterate([this](GeneratorNode& node) {
        if (EngineCell* target = getAnyCell(node.row, node.column)) {
            // A generator edge has no source cell, so code that reads edge.source must test it for
            // null first, as isEdgeCrossesPlate does.
            CellEdge* edge =
                CellEdge::Make(nullptr, target, CellEdgeType::Generator, node.side, node.side);
            edge->setGenerator(&node);
        }
    });
}

// Expects a to be the upper or left cell of the pair. Null or blocked cells are accepted and
// simply make no edge.
void Field::tryLinkCellPair(EngineCell* a, EngineCell* b, bool vertical) {
    if (!a || !b || a->type == &CellType::Blocked || b->type == &CellType::Blocked)
        return;
    const Side& forward = vertical ? Side::Bottom : Side::Right;
    const Side& backward = vertical ? Side::Top : Side::Left;
    const Level* level = engine_.level();
    const CellBorder* border =
        level ? level->field.borders.findBorder(a->row, a->column, forward) : nullptr;
    // A filed border decides by its own gravity; without one, a vertical pair falls from a to b
    // and a horizontal pair gets no edge.
    const int32_t gravity = border     ? border->gravity
                            : vertical ? CellBorder::GRAVITY_DOWN
                                       : CellBorder::GRAVITY_NONE;
    // For a horizontal pair, up means from right to left: the edge goes from b to a, leaving by
    // Left and entering by Right. A gravity that is neither up nor down makes no edge.
    if (gravity == CellBorder::GRAVITY_UP)
        CellEdge::Make(b, a, CellEdgeType::Strong, &backward, &forward);
    else if (gravity == CellBorder::GRAVITY_DOWN)
        CellEdge::Make(a, b, CellEdgeType::Strong, &forward, &backward);
}

void Field::tryWeakLinkCellPair(EngineCell& a, const Side& side,
                                std::optional<uint32_t>& autoDiagonals) {
    EngineCell* b = getAnyCell(a.row + side.offsetRow, a.column + side.offsetColumn);
    if (!b || a.type == &CellType::Blocked || b->type == &CellType::Blocked)
        return;
    const Level* level = engine_.level();
    if (!level)
        return;
    // The corner's answer (CornerSet::hasDiagonal): a corner with gravity of its own says;
    // without one, or with automatic gravity, the borders' automatic diagonals of the cell do.
    // Those are the same for the four corners of a cell and cost a walk of its borders, so
    // they are read once per cell.
    const LevelField& field = level->field;
    const CellCorner* corner = field.corners.findCorner(a.row, a.column, side);
    bool diagonal;
    if (corner && corner->gravity != CellCorner::GRAVITY_AUTO) {
        diagonal = field.corners.hasDiagonal(field.borders, a.row, a.column, side);
    } else {
        // Filled by the first side that needs it and reused by the cell's other sides; a cell
        // whose corners all have gravity of their own never computes it.
        if (!autoDiagonals)
            autoDiagonals = field.borders.findAutoOutgoingDiagonals(a.row, a.column);
        diagonal = (*autoDiagonals & side.bit) != 0;
    }
    if (diagonal)
        CellEdge::Make(&a, b, CellEdgeType::Weak, &side, &Side::Opposite(side));
}

void Field::tryPortalLink(PortalNodeLink& link) {
    if (!link.source || !link.target)
        return;
    EngineCell* a = getAnyCell(link.source->row, link.source->column);
    EngineCell* b = getAnyCell(link.target->row, link.target->column);
    if (!a || !b || a->type == &CellType::Blocked || b->type == &CellType::Blocked)
        return;
    CellEdge* edge =
        CellEdge::Make(a, b, CellEdgeType::Strong, link.source->side, link.target->side);
    // The mark tells this edge from the soft ones that projectFallthrough makes; both are strong
    // edges. The link also keeps the edge, and stays untouched when an early return makes none.
    edge->portal = CellEdge::PORTAL_HARD;
    link.edge = edge;
}

// Copies links of every type, belts included, since rebuildGravity does the filtering. Both sides
// of a portal must be set, because they are dereferenced.
void Field::importPortals(PortalSet& levelPortals) {
    struct Visitor : IPortalVisitor {
        explicit Visitor(PortalNodes& nodes) : nodes(nodes) {}
        void visitPortal(Portal& p) override {
            nodes.addLink(p.type, p.sourceRow, p.sourceColumn, *p.sourceSide, p.targetRow,
                          p.targetColumn, *p.targetSide);
        }
        PortalNodes& nodes;
    } visitor(portals());
    levelPortals.iterate(visitor);
}

void Field::importFallthrough(CellSet& cells) {
    cells.visit([&](int32_t row, int32_t column, Cell& f) {
        if (f.type == &CellType::Fallthrough)
            projectFallthrough(cells, row, column);
    });
}

// Only the head of a chain makes the edge. With normal cells at (1, 0) and (4, 0) and downward
// fallthrough cells at (2, 0) and (3, 0), the call for (2, 0) links (1, 0) to (4, 0), while the
// call for (3, 0) finds a fallthrough cell before it and returns.
void Field::projectFallthrough(const CellSet& cells, int32_t row, int32_t column) {
    const Cell* f = cells.findCell(row, column);
    if (!f)
        return;
    const Side& d = f->direction ? *f->direction : Side::Bottom;
    const Cell* u = cells.findCell(row - d.offsetRow, column - d.offsetColumn);
    if (!u || u->type == &CellType::Fallthrough)
        return;
    // Holds the positions already walked, the head included. A chain that turns back onto one of
    // them, or runs off the level, ends without an edge, so the loop always finishes.
    std::set<std::pair<int32_t, int32_t>> visited{{row, column}};
    int32_t r = row;
    int32_t c = column;
    const Side* last = &d;
    for (;;) {
        r += last->offsetRow;
        c += last->offsetColumn;
        const Cell* next = cells.findCell(r, c);
        if (!next || !visited.emplace(r, c).second)
            return;
        if (next->type != &CellType::Fallthrough) {
            EngineCell* from = getAnyCell(row - d.offsetRow, column - d.offsetColumn);
            EngineCell* to = getAnyCell(r, c);
            // A chain that leads back into its own source makes no edge onto itself.
            if (from && to && from != to) {
                // The edge leaves by the head's direction and enters against the last step. A
                // chain that starts downward and ends with a step to the right leaves by Bottom
                // and enters by Left.
                CellEdge* edge =
                    CellEdge::Make(from, to, CellEdgeType::Strong, &d, &Side::Opposite(*last));
                edge->portal = CellEdge::PORTAL_SOFT;
            }
            return;
        }
        last = next->direction ? next->direction : &Side::Bottom;
    }
}

// Numbers cells depth first, giving a cell its number only after the targets of its enabled edges
// have theirs. For A to B to C, C gets 0, B 1 and A 2, so without a loop a source is always
// numbered higher than its targets.
void Field::toposort() {
    // The numbering reads only the cells in creation order, their outgoing edges in order and
    // which of those water disabled; a cell's number is written nowhere else. Making or
    // extracting an edge moves the revision, water calls invalidateTopoOrder, and so an
    // unchanged revision means the same numbering.
    const uint64_t revision = CellEdge::Revision();
    if (topoCurrent_ && revision == topoRevision_)
        return;
    // Called before the numbers are reset, and only when a renumbering really follows.
    subchipFlow().beforeRenumbering();
    const std::vector<EngineCell*>& cells = cellSet.allCells();
    bool loop = false;
    for (EngineCell* cell : cells) {
        // Below zero means not numbered yet; topoVisiting marks the cells on the current search
        // path.
        cell->topoOrder = -1;
        cell->topoVisiting = false;
    }
    // The explicit stack holds the search path: each cell with the next of its outgoing
    // edges to look at, exactly as the recursive visit would resume it.
    std::vector<TopoFrame>& path = topoPath_;
    path.clear();
    int32_t counter = 0;
    for (EngineCell* start : cells) {
        if (start->topoOrder >= 0)
            continue;
        start->topoVisiting = true;
        path.push_back({start, start->outgoingFirst});
        while (!path.empty()) {
            TopoFrame& top = path.back();
            CellEdge* edge = top.next;
            // Edges disabled by water put no order between their cells.
            while (edge && edge->waterdisabled)
                edge = edge->nextOutgoing;
            if (!edge) {
                top.cell->topoOrder = counter++;
                top.cell->topoVisiting = false;
                path.pop_back();
                continue;
            }
            // Must be advanced before the push below, which can reallocate the vector and leave
            // top dangling.
            top.next = edge->nextOutgoing;
            EngineCell* target = edge->target;
            // The target is still on the path, so this edge closes a loop. It is logged and not
            // followed, which lets the numbering finish, though no order can satisfy the edges of
            // the loop.
            if (target->topoVisiting) {
                loop = true;
                kestrel::Log.error(
                    "field", "flow loop detected at ($(row), $(column))",
                    kestrel::Record{{"row", top.cell->row}, {"column", top.cell->column}});
            } else if (target->topoOrder < 0) {
                target->topoVisiting = true;
                path.push_back({target, target->outgoingFirst});
            }
        }
    }
    // This is the revision read at the start, so an edge made or extracted since then causes a new
    // numbering on the next call. After a loop the result is not kept as current, and each call
    // numbers again.
    topoRevision_ = revision;
    topoCurrent_ = !loop;
}

bool Field::hasPlateAt(int32_t row, int32_t column, const Side& side) const {
    const EngineBorder* border = borderSet.getBorder(row, column, side);
    return border && border->plate();
}

bool Field::isOutOrBlocked(int32_t row, int32_t column) {
    EngineCell* cell = getAnyCell(row, column);
    return !cell || cell->isBlocked(*this);
}

// A straight side is cut by the plate on it. A diagonal can go round by either of two neighbours
// and counts as crossing when both ways are cut.
bool Field::isSideCrossesPlate(int32_t row, int32_t column, const Side& side) {
    if (!hasAnyPlate)
        return false;
    if (side.straight)
        return hasPlateAt(row, column, side);
    const int32_t dr = side.offsetRow;
    const int32_t dc = side.offsetColumn;
    const Side& rowStep = *Side::ByOffset(dr, 0);
    const Side& columnStep = *Side::ByOffset(0, dc);
    // From (2, 2) towards right-bottom, one way passes (3, 2) and can be cut by the plate below
    // (2, 2) or the one right of (3, 2). The other passes (2, 3), cut by the plate right of (2, 2)
    // or the one below (2, 3).
    const bool pXV = hasPlateAt(row, column, rowStep);
    const bool pXH = hasPlateAt(row, column, columnStep);
    const bool pYH = hasPlateAt(row, column + dc, rowStep);
    const bool pYV = hasPlateAt(row + dr, column, columnStep);
    const bool vOut = isOutOrBlocked(row + dr, column);
    const bool hOut = isOutOrBlocked(row, column + dc);
    // Lists the pairs that cut both ways. A neighbour that is missing or blocked cuts its way too,
    // but two such neighbours without a plate do not count, since then no plate is crossed.
    return (pXV && (pXH || hOut)) || (pXH && (pXV || vOut)) || (pYH && (pXV || vOut)) ||
           (pYV && (pXH || hOut)) || (pYH && (pYV || vOut)) || (pYV && (pYH || hOut));
}

// Each end is tested from its own cell and side, because the two ends of a portal edge need not be
// neighbours.
bool Field::isEdgeCrossesPlate(const CellEdge& edge) {
    if (!hasAnyPlate)
        return false;
    if (edge.source && edge.outSide &&
        isSideCrossesPlate(edge.source->row, edge.source->column, *edge.outSide))
        return true;
    return edge.target && edge.inSide &&
           isSideCrossesPlate(edge.target->row, edge.target->column, *edge.inSide);
}

bool Field::isThroughBlocked(const EngineCell& cell) const {
    return cell.covers.isHoldingChip();
}

// True only for an edge from an inactive source into an active target, where the source has no
// strong edge. For a derived edge, the target of its first sub-edge must have none either.
bool Field::isWeakEdgeCross(const CellEdge& edge) const {
    if (!edge.source || edge.source->active || !edge.target || !edge.target->active)
        return false;
    if (edge.source->strongEdge)
        return false;
    return !(edge.derived && edge.subEdge1 && edge.subEdge1->target &&
             edge.subEdge1->target->strongEdge);
}

bool Field::hasPlateBetween(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                            int32_t toColumn) const {
    if (!hasAnyPlate)
        return false;
    const Side* side = Side::ByOffset(toRow - fromRow, toColumn - fromColumn);
    // A step that is not a straight side, such as a diagonal, gives false even if plates lie
    // around it.
    if (!side || !side->straight)
        return false;
    return hasPlateAt(fromRow, fromColumn, *side);
}

void Field::invalidateBorder(const EngineBorder& border) {
    if (EngineCell* cell = getAnyCell(border.row(), border.column()))
        invalidateCell(*cell);
    // A border touches two cells, and both need refreshing: a vertical one at (2, 3) lies between
    // (2, 3) and (2, 4), a horizontal one between (2, 3) and (3, 3). At the edge of the field one
    // of them may be missing.
    EngineCell* across = border.vertical() ? getAnyCell(border.row(), border.column() + 1)
                                           : getAnyCell(border.row() + 1, border.column());
    if (across)
        invalidateCell(*across);
}

}  // namespace match3

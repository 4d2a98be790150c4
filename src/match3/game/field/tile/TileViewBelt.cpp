/*
 * Draws a belt piece and the two arrows that travel over it. The arrow view fixes its end points
 * and its corner flag when it is made, since they follow from the directions alone. A tile update
 * then looks at the portals and neighbours and sets the two continuation flags, which become the
 * alpha at the outer ends of the path. Drawing keeps no state of its own: arrow() works out
 * everything from the field's belt phase, so pieces drawn at the same phase move in step.
 */
#include "match3/game/field/tile/TileViewBelt.h"

#include <cmath>
#include <numbers>
#include <string>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Never destroyed: a flying pickup may give its cloned view back during exit.
kestrel::FreeList<TileViewBelt>& BeltPool() {
    return kestrel::FreeList<TileViewBelt>::Immortal();
}

kestrel::FreeList<TileViewBeltArrows>& ArrowPool() {
    return kestrel::FreeList<TileViewBeltArrows>::Immortal();
}

// The side of a belt direction: 0 right, 1 down, 2 left, 3 up.
const Side& SideOf(int32_t dir) {
    static const Side* const sides[4] = {&Side::Right, &Side::Bottom, &Side::Left, &Side::Top};
    return *sides[dir];
}

// Only the picture view reports a bad pair; the arrow view made for the same pair stays silent.
void WarnBadPiece(int32_t dirFrom, int32_t dirTo) {
    kestrel::Log.warning("match3", "a belt piece from " + std::to_string(dirFrom) + " to " +
                                       std::to_string(dirTo) +
                                       " joins no two sides; it draws no picture and no arrows");
}

// Blends from a at u = 0 to b at u = 1 along the cubic ease, so the change is slow at both ends.
double Interp2(double u, double a, double b) {
    const double i = TileViewBeltArrows::Interp(u);
    return a * (1 - i) + b * i;
}

// Reaches b exactly at t = 0.5 and runs one full ease on each side of it. With a = 0, b = 1 and c
// = 1 the value rises during the first half and then stays at 1.
double Interp3(double t, double a, double b, double c) {
    return t < 0.5 ? Interp2(2 * t, a, b) : Interp2(2 * t - 1, b, c);
}

// Whether the belt goes on at the neighbour's cell, entered by `side` (facing back).
bool Continues(GameField& field, int32_t row, int32_t column, const Side& side) {
    // A hidden neighbour counts as no continuation, even if it holds a belt.
    EngineCell* cell = field.cells().getVisibleCell(row, column);
    if (cell == nullptr)
        return false;
    // Without an engine there are no portals to ask, and the belt tile alone decides.
    if (Match3Engine* engine = field.engine.get()) {
        const PortalNode* portal = engine->field().portals().findPortal(row, column, side);
        if (portal != nullptr && portal->sourceLink != nullptr)
            return true;
    }
    // Any belt piece here is enough; its own directions are not compared with this one's.
    return dynamic_cast<const BeltTile*>(cell->tiles.find(Tile::LayerBelt)) != nullptr;
}

// Whether a portal pair carries the belt on through the piece's own side: the belt mover
// sends chips out through a portal whose source end is the exit side, and they arrive through
// a target end. Neither end's neighbour need be a cell (a portal often sits at the rim).
bool ContinuesThroughPortal(GameField& field, int32_t row, int32_t column, const Side& side,
                            bool exit) {
    Match3Engine* engine = field.engine.get();
    if (engine == nullptr)
        return false;
    const PortalNode* portal = engine->field().portals().findPortal(row, column, side);
    if (portal == nullptr)
        return false;
    // A portal may carry several links, and one whose far end is missing does not count, so the
    // walk goes on until it finds a joined one.
    if (exit) {
        for (const PortalNodeLink* link = portal->sourceLink; link; link = link->nextSourceLink)
            if (link->target != nullptr)
                return true;
    } else {
        for (const PortalNodeLink* link = portal->targetLink; link; link = link->nextTargetLink)
            if (link->source != nullptr)
                return true;
    }
    return false;
}

}  // namespace

bool TileViewBelt::ValidPiece(int32_t dirFrom, int32_t dirTo) {
    return dirFrom >= 0 && dirFrom <= 3 && dirTo >= 0 && dirTo <= 3 && dirFrom != dirTo;
}

TileViewBelt* TileViewBelt::Make(int32_t dirFrom, int32_t dirTo) {
    TileViewBelt* view = BeltPool().Take();
    view->initializeTileView(SortLayer::TileBelt);
    view->dirFrom_ = dirFrom;
    view->dirTo_ = dirTo;
    if (!ValidPiece(dirFrom, dirTo))
        WarnBadPiece(dirFrom, dirTo);
    return view;
}

// The order of the directions is lost in the sum: 2 to 0 and 0 to 2 both give 4 + 1 = 5 and share
// a picture. The largest slot is 8 + 4 = 12, for the pair 2 and 3.
int32_t TileViewBelt::pictureMask() const {
    return ValidPiece(dirFrom_, dirTo_) ? (1 << dirFrom_) + (1 << dirTo_) : -1;
}

void TileViewBelt::doOwnRender(GameField* field, kestrel::Render2D& render) {
    // The test for a negative mask must stay ahead of the index, as -1 cast to size_t would be a
    // huge slot number.
    const int32_t mask = pictureMask();
    if (field == nullptr || mask < 0)
        return;
    if (kestrel::DisplayObject* picture =
            field->resources.beltTiles[static_cast<size_t>(mask)].get())
        render.render(picture);
}

void TileViewBelt::dispose() {
    if (!kestrel::FreeList<TileViewBelt>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    BeltPool().Give(this);
}

// The two halves meet at u = 0.5 with the value 0.5, and 0 and 1 map to themselves.
double TileViewBeltArrows::Interp(double u) {
    if (u < 0.5)
        return 4 * u * u * u;
    const double v = 2 - 2 * u;
    return 1 - v * v * v / 2;
}

// Steeper in the middle than the cubic: 0.25 gives about 0.016 here against 0.0625 there, so a
// turn driven by it happens mostly near the cell's centre.
double TileViewBeltArrows::EaseInOutQuint(double x) {
    if (x < 0.5)
        return 16 * x * x * x * x * x;
    const double v = 2 - 2 * x;
    return 1 - v * v * v * v * v / 2;
}

TileViewBeltArrows* TileViewBeltArrows::Make(int32_t dirFrom, int32_t dirTo) {
    TileViewBeltArrows* view = ArrowPool().Take();
    view->initializeTileView(SortLayer::TileBeltArrow);
    view->dirFrom_ = dirFrom;
    view->dirTo_ = dirTo;
    view->valid_ = TileViewBelt::ValidPiece(dirFrom, dirTo);
    // Everything is reset since the view may come from the pool. Flags at 0 mean that the arrows
    // fade at both ends until a tile update or setContinuations says otherwise.
    view->startA_ = 0;
    view->endA_ = 0;
    view->startX_ = view->startY_ = view->endX_ = view->endY_ = 0;
    view->corner_ = false;
    if (view->valid_) {
        const Side& entry = SideOf(dirFrom);
        const Side& exit = SideOf(dirTo);
        view->startX_ = entry.offsetColumn;
        view->startY_ = entry.offsetRow;
        view->endX_ = exit.offsetColumn;
        view->endY_ = exit.offsetRow;
        // Opposite sides make a straight piece. From 2 to 0, (0 + 2) % 4 = 2 equals dirFrom, so it
        // is no corner; from 2 to 1, (1 + 2) % 4 = 3 differs, so it is one.
        view->corner_ = dirFrom != (dirTo + 2) % 4;
    }
    return view;
}

void TileViewBeltArrows::setContinuations(int32_t startA, int32_t endA) {
    startA_ = startA;
    endA_ = endA;
}

void TileViewBeltArrows::updateTile(GameField& field, int32_t row, int32_t column) {
    if (!valid_)
        return;
    const Side& entry = SideOf(dirFrom_);
    const Side& exit = SideOf(dirTo_);
    // The piece's own side is tried for a portal first, then the cell beyond it. That neighbour is
    // asked about the opposite side, the one it shares with this piece: an entry from the left
    // asks the left cell about its right side.
    startA_ = ContinuesThroughPortal(field, row, column, entry, false) ||
                      Continues(field, row + entry.offsetRow, column + entry.offsetColumn,
                                Side::Opposite(entry))
                  ? 1
                  : 0;
    endA_ = ContinuesThroughPortal(field, row, column, exit, true) ||
                    Continues(field, row + exit.offsetRow, column + exit.offsetColumn,
                              Side::Opposite(exit))
                ? 1
                : 0;
}

TileViewBeltArrows::Arrow TileViewBeltArrows::arrow(int32_t k, double phase,
                                                    double cellSize) const {
    Arrow out;
    // Arrow 1 runs half a cycle ahead: at phase 0.7 it has p = 1.2 mod 1 = 0.2. The phase must not
    // be negative, because fmod keeps the sign.
    const double p = std::fmod(phase + 0.5 * k, 1.0);
    double t = 0;
    double fromX = 0, fromY = 0, toX = 0, toY = 0, first = 1, last = 1;
    // The first half of the cycle runs from the entry edge to the centre, the second from the
    // centre to the exit edge. With p = 0.2, t is 0.4 and the arrow stands at 0.6 of the way from
    // the centre to the entry edge, which is 0.3 of a cell.
    if (p < 0.5) {
        t = p / 0.5;
        fromX = startX_;
        fromY = startY_;
        first = startA_;
    } else {
        t = (p - 0.5) / 0.5;
        toX = endX_;
        toY = endY_;
        last = endA_;
    }
    out.x = (fromX * (1 - t) + toX * t) * cellSize * 0.5;
    out.y = (fromY * (1 - t) + toY * t) * cellSize * 0.5;
    // The centre end of either half has alpha 1, so a fade covers just the quarter of the cycle
    // next to the edge. At t = 0.4 with no belt before the entry, alpha is Interp(0.8) = 0.968.
    out.alpha = Interp3(t, first, 1, last);
    // The heading on entry points away from the entry side, hence the minus signs. The quarter
    // turn added makes angle 0 stand for travel towards negative y.
    const double a0 = kestrel::MathExt::NormalizeAngle(
        std::atan2(-static_cast<double>(startY_), -static_cast<double>(startX_)) +
        std::numbers::pi / 2);
    const double a1 = kestrel::MathExt::NormalizeAngle(
        std::atan2(static_cast<double>(endY_), static_cast<double>(endX_)) + std::numbers::pi / 2);
    // DeltaAngle supplies the turn between the headings, and the ease is at one half when p = 0.5,
    // at the centre. On a straight piece both headings agree and nothing turns.
    out.angle = a0 + kestrel::MathExt::DeltaAngle(a0, a1) * EaseInOutQuint(p);
    if (corner_) {
        // Arrows shrink as they round a corner: full size at the edges, 0.9 at p = 0.25 and 0.8 at
        // the centre.
        const double s = Interp(std::fabs(p - 0.5) * 2);
        out.scale = s + 0.8 * (1 - s);
    }
    return out;
}

void TileViewBeltArrows::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr || !valid_)
        return;
    kestrel::DisplayObject* picture = field->resources.belt_arrow.get();
    if (picture == nullptr)
        return;
    for (int32_t k = 0; k < 2; ++k) {
        const Arrow a = arrow(k, field->clock().beltPhase(), field->constants.CellSize);
        kestrel::Matrix2D m;
        m.scale(a.scale, a.scale);
        m.rotate(a.angle);
        m.translate(a.x, a.y);
        // Both pushes are undone in reverse order within the pass, so the second arrow starts from
        // the view's own frame and colour.
        render.pushColor(1, 1, 1, a.alpha, 1);
        render.pushMatrix(m);
        render.render(picture);
        render.popMatrix();
        render.popColor();
    }
}

// Make clears the continuation flags, so they are carried over; otherwise the copy would fade at
// both ends until its own tile update.
ObjectView* TileViewBeltArrows::clone() const {
    TileViewBeltArrows* copy = Make(dirFrom_, dirTo_);
    copy->setContinuations(startA_, endA_);
    return copy;
}

void TileViewBeltArrows::dispose() {
    if (!kestrel::FreeList<TileViewBeltArrows>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    ArrowPool().Give(this);
}

}  // namespace match3

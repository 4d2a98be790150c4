/*
 * Marks a cell side where portals start or end, and draws bands to the targets of those that start
 * there. The source and target lists decide everything: each change to them rebuilds the picture,
 * and each drawing with links shown walks the sources. A non-null canvas means the view is in use.
 * Views wait on a free list between uses, but a second dispose returns quietly here instead of
 * raising an error.
 */
#include "match3/editor/canvas/objects/CanvasPortal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasGenerator.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/level/Portal.h"
#include "match3/level/Side.h"
#include "math/Transform2D.h"

namespace match3 {

static constexpr double CanvasPortalScale = 50.0 / 114.0;

// The list's references keep the waiting views alive; it is never deleted, so they are not
// destroyed at program exit.
static std::vector<kestrel::DisplayRef<CanvasPortal>>& CanvasPortalPool() {
    static auto* pool = new std::vector<kestrel::DisplayRef<CanvasPortal>>();
    return *pool;
}

size_t CanvasPortal::CachedCount() {
    return CanvasPortalPool().size();
}

kestrel::DisplayRef<CanvasPortal> CanvasPortal::Make(CanvasField& field, int32_t row,
                                                     int32_t column, const Side& side) {
    auto& pool = CanvasPortalPool();
    kestrel::DisplayRef<CanvasPortal> view;
    if (pool.empty()) {
        view = kestrel::DisplayRef<CanvasPortal>(new CanvasPortal());
    } else {
        view = std::move(pool.back());
        pool.pop_back();
    }
    view->canvas = &field;
    view->row = row;
    view->column = column;
    view->side = &side;
    // Dispose leaves this flag as it was, so a reused view would otherwise start with its links
    // showing. The portal lists need no reset, as dispose empties them.
    view->showLinks = false;
    const CanvasGenerator::Placement at = CanvasGenerator::Place(row, column, side);
    view->transform().setPosition(at.x, at.y);
    view->transform().setRotation(at.rotation);
    view->transform().setUniformScale(CanvasPortalScale);
    return view;
}

// Offsets both ends at right angles to the direction of the target. For a target at (100, 0) the
// angle is 0, giving (0, 4), (0, -4), (100, 2) and (100, -2). A target at (0, 0) gives angle 0 and
// a band without area.
std::array<CanvasPortal::Point, 4> CanvasPortal::LinkQuad(double x, double y) {
    const double a = std::atan2(y, x);
    const double s = std::sin(a), c = std::cos(a);
    return {{{-4 * s, 4 * c}, {4 * s, -4 * c}, {x - 2 * s, y + 2 * c}, {x + 2 * s, y - 2 * c}}};
}

static void CanvasPortalAdd(std::vector<Portal*>& list, Portal& portal) {
    if (std::find(list.begin(), list.end(), &portal) == list.end())
        list.push_back(&portal);
}

// Does nothing for a portal that is not listed.
static void CanvasPortalRemove(std::vector<Portal*>& list, Portal& portal) {
    list.erase(std::remove(list.begin(), list.end(), &portal), list.end());
}

void CanvasPortal::addSource(Portal& portal) {
    CanvasPortalAdd(sources, portal);
    rebuildPicture();
}

void CanvasPortal::addTarget(Portal& portal) {
    CanvasPortalAdd(targets, portal);
    rebuildPicture();
}

void CanvasPortal::removeSource(Portal& portal) {
    CanvasPortalRemove(sources, portal);
    rebuildPicture();
}

void CanvasPortal::removeTarget(Portal& portal) {
    CanvasPortalRemove(targets, portal);
    rebuildPicture();
}

// Looks only at portals starting here. The side is compared by address, so the caller must pass
// the same Side object that the portal refers to.
bool CanvasPortal::isLinkedWithTargetAt(int32_t targetRow, int32_t targetColumn,
                                        const Side& targetSide) const {
    return std::any_of(sources.begin(), sources.end(), [&](const Portal* portal) {
        return portal->targetRow == targetRow && portal->targetColumn == targetColumn &&
               portal->targetSide == &targetSide;
    });
}

void CanvasPortal::rebuildPicture() {
    if (picture) {
        picture->dispose();
        picture = nullptr;
    }
    const char* id = nullptr;
    // Tested first, because a side with both kinds would also satisfy the single tests below. With
    // both lists empty no id is chosen and the marker stays without a picture.
    if (!sources.empty() && !targets.empty())
        id = "Editor.BiPortalEditor";
    else if (!targets.empty())
        id = "Editor.TargetPortalEditor";
    else if (!sources.empty())
        id = "Editor.SourcePortalEditor";
    if (!id || !canvas || !canvas->resources.display)
        return;
    picture = canvas->resources.display->create(id);
    const auto belt = [](const Portal* portal) { return portal->type == Portal::TYPE_BELT; };
    // One belt portal in either list is enough. The tint needs no undoing, since every rebuild
    // starts from a new picture.
    if (std::any_of(sources.begin(), sources.end(), belt) ||
        std::any_of(targets.begin(), targets.end(), belt)) {
        picture->setGreen(0.5);
        picture->setBlue(0.5);
    }
    appendChild(picture.get());
}

void CanvasPortal::removeAll() {
    if (!canvas || !canvas->structurePrimitives)
        throw kestrel::Error(
            "the portal view's removeAll needs a canvas with structure primitives");
    // Collected first, each once (a portal from this side to itself is in both lists): each
    // removal changes this view's lists and disposes the portal.
    std::vector<Portal*> portals(sources);
    // Sources {A, B} with targets {B, C} give A, B, C.
    for (Portal* portal : targets)
        if (std::find(portals.begin(), portals.end(), portal) == portals.end())
            portals.push_back(portal);
    for (Portal* portal : portals)
        canvas->structurePrimitives->removePortal(*portal);
}

void CanvasPortal::dispose() {
    // Reached through the display tree and through the field's release alike: pooled once.
    if (!canvas)
        return;
    removeFromParent();
    // The picture was made from this widget's resources for its device, which may go before
    // another widget's field takes the view from the pool.
    if (picture) {
        picture->dispose();
        picture = nullptr;
    }
    sources.clear();
    targets.clear();
    // Marks the view as released; the test at the top relies on it to keep the view from entering
    // the list twice.
    canvas = nullptr;
    side = nullptr;
    // Takes a new reference, so the view outlives the one its last user held.
    CanvasPortalPool().emplace_back(this);
}

void CanvasPortal::doOwnRender(kestrel::Render2D& render) {
    // Only the source end draws a link, so a portal is not drawn a second time by the view at its
    // target.
    if (!showLinks || !canvas || sources.empty())
        return;
    kestrel::Transform2D& own = transform();
    const double turn = own.rotation(), scale = own.scaleX();
    const double cosine = std::cos(turn), sine = std::sin(turn);
    render.setTexture(0, render.empty_texture());
    for (const Portal* portal : sources) {
        // Every portal end in range has its view (the field adds both ends), so drawing only
        // looks the target up and never changes the layer it is drawn from.
        CanvasPortal* target =
            canvas->findPortal(portal->targetRow, portal->targetColumn, *portal->targetSide);
        if (!target)
            continue;
        const double dx = target->transform().x() - own.x();
        const double dy = target->transform().y() - own.y();
        // Turns the offset back by this view's rotation and divides by its scale, because the band
        // is drawn in the view's own frame. At scale 50/114, a target 100 units to the right lies
        // at (228, 0) without rotation and at (0, -228) after a quarter turn. Both views must
        // share a parent for their positions to be comparable, and the scale must be uniform,
        // since scaleX serves both axes.
        const double x = (cosine * dx + sine * dy) / scale;
        const double y = (-sine * dx + cosine * dy) / scale;
        const std::array<Point, 4> p = LinkQuad(x, y);
        const int32_t first = render.beginPolygon(4, 2);
        render.addVertexWithColor(p[0].x, p[0].y, 0, 0, 0, 1, 1, 1);
        render.addVertexWithColor(p[1].x, p[1].y, 0, 0, 0, 1, 1, 1);
        render.addVertexWithColor(p[2].x, p[2].y, 0, 0, 1, 0.5, 0, 1);
        render.addVertexWithColor(p[3].x, p[3].y, 0, 0, 1, 0.5, 0, 1);
        // Corner numbers are counted from the index beginPolygon returned. The two triangles share
        // the edge between the second and third corners, and together fill the band.
        render.addTriangle(first, first + 1, first + 2);
        render.addTriangle(first + 2, first + 3, first + 1);
    }
}

}  // namespace match3

/*
 * Shows a butterfly cover as three views that move as one: the blocker, which is the object's main
 * view, a tile drawn through a shared renderer node, and a connector to its neighbours. Field
 * entry and exit, order tokens, updates and the look before rendering are passed from the object
 * to the two extra views. Losing a level starts a shake that spreads through touching butterflies
 * of the same type. The node and the extra views are held from Make until destroy.
 */
#include "match3/game/field/cover/ButterflyObject.h"

#include <vector>

#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cover/CoverButterflyConnetctorView.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/cover/TileViewButterfly.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/tile/TiledObject.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/cover/CoverLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<ButterflyObject>& Pool() {
    return kestrel::FreeList<ButterflyObject>::Shared();
}

// The chain shake's queue, shared by every walk (one at a time, on the frame thread).
struct ShakeScratch {
    std::vector<ButterflyObject*> queue;
    std::vector<int32_t> depths;
    std::vector<double> delays;
};

ShakeScratch& Scratch() {
    // Built on the first call and kept. Clearing the vectors leaves their capacity, so later walks
    // can reuse the memory.
    static ShakeScratch scratch;
    return scratch;
}

void CopyLook(const ObjectView& from, ObjectView* to) {
    if (to == nullptr)
        return;
    to->matrix() = from.matrix();
    to->setAlpha(from.alpha());
}

}  // namespace

bool ButterflyObject::IsRed(const CoverButterfly& cover) {
    return cover.butterflyType == CoverButterfly::TYPE_REDBUTTERFLY;
}

ButterflyObject* ButterflyObject::Make(TileRenderer& tileRenderer, const CoverButterfly& cover,
                                       int32_t flags, const EngineCell& cell) {
    const bool red = IsRed(cover);
    CoverViewBlocker* blocker = nullptr;
    TileViewButterfly* tile = nullptr;
    CoverButterflyConnetctorView* connector = nullptr;
    TileRendererNode* node = nullptr;
    // All that can be refused is gathered before an object leaves the pool. The node comes last,
    // so a failure in this block leaves only views to give back, and those not yet made are still
    // null.
    try {
        blocker = CoverViewBlocker::Make(
            red ? CoverViewBlocker::TYPE_REDBUTTERFLY : CoverViewBlocker::TYPE_VIOLETBUTTERFLY,
            cover.level, true);
        tile = TileViewButterfly::Make(
            tileRenderer,
            red ? TiledObject::TYPE_BUTTERFLY_RED : TiledObject::TYPE_BUTTERFLY_VIOLET, TileLayer,
            0);
        connector = CoverButterflyConnetctorView::Make(blocker->kind());
        node = &tileRenderer.acquireTile(cell.row, cell.column);
    } catch (...) {
        for (ObjectView* view : {static_cast<ObjectView*>(blocker), static_cast<ObjectView*>(tile),
                                 static_cast<ObjectView*>(connector)}) {
            if (view != nullptr)
                view->dispose();
        }
        throw;
    }
    ButterflyObject* object = Pool().Take();
    object->initializeTile(*blocker, flags);
    object->tileView_ = tile;
    object->connectorView_ = connector;
    object->node_ = node;
    object->red_ = red;
    // Both flags start true to match the request that acquire is told to make below. From then on
    // hasTileRequest_ has to mirror what the node holds, because destroy passes it to release.
    object->tileStatus_ = true;
    object->hasTileRequest_ = true;
    tile->setIsolatedTile(false);
    node->acquire(*object, true);
    tile->info = node->info();
    return object;
}

CoverViewBlocker* ButterflyObject::blockerView() const {
    return static_cast<CoverViewBlocker*>(view());
}

void ButterflyObject::setTileStatus(bool flag) {
    if (flag == tileStatus_)
        return;
    tileStatus_ = flag;
    // The request is added or removed only when it differs from what the node already holds, so
    // requests stay balanced. Without a request the tile is marked isolated.
    if (node_ != nullptr && flag != hasTileRequest_) {
        if (flag)
            node_->addTileRequest();
        else
            node_->removeTileRequest();
        hasTileRequest_ = flag;
    }
    if (tileView_ != nullptr)
        tileView_->setIsolatedTile(!flag);
}

void ButterflyObject::hideWaveSpawn() {
    CellLayerObject::hideWaveSpawn();
    // The tile is shared through the node, so hiding this object also withdraws its request there.
    setTileStatus(false);
}

void ButterflyObject::notifyTag(const std::string& tag, const std::string& action) {
    // This tag switches the main view's visibility, and the call still goes on to the base class.
    if (tag == ConnectorTag && view() != nullptr) {
        if (action == "hide")
            view()->setVisible(false);
        else if (action == "show")
            view()->setVisible(true);
    }
    CellLayerObject::notifyTag(tag, action);
}

void ButterflyObject::updateTile(int32_t row, int32_t column) {
    GameField* owner = field();
    if (owner != nullptr && connectorView_ != nullptr)
        connectorView_->updateTile(*owner, row, column);
    CellLayerObject::updateTile(row, column);
    CoverViewBlocker* blocker = blockerView();
    if (blocker == nullptr)
        return;
    // Stays false without a field, an engine or an active cell. Otherwise a chip, or a cover on
    // one of the two layers below, turns it on.
    bool overlay = false;
    if (owner != nullptr && owner->engine != nullptr) {
        if (const EngineCell* cell = owner->engine->field().getActiveCell(row, column)) {
            overlay = cell->currentChip != nullptr ||
                      cell->covers.find(CoverLayer::CatsBusket) != nullptr ||
                      cell->covers.find(CoverLayer::Snake) != nullptr;
        }
    }
    blocker->overlay = overlay;
}

void ButterflyObject::onAddedToField(GameField& owner) {
    CellLayerObject::onAddedToField(owner);
    if (connectorView_ != nullptr)
        owner.viewContainer.addView(*connectorView_);
    if (tileView_ != nullptr)
        owner.viewContainer.addView(*tileView_);
}

void ButterflyObject::onRemovedFromField() {
    // The extra views leave before the base class's part, while the field is still at hand, in the
    // reverse of the order they were added.
    if (GameField* owner = field()) {
        if (tileView_ != nullptr)
            owner->viewContainer.removeView(*tileView_);
        if (connectorView_ != nullptr)
            owner->viewContainer.removeView(*connectorView_);
    }
    CellLayerObject::onRemovedFromField();
}

void ButterflyObject::onOrderTokenChanged(OrderToken* token) {
    // The extra views are sorted by the same token as the main view, so a change has to reach all
    // three.
    CellLayerObject::onOrderTokenChanged(token);
    if (connectorView_ != nullptr)
        connectorView_->setToken(token);
    if (tileView_ != nullptr)
        tileView_->setToken(token);
}

void ButterflyObject::update(double dt) {
    if (GameField* owner = field()) {
        if (connectorView_ != nullptr)
            connectorView_->updateCellLayerView(*owner, dt);
        if (tileView_ != nullptr)
            tileView_->updateCellLayerView(*owner, dt);
    }
    CellLayerObject::update(dt);
}

void ButterflyObject::prerender() {
    CellLayerObject::prerender();
    if (view() == nullptr)
        return;
    // Copied after the base class has prepared the main view, so the connector and tile take this
    // frame's matrix and alpha, not the last one's.
    CopyLook(*view(), connectorView_);
    CopyLook(*view(), tileView_);
}

void ButterflyObject::destroy() {
    // Forgotten before they are given back, so a failing release never runs twice.
    if (TileRendererNode* node = node_) {
        node_ = nullptr;
        // The flag tells the node whether a tile request is still open: true for a butterfly that
        // was never hidden, false after hideWaveSpawn.
        node->release(*this, hasTileRequest_);
    }
    if (TileViewButterfly* tile = tileView_) {
        tileView_ = nullptr;
        tile->dispose();
    }
    if (CoverButterflyConnetctorView* connector = connectorView_) {
        connectorView_ = nullptr;
        connector->dispose();
    }
    CellLayerObject::destroy();
}

void ButterflyObject::dispose() {
    // An object already back in the pool is refused before destroy touches it.
    if (!kestrel::FreeList<ButterflyObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

void ButterflyObject::levelDestroy(const CoverButterfly& cover) {
    if (CoverViewBlocker* blocker = blockerView())
        blocker->decreaseLevel();
    runFXWithNumber(IsRed(cover) ? "RedButterFlyLevelDestroy" : "VioletButterFlyLevelDestroy",
                    cover.level);
    // The walk starts from this object at depth 0, so it shakes too, with no delay.
    shakeButterflies();
}

void ButterflyObject::shakeButterfy(double seconds, int32_t depth) {
    // Depths 0 and 1 share the first effect, 2 takes the second and 3, the deepest the walk goes,
    // the third. The effect's number is the delay in seconds.
    const char* effect = depth <= 1   ? "ShakeButterfly1"
                         : depth == 2 ? "ShakeButterfly2"
                                      : "ShakeButterfly3";
    runFXWithNumber(effect, seconds);
}

void ButterflyObject::shakeButterflies() {
    GameField* owner = field();
    if (owner == nullptr)
        return;
    ShakeScratch& scratch = Scratch();
    // The three vectors run in parallel: one index gives an object, its distance in steps from the
    // start and its delay.
    scratch.queue.assign(1, this);
    scratch.depths.assign(1, 0);
    scratch.delays.assign(1, 0);
    // Emptied however the walk ends.
    struct Clear {
        ShakeScratch& scratch;
        ~Clear() {
            scratch.queue.clear();
            scratch.depths.clear();
            scratch.delays.clear();
        }
    } clear{scratch};
    const Field* board = owner->engine != nullptr ? &owner->engine->field() : nullptr;
    // Above, below, left, right.
    static constexpr int32_t Steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // Breadth first: the queue grows while it is read, so nearer butterflies are handled before
    // farther ones. It is indexed, not iterated, because push_back may move the storage, and depth
    // and delay are copied out for the same reason.
    for (size_t i = 0; i < scratch.queue.size(); ++i) {
        ButterflyObject* current = scratch.queue[i];
        const int32_t depth = scratch.depths[i];
        const double delay = scratch.delays[i];
        current->shakeButterfy(delay, depth);
        // The first neighbour waits one shake time after this butterfly, and each further one an
        // offset more. With a time of 0.1 and an offset of 0.05, the start's neighbours get 0.1,
        // 0.15 and 0.2, and the first one's own neighbours begin at 0.2.
        double running = delay + owner->constants.CoverButterflyShakeTime;
        // A butterfly at depth 3 shakes but passes nothing on, and without an engine only the
        // start shakes.
        if (depth >= 3 || board == nullptr)
            continue;
        const EngineCell* here = board->getAnyCell(current->row(), current->column());
        const auto* own =
            here ? dynamic_cast<const CoverButterfly*>(here->covers.find(CoverLayer::Butterfly))
                 : nullptr;
        // The engine may have already dropped this cover from its cell; the object still shakes,
        // but there is no type to match neighbours against.
        if (own == nullptr)
            continue;
        for (const auto& step : Steps) {
            const EngineCell* next =
                board->getAnyCell(current->row() + step[0], current->column() + step[1]);
            if (next == nullptr)
                continue;
            const auto* cover =
                dynamic_cast<const CoverButterfly*>(next->covers.find(CoverLayer::Butterfly));
            // Only the same type carries the shake on, so a butterfly of the other type stops it
            // on that side.
            if (cover == nullptr || cover->butterflyType != own->butterflyType)
                continue;
            auto* object = dynamic_cast<ButterflyObject*>(owner->cells().getObjectMapping(*cover));
            if (object == nullptr)
                continue;
            // Neighbours also see the one they were reached from, so without this test the shake
            // would bounce back. The first path to reach a butterfly sets its delay. A plain scan
            // is enough, as at most 25 cells lie within three steps.
            bool queued = false;
            for (const ButterflyObject* seen : scratch.queue)
                queued = queued || seen == object;
            if (queued)
                continue;
            scratch.queue.push_back(object);
            scratch.depths.push_back(depth + 1);
            scratch.delays.push_back(running);
            // Raised only for a neighbour that was queued, so skipped sides leave no gap in the
            // timing.
            running += owner->constants.CoverButterflyShakeTimeOffset;
        }
    }
}

void ButterflyObject::destroyButterfly(const CoverButterfly& cover) {
    // A butterfly already counted for the score gets no plain destroy effect here;
    // destyroyWithPickUps plays the score version.
    if (cover.added_to_score)
        return;
    setDeadFX(runFX(IsRed(cover) ? "RedButterflyDestroy" : "VioletButterflyDestroy"));
}

void ButterflyObject::destyroyWithPickUps(const CoverButterfly& cover) {
    // The effect becomes the dead effect as in destroyButterfly, but the score mark is not tested.
    setDeadFX(runFX(IsRed(cover) ? "RedButterflyScoreDestroy" : "VioletButterflyScoreDestroy"));
}

}  // namespace match3

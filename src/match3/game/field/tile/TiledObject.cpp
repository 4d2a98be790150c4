/*
 * Ties one tiled object to its cell's node in the shared surface. While the tile status is on, the
 * object holds one request on the node and the grid draws the cell; when it is off, the request is
 * withdrawn and the view is switched to its isolated tile. A tile update also rebuilds the
 * embedded chip picture, and nudge starts the idle lava particle, at most one at a time. The node,
 * embed and particle pointers are cleared on teardown before the object returns to its pool.
 */
#include "match3/game/field/tile/TiledObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <numbers>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/tile/EmbedView.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/tile/TiledView.h"
#include "match3/game/field/view/SortLayer.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<TiledObject>& Pool() {
    return kestrel::FreeList<TiledObject>::Shared();
}

}  // namespace

TiledObject* TiledObject::Make(int32_t tiledType, TiledView& view, TileRendererNode& node) {
    // Checked before anything is taken from the pool, so a mismatch leaves nothing to give back.
    if (view.tiledType() != tiledType)
        throw kestrel::Error("tiled type mismatch: object " + std::to_string(tiledType) +
                             ", view " + std::to_string(view.tiledType()));
    TiledObject* object = Pool().Take();
    object->initializeTile(view, 0);
    object->tiledType_ = tiledType;
    object->level_ = view.getLevel();
    object->displayLevel_ = object->level_;
    object->tileStatus_ = true;
    // Set by hand because the acquire below adds the request itself. From here on hasRequest_ must
    // match what this object has counted on the node, or a request would be added or removed
    // twice.
    object->hasRequest_ = true;
    object->node_ = &node;
    object->embed_ = nullptr;
    object->activeParticle_ = nullptr;
    view.setIsolatedTile(false);
    node.acquire(*object, true);
    view.info = node.info();
    object->added_ = false;
    object->pickedUp = false;
    return object;
}

// The cast is unchecked and relies on Make accepting only a TiledView. A missing view stays null,
// so callers test the result.
TiledView* TiledObject::tiledView() const {
    return static_cast<TiledView*>(view());
}

// Changes only what is shown; level_ keeps the real level, which the "restore" action of the tag
// below returns to.
void TiledObject::setDisplayLevel(int32_t level) {
    if (level == displayLevel_)
        return;
    displayLevel_ = level;
    // The grid draws the highest display level of the cell's objects.
    if (TiledView* own = tiledView())
        own->renderer().invalidate();
}

void TiledObject::decreaseLevel() {
    if (view() == nullptr)
        return;
    // The effect gets the level being destroyed, so it must run before the level drops: going from
    // 2 to 1 plays it with 2.
    if (tiledType_ == TYPE_GOLDEN)
        runFXWithNumber("TileGoldenLevelDestroy", level_);
    update_level(level_ - 1);
}

void TiledObject::update_level(int32_t level) {
    if (view() == nullptr)
        return;
    level_ = level;
    setDisplayLevel(level);
    tiledView()->update_level(level);
    // Comes after level_ is set, since the embedded chip depends on it: reaching 0 can make one,
    // and leaving 0 drops it.
    updateTile(row(), column());
}

void TiledObject::notifyTag(const std::string& tag, const std::string& action) {
    CellLayerObject::notifyTag(tag, action);
    if (tag != "tile_level")
        return;
    if (action == "restore") {
        setDisplayLevel(level_);
        return;
    }
    // Leading blanks, an optional sign and the leading digits; saturated rather than wrapped.
    size_t i = 0;
    while (i < action.size() && (action[i] == ' ' || action[i] == '\t' || action[i] == '\n' ||
                                 action[i] == '\r' || action[i] == '\f' || action[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < action.size() && (action[i] == '+' || action[i] == '-'))
        negative = action[i++] == '-';
    // Text such as " -12abc" gives -12, and text without digits gives 0. Capping after each digit
    // keeps the 64-bit product far from overflow, so "99999999999" ends at 2147483647, and its
    // negative still fits in 32 bits.
    int64_t value = 0;
    for (; i < action.size() && action[i] >= '0' && action[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (action[i] - '0'), INT32_MAX);
    setDisplayLevel(static_cast<int32_t>(negative ? -value : value));
}

void TiledObject::setTileStatus(bool flag) {
    if (flag == tileStatus_)
        return;
    tileStatus_ = flag;
    updateTileStatus();
}

void TiledObject::updateTileStatus() {
    // A tiled object always needs its tile while its status is on.
    const bool wanted = tileStatus_;
    // Comparing with hasRequest_ makes repeated calls harmless, which matters because each tile
    // update comes through here even when the status has not changed.
    if (node_ != nullptr && wanted != hasRequest_) {
        if (wanted)
            node_->addTileRequest();
        else
            node_->removeTileRequest();
        hasRequest_ = wanted;
    }
    if (view() != nullptr)
        tiledView()->setIsolatedTile(!tileStatus_);
}

void TiledObject::hideWaveSpawn() {
    CellLayerObject::hideWaveSpawn();
    setTileStatus(false);
}

void TiledObject::dropEmbed() {
    EmbedView* embed = embed_;
    if (embed == nullptr)
        return;
    // Cleared first, so nothing reached from the calls below can find the embed again. It is in
    // the view container only if this object was added to the field, hence the test of added_.
    embed_ = nullptr;
    if (GameField* owner = field(); owner != nullptr && added_)
        owner->viewContainer.removeView(*embed);
    embed->dispose();
}

void TiledObject::updateTile(int32_t row, int32_t column) {
    CellLayerObject::updateTile(row, column);
    // The old embed goes before a new one is made, so there is never more than one and it shows
    // the chip now in the cell.
    dropEmbed();
    updateTileStatus();
    makeEmbed(row, column);
}

void TiledObject::makeEmbed(int32_t row, int32_t column) {
    GameField* owner = field();
    TiledView* own = tiledView();
    // The real level decides, not the display level, so a "tile_level" tag neither makes nor drops
    // an embed.
    if (owner == nullptr || own == nullptr || level_ != 0 || !owner->engine)
        return;
    const kestrel::DisplayObjectRef& picture = own->renderer().tileset().embed;
    const EngineCell* cell = owner->engine->field().getAnyCell(row, column);
    if (!picture || cell == nullptr || cell->currentChip == nullptr)
        return;
    const ChipObject* chip = owner->cells().getObjectMapping(*cell->currentChip);
    if (chip == nullptr || chip->primaryView() == nullptr)
        return;
    ObjectView* copy = nullptr;
    // A view that cannot be cloned costs only the embedded picture: the failure is logged and the
    // tile update goes on.
    try {
        copy = chip->primaryView()->clone();
    } catch (const std::exception& e) {
        kestrel::Log.warning("match3", std::string("no embedded chip: ") + e.what());
        return;
    }
    copy->matrix().scale(0.8, 0.8);
    EmbedView* embed = EmbedView::Make(*copy, picture, own->sortLayer() + 1);
    embed->setSortLayer(SortLayer::AfterParent);
    own->addChild(*embed);
    // Before the object is on the field the embed is only stored; onAddedToField puts it in the
    // container later.
    if (added_)
        owner->viewContainer.addView(*embed);
    embed_ = embed;
}

// Returns the delay constant when a particle was started and 0 in every other case. The cheap
// tests come first, so a tile that cannot start one takes nothing from the random source.
double TiledObject::nudge() {
    GameField* owner = field();
    if (owner == nullptr || activeParticle_ != nullptr || tiledType_ != TYPE_HOTLAVA ||
        level_ != 0 || embed_ != nullptr)
        return 0;
    // Without the idle template no particle starts: the nudge answers 0 rather than raising
    // mid-frame, outside any engine report.
    if (owner->resources.hotlava_idle == nullptr)
        return 0;
    kestrel::platform::IRandomSource& random = kestrel::platform::Platform::random();
    const GameConstants& constants = owner->constants;
    if (!(random.uniform() < constants.HotlavaParticleChance))
        return 0;
    // In cells from the cell's centre (rows grow downward); a neighbour of the same renderer
    // lets the particle wander one cell towards it.
    double left = -0.25, right = 0.25, top = -0.85, bottom = 0.85;
    if (TiledView* own = tiledView()) {
        const TileRenderer& renderer = own->renderer();
        const int32_t r = node_ != nullptr ? node_->row() : row();
        const int32_t c = node_ != nullptr ? node_->column() : column();
        // A filed node is enough to widen the range; whether that cell is tiled at present is not
        // asked.
        if (renderer.getTile(r + 1, c) != nullptr)
            bottom = 1;
        if (renderer.getTile(r - 1, c) != nullptr)
            top = -1;
        if (renderer.getTile(r, c - 1) != nullptr)
            left = -1;
        if (renderer.getTile(r, c + 1) != nullptr)
            right = 1;
    }
    EffectObject* particle =
        owner->createEffect(owner->resources.hotlava_idle, SortLayer::CoverChocolateSplash);
    particle->attachToObject(*this, EffectObject::ATTACH_TO_CONTAINER);
    const double angle = random.uniform() * 2 * std::numbers::pi;
    const double radius = 0.7 + random.uniform() * 0.25;
    // The power 0.6 keeps the sign and pushes values below 1 outwards, then the range cuts them.
    // At angle 0 and radius 0.8 the horizontal part is about 0.87 of a cell with a right
    // neighbour, but 0.25 without one.
    const auto shaped = [](double v, double low, double high) {
        const double p = std::copysign(std::pow(std::abs(v), 0.6), v);
        return std::clamp(p, low, high);
    };
    particle->setOffset(shaped(radius * std::cos(angle), left, right) * constants.CellSize,
                        shaped(radius * std::sin(angle), top, bottom) * constants.CellSize);
    // Listening is what lets onDisposed clear activeParticle_; without it the pointer would
    // outlive the particle and block later ones.
    particle->listen(*this);
    activeParticle_ = particle;
    return constants.HotlavaParticleDelay;
}

void TiledObject::onDisposed(FieldObject& object) {
    CellLayerObject::onDisposed(object);
    // The cast compares both as FieldObject pointers, the type in which the disposed object is
    // reported.
    if (&object == static_cast<FieldObject*>(activeParticle_))
        activeParticle_ = nullptr;
}

void TiledObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    added_ = true;
    if (embed_ != nullptr)
        field.viewContainer.addView(*embed_);
}

void TiledObject::onRemovedFromField() {
    // Runs ahead of the base call and of clearing added_, while the object still knows its field
    // and that the embed is in the container.
    if (GameField* owner = field(); owner != nullptr && embed_ != nullptr && added_)
        owner->viewContainer.removeView(*embed_);
    CellLayerObject::onRemovedFromField();
    added_ = false;
}

void TiledObject::destroy() {
    if (activeParticle_ != nullptr) {
        // The particle is left to finish alone. It must stop reporting here, because this object
        // may soon serve another tile from the pool.
        activeParticle_->unlisten(*this);
        activeParticle_ = nullptr;
    }
    // Needs field() and added_, so it runs before the base class tears the object down.
    dropEmbed();
    CellLayerObject::destroy();
    if (node_ == nullptr)
        return;
    // Forgotten before it is released, so a failing release never leaves it to be released
    // twice. The factory's reference stays: the node remains filed, without requests.
    TileRendererNode* node = node_;
    node_ = nullptr;
    // A request is withdrawn only if this object holds one; otherwise the release would throw or
    // take away a request that belongs to another object in the cell.
    const bool withRequest = hasRequest_;
    hasRequest_ = false;
    node->release(*this, withRequest);
}

void TiledObject::dispose() {
    if (!kestrel::FreeList<TiledObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3

// What the field shows for special chips and the board's own mechanics: chips that lose a
// level, clams that open and close, birds that fall asleep and wake, snails and eggs that turn
// into what they carry, containers that put a chip, cover or tile into their cell, belts that
// carry chips (also into and out of the loaded frame and through portals), gum and tiles that
// grow, and the dig marker.
//
// A piece without an object (out of the loaded frame, or a kind without a view) skips what
// would be done with its object; the other steps (cell updates, causes, the belt's hold)
// still happen. New objects are made in shown cells only, as for the other growths: a cell out
// of view gets them when it loads. A basket a container spawns hides with its shadow and
// cats, which then come out one after another.

#include <string>

#include "error/Error.h"
#include "fx/combinators/FXWrap.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/decor/DigMarker.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/trigger/EventExplosion.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/game/EventContext.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/ObjectMapping.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipViewKinds.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/chip/chipObjects/ChipObjectBird.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/decor/DigMarkerObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/mechanics/MechanicsReports.h"
#include "match3/game/field/nest/CatsBusketObject.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/wave/WaveSpawner.h"
#include "match3/level/Side.h"

namespace match3 {

namespace {

// The belt hands the engine back only after its chips had this long to move.
constexpr double BeltMoveHold = 0.35;

// The level shown is the one lost: the effect gets it, then the view drops it.
template <class View>
void LevelLost(ChipObject* object, const std::string& id, bool withContainer) {
    auto* view = object ? dynamic_cast<View*>(object->view()) : nullptr;
    if (!view)
        return;
    const double level = view->level;
    if (withContainer)
        object->runFXWithContainerAndNumber(id, level);
    else
        object->runFXWithNumber(id, level);
    view->decreaseLevel();
}

// The old piece's object plays its destruction and goes when it ends (at once without one).
void Dying(FieldObject& object, const char* effect, double wait) {
    kestrel::FXWrap* fx = effect ? object.runFX(effect) : nullptr;
    if (!fx) {
        object.allowRemove();
        return;
    }
    if (wait > 0)
        fx->delay(wait);
    object.setDeadFX(fx);
}

// The tile's object, when it has one, leaves the mapping with its destruction.
void TileLeaves(GameField& field, const Tile& tile, double wait) {
    if (CellLayerObject* object = field.cells().removeTileEntity(tile))
        Dying(*object, WaveSpawner::getDestroyFXForTile(tile, false, false), wait);
}

// Every sprite shown for the portal end runs the effect with the belt's hold and its index.
void PortalEnd(GameField& field, const PortalNode* node, const char* effect) {
    const ObjectMapping::PortalSprites* sprites =
        node ? field.cells().getObjectMapping(*node) : nullptr;
    if (!sprites)
        return;
    for (size_t k = 0; k < sprites->size(); ++k)
        (*sprites)[k]->runFXWithTwoNumbers(effect, 0.3, static_cast<double>(k));
}

}  // namespace

void MechanicsReports::chipLevelDestroyed(Chip* chip) {
    if (!chip)
        throw kestrel::Error("a chip's lost level reported without its chip");
    ChipObject* object = f_.cells().getObjectMapping(*chip);
    if (dynamic_cast<FrogChip*>(chip)) {
        LevelLost<ChipViewFrog>(object, "FrogLevelDestroy", false);
    } else if (dynamic_cast<WaferChip*>(chip)) {
        LevelLost<ChipViewWafer>(object, "WaferLevelDestroy", false);
    } else if (dynamic_cast<EngineChipEgg*>(chip)) {
        LevelLost<ChipViewEgg>(object, "EggLevelDestroy", true);
    } else if (dynamic_cast<CookieChip*>(chip)) {
        LevelLost<ChipViewCookie>(object, "CookieLevelDestroy", true);
    } else if (dynamic_cast<GrassBallChip*>(chip)) {
        // The type's name comes first: an unknown type raises before anything runs.
        if (auto* view = object ? dynamic_cast<ChipViewGrassBall*>(object->view()) : nullptr)
            LevelLost<ChipViewGrassBall>(
                object, "GrassBall" + ChipViewGrassBall::GetNameOfType(view->type) + "LevelDestroy",
                false);
    }
}

void MechanicsReports::chipClamToggle(EngineChipClam* clam, bool opening) {
    if (!clam)
        throw kestrel::Error("a clam's toggle reported without its clam");
    ChipObject* object = f_.cells().getObjectMapping(*clam);
    auto* view = object ? dynamic_cast<ChipViewClam*>(object->view()) : nullptr;
    if (!view)
        return;
    view->setOpen(opening);
    object->runFX(opening ? "ClamOpen" : "ClamClose");
}

void MechanicsReports::chipBirdLevel(EngineChipBird* bird, bool restored) {
    if (!bird)
        throw kestrel::Error("a bird's level reported without its bird");
    auto* object = dynamic_cast<ChipObjectBird*>(f_.cells().getObjectMapping(*bird));
    if (!object)
        return;
    if (restored)
        object->onLevelRestored();
    else
        object->onLevelDestroyed();
}

void MechanicsReports::chipConvertBegins(Chip* chip, const char* effect) {
    if (!chip)
        throw kestrel::Error(std::string("a conversion reported without its chip (") + effect +
                             ")");
    if (ChipObject* object = f_.cells().getObjectMapping(*chip))
        object->setDeadFX(object->runFX(effect));
}

void MechanicsReports::containerSpawnsChip(EngineCell* cell, Chip* chip) {
    if (!cell || !chip)
        throw kestrel::Error("a container's chip reported without its cell or chip");
    if (!f_.cells().isCellVisible(*cell) && !f_.cells().getObjectMapping(*chip))
        return;
    ChipObject* object = f_.cells().createChipEntity(cell, chip);
    object->runFX(f_.chipEvents.event() == &ChipEvent::EggConverts ? "EggSpawnsChip"
                                                                   : "SnailSpawnsChip");
}

void MechanicsReports::containerSpawnsCover(EngineCell* cell, Cover* oldCover, Cover* cover) {
    if (!cell)
        throw kestrel::Error("a container's cover reported without its cell");
    if (oldCover)
        if (CellLayerObject* old = f_.cells().removeCoverEntity(*oldCover))
            Dying(*old, WaveSpawner::getDestroyFXForCover(*oldCover, false), 0);
    CellLayerObject* object = cover && f_.cells().isCellVisible(*cell)
                                  ? f_.cells().addCoverLoadRequest(*cell, *cover)
                                  : nullptr;
    if (object) {
        object->runFX("HideObject");
        if (auto* basket = dynamic_cast<CatsBusketObject*>(object)) {
            // The cats come out one after another once the basket is there.
            EffectObject* shadow = basket->busket_shadow();
            if (shadow)
                shadow->runFX("HideObject");
            double delay = 0.3;
            for (EffectObject* cat : basket->cats()) {
                if (!cat)
                    continue;
                cat->runFX("HideObject");
                basket->runFXWithObjectAndNumber("CatAppear", *cat, delay);
                delay += 0.07;
            }
            if (shadow)
                shadow->runFXWithNumber("ShadowHoldAppear", 0);
            basket->runFX("BusketSpawnAppear");
        } else if (const char* id = WaveSpawner::getSpawnFXForCover(*cover)) {
            if (kestrel::FXWrap* fx = object->runFX(id))
                fx->delay(0);
        }
    }
    f_.cells().updateCell(*cell);
}

void MechanicsReports::containerSpawnsTile(EngineCell* cell, Tile* oldTile, Tile* tile) {
    if (!cell)
        throw kestrel::Error("a container's tile reported without its cell");
    if (oldTile)
        TileLeaves(f_, *oldTile, 0);
    if (tile && f_.cells().isCellVisible(*cell))
        if (CellLayerObject* object = f_.cells().createTileEntity(*cell, tile))
            if (const char* id = WaveSpawner::getSpawnFXForTile(*tile, false))
                if (kestrel::FXWrap* fx = object->runFX(id))
                    fx->delay(0);
    f_.cells().updateCell(*cell);
}

void MechanicsReports::beltMovesChip(EngineCell* from, EngineCell* to, Chip* chip,
                                     PortalNodeLink* link) {
    if (!from || !to || !chip)
        throw kestrel::Error("a belt move reported without its cells or chip");
    const Side* exit = nullptr;
    const Side* entry = nullptr;
    if (link) {
        exit = link->source ? link->source->side : nullptr;
        entry = link->target ? link->target->side : nullptr;
        if (!exit || !entry)
            throw kestrel::Error("a belt move through a portal link without both ends");
    } else {
        exit = Side::ByOffset(to->row - from->row, to->column - from->column);
        if (!exit)
            throw kestrel::Error("a belt move between cells that are not neighbours: (" +
                                 std::to_string(from->row) + ", " + std::to_string(from->column) +
                                 ") to (" + std::to_string(to->row) + ", " +
                                 std::to_string(to->column) + ")");
        entry = &Side::Opposite(*exit);
    }
    CellObject* source = f_.cells().getCellMapping(*from);
    CellObject* target = f_.cells().getCellMapping(*to);
    if (!source && !target)
        return;
    ChipObject* object = f_.cells().getObjectMapping(*chip);
    if (!object)
        object = f_.cells().appearChip(chip->currentCell, *chip);
    object->bringToFront();
    const double cellSize = f_.constants.CellSize;
    const double inX = -entry->offsetColumn * cellSize;
    const double inY = -entry->offsetRow * cellSize;
    if (source && target) {
        if (link) {
            object->movement.fallThroughPortal(from->row, from->column, to->row, to->column, *exit,
                                               *entry, 0, 0.1, 0.3, 0.6, 0);
            object->runFXWithPos("BeltThrough", inX, inY);
            const bool normal = link->type == "normal";
            PortalEnd(f_, link->source, normal ? "PortalSource" : "BeltPortalSource");
            PortalEnd(f_, link->target, normal ? "PortalTarget" : "BeltPortalTarget");
        } else {
            object->runFXMovingTo("BeltTo", target->x(), target->y());
        }
        return;
    }
    if (target) {
        object->movement.generateAt(to->row, to->column, *entry, 0, 0.2, 0, 0);
        object->runFXWithPos("BeltIn", inX, inY);
        return;
    }
    // Out of view: the chip and the covers riding on it leave with it.
    object->movement.fallOut(from->row, from->column, *exit, 0, 0.3, 0.3);
    kestrel::FXWrap* out = object->runFX("ChipBeltOut");
    if (out)
        object->setDeadFX(out);
    if (EngineCell* current = chip->currentCell)
        for (Cover* cover = current->covers.top; cover; cover = cover->next)
            if (cover->isAttachable())
                if (CellLayerObject* shown = f_.cells().removeCoverEntity(*cover))
                    Dying(*shown, "ChipBeltOut", 0);
    if (ChipObject* gone = f_.cells().removeChipEntity(*chip); gone && !out)
        gone->allowRemove();
}

void MechanicsReports::beltMoveEnd() {
    f_.clock().addDelay(BeltMoveHold);
    f_.requireEngine().yield();
}

void MechanicsReports::gumCoverGrowBegin(EngineCell* cell, Cover* cover) {
    // The cause opens first, so that it stays balanced whatever the rest finds.
    f_.eventContext.begin(EventContext::GUM_GROW);
    if (!cell || !cover)
        throw kestrel::Error("a gum cover's growth reported without its cell or cover");
    if (!f_.cells().isCellVisible(*cell))
        return;
    if (CellLayerObject* object = f_.cells().addCoverLoadRequest(*cell, *cover)) {
        object->runFX("GumCoverGrow");
        object->gumAttachedAnimated();
    }
}

void MechanicsReports::gumTileGrowBegin(EngineCell* cell, Tile* tile) {
    f_.eventContext.begin(EventContext::GUM_GROW);
    if (!cell || !tile)
        throw kestrel::Error("a gum tile's growth reported without its cell or tile");
    if (!f_.cells().isCellVisible(*cell))
        return;
    if (CellLayerObject* object = f_.cells().createTileEntity(*cell, tile))
        object->runFX("GumTileGrow");
}

void MechanicsReports::gumGrowEnd(EngineCell* cell) {
    f_.eventContext.end();
    if (cell)
        f_.cells().updateCell(*cell);
}

void MechanicsReports::tileGrowBegin(EngineCell* cell, Tile* oldTile, Tile* tile) {
    if (!cell)
        throw kestrel::Error("a tile's growth reported without its cell");
    // A tile that changes in place shows its old look going a moment after the new one came.
    if (oldTile)
        TileLeaves(f_, *oldTile, oldTile == tile ? 0.5 : 0);
    if (tile && f_.cells().isCellVisible(*cell)) {
        if (CellLayerObject* object = f_.cells().createTileEntity(*cell, tile)) {
            if (dynamic_cast<TileEngineGrass*>(tile)) {
                object->runFX("GrassGrow");
            } else if (auto* gold = dynamic_cast<TileEngineGold*>(tile)) {
                object->runFXWithNumber("GoldGrow", gold->level);
            } else if (const char* id = WaveSpawner::getSpawnFXForTile(*tile, false)) {
                if (kestrel::FXWrap* fx = object->runFX(id))
                    fx->delay(0);
            }
        }
    }
    f_.cells().updateCell(*cell);
}

void MechanicsReports::resetDigMarker(const DigMarker& marker, bool appear) {
    if (DigMarkerObject* shown = digMarkerObject) {
        digMarkerObject = nullptr;
        shown->remove();
    }
    const EngineZone* zone = marker.zone();
    if (!marker.active || !zone || !marker.side)
        return;
    DigMarkerObject* made =
        DigMarkerObject::Make(zone->left, zone->top, zone->right, zone->bottom, *marker.side);
    f_.addObject(*made);
    digMarkerObject = made;
    if (appear)
        made->appear();
}

void MechanicsReports::digMarkerUpdated(DigMarker* marker) {
    if (!marker)
        throw kestrel::Error("a dig marker's update reported without its marker");
    resetDigMarker(*marker, true);
}

void MechanicsReports::digMarkerAdvanced(DigMarker* marker) {
    if (!marker)
        throw kestrel::Error("a dig marker's advance reported without its marker");
    if (const EngineZone* zone = marker->zone(); zone && digMarkerObject)
        digMarkerObject->advance(zone->left, zone->top, zone->right, zone->bottom);
}

void MechanicsReports::preExplode(const EventExplosion* event) {
    if (!event || !event->source)
        return;
    if (FieldObject* object = f_.cells().mapping().find(event->source))
        object->runFX("AltBombExplodeCell");
}

void MechanicsReports::fizzExplodes(CoverBound* cover, const char* effect) {
    if (!cover)
        throw kestrel::Error(std::string("a fizz explosion reported without its cover (") + effect +
                             ")");
    if (CellLayerObject* object = f_.cells().getObjectMapping(static_cast<const Cover&>(*cover)))
        object->runFX(effect);
}

}  // namespace match3

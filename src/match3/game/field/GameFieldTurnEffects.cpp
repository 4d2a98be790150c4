// What the field shows for the engine's reports of swaps, bonus combines, falls, generation,
// landings outside the loaded area and bonus spawns: the named effects on the objects of the
// pieces, the chip motions, the quest events and the causes the destruction handlers read.

#include <cmath>
#include <string>

#include "error/Error.h"
#include "fx/combinators/FXZero.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEdge.h"
#include "match3/engine/match/BonusElement.h"
#include "match3/engine/observer/SwapEvent.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/callback/QuestProperties.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/chipObjects/AltOmniChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/subchip/SubchipObject.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

namespace {

// The kind id the effect ids are built from ("altmine", "line", ...).
std::string KindId(const Chip& chip) {
    // A chip that has a kind is named by the kind's id; one without a kind falls back to its own
    // ID, so an effect id can still be built for it.
    if (const ChipKind* kind = chip.getKind())
        return std::string(kind->id);
    return chip.getID();
}

// The object leaves at once: its dying effect is the empty animation.
void VanishAtOnce(FieldObject& object) {
    // The dying effect has to be set before the object is removed from the board, and the callers
    // here pass objects they have just taken out of the mapping.
    object.setDeadFX(object.runCustomFX(&kestrel::FXZero::Instance));
}

}  // namespace

// Chip objects.

ChipObject* GameField::appearChip(EngineCell* cell, Chip& chip) {
    // The cell argument may be null; then only the chip's own covers are loaded. It may also
    // differ from chip.currentCell, since chipGeneratedOnEdge passes the edge's target, so the two
    // cover loops below can work on different cells.
    ChipObject* object = createChipEntity(cell, &chip);
    // Looked up or made: a cover shown already keeps the one request its cell's load counted.
    if (cell)
        for (Cover* cover = cell->covers.top; cover; cover = cover->next)
            if (cover->isAttachable())
                loadCoverWithLoadRequest(*cell, *cover);
    // The chip's own covers are loaded against its current cell, not the cell argument. Each one
    // that yields an object is applied to the new chip object; a chip without a current cell gets
    // none.
    if (EngineCell* current = chip.currentCell)
        for (Cover* cover = chip.own_covers; cover; cover = cover->next)
            if (CellLayerObject* shown = loadCoverWithLoadRequest(*current, *cover))
                object->applyCover(*shown);
    return object;
}

void GameField::adoptChipObject(ChipObject& chipObject, const Chip& chip) {
    // A chip has at most one mapped object. The check comes before the mapping is touched, so on a
    // throw the earlier object stays mapped.
    if (getObjectMapping(chip))
        throw kestrel::Error(AdoptMapped);
    mapping_.enter(&chip, chipObject);
}

void GameField::showSwapSplash(FieldObject& from, FieldObject& to) {
    // Without even the fallback picture there is nothing to show.
    if (!resources.swapSplash)
        return;
    // The splash sits on the first object and is turned towards the second. atan2 takes the y
    // difference first: a target with only a larger x gives 0, one with only a larger y gives half
    // of pi.
    EffectObject* splash = createEffect(resources.swapSplash, SortLayer::Effect);
    splash->attachToObject(from);
    splash->setRotation(std::atan2(to.y() - from.y(), to.x() - from.x()));
}

// Swaps and combines.

void GameField::chipsSwap(EngineCell* fromCell, EngineCell* toCell, Chip* fromChip, Chip* toChip,
                          const SwapEvent* event) {
    CellObject* from = fromCell ? getCellMapping(*fromCell) : nullptr;
    CellObject* to = toCell ? getCellMapping(*toCell) : nullptr;
    // Both cells must be shown, and this is checked before any object is touched. The chips, in
    // contrast, may be missing: a swap with an empty cell moves just the one that has an object.
    if (!from || !to)
        throw kestrel::Error(SwapInUnloadedArea);
    ChipObject* fromObject = fromChip ? getObjectMapping(*fromChip) : nullptr;
    ChipObject* toObject = toChip ? getObjectMapping(*toChip) : nullptr;
    if (fromObject)
        fromObject->bringToFront();
    // The event is recognised by its address. Anything other than the two character events, null
    // included, is played as an ordinary swap with a splash.
    if (event == &SwapEvent::CharacterWalk) {
        if (fromObject)
            fromObject->runFXMovingTo("CharacterWalk", to->x(), to->y());
        if (toObject)
            toObject->runFXMovingTo("CharacterWalkOver", from->x(), from->y());
        // Only the forward walk submits this event and updates the traps; backtracking does
        // neither.
        raise("char_walk").submit();
        // The trap ahead of the character may be the one it now walks past.
        decorSet.updateTraps();
    } else if (event == &SwapEvent::CharacterBacktrack) {
        if (fromObject)
            fromObject->runFXMovingTo("CharacterBacktrack", to->x(), to->y());
        if (toObject)
            toObject->runFXMovingTo("CharacterBacktrackOver", from->x(), from->y());
    } else {
        // The splash hangs on the cell object, not on the chip object that is about to move away
        // from it.
        showSwapSplash(*from, *to);
        if (fromObject)
            fromObject->runFXMovingTo("SwapTop", to->x(), to->y());
        if (toObject)
            toObject->runFXMovingTo("SwapBottom", from->x(), from->y());
    }
}

void GameField::chipsCombineBegin(Chip* fromChip, Chip* toChip, const Combo* combo) {
    // Opened first, so that onChipsCombineEnd closes it whatever fails below.
    eventContext.begin(EventContext::COMBINE);
    if (!fromChip || !toChip)
        throw kestrel::Error("a combine reported without both chips");
    // Each chip counts as one use, so combining two equal bonuses submits this event twice.
    fillChipQuestProperties(raise("use_bonus"), *fromChip).submit();
    fillChipQuestProperties(raise("use_bonus"), *toChip).submit();
    QuestEvent& combine = raise("make_combo");
    // The ids are read only for an event that goes out.
    if (combine.bound()) {
        const std::string first = fromChip->getID();
        const std::string second = toChip->getID();
        combine.add("first", first).add("second", second).submit();
        // The pair is reported in both orders: IDs A and B give A/B and then B/A, so a quest
        // matches whichever chip was dragged. For A and A the reverse would be the same event and
        // would count twice, so it is left out.
        if (first != second)
            raise("make_combo").add("first", second).add("second", first).submit();
    }
    if (combo == &Combo::MineMine)
        if (ChipObject* object = getObjectMapping(*fromChip))
            object->runFX("MineMineCombine");
}

void GameField::chipsCombineFuse(bool target, Chip* primaryChip, Chip* secondaryChip,
                                 EngineCell* fromCell, EngineCell* toCell, bool needSwap) {
    // The target flag chooses the family of effects, while needSwap chooses their direction. Any
    // of the chips, cells or objects may be missing, and each step below checks for what it needs.
    CellObject* from = fromCell ? getCellMapping(*fromCell) : nullptr;
    CellObject* to = toCell ? getCellMapping(*toCell) : nullptr;
    ChipObject* primary = primaryChip ? getObjectMapping(*primaryChip) : nullptr;
    ChipObject* secondary = secondaryChip ? getObjectMapping(*secondaryChip) : nullptr;
    // Both chips must be present and both alternate; a mixed pair uses the ordinary effects. This
    // test also guards the dereferences in the alternate branch below.
    const bool alternate = primaryChip && secondaryChip && primaryChip->isAlternateBonus() &&
                           secondaryChip->isAlternateBonus();
    // At most one of the two splash calls runs, because they need opposite values of target. An
    // alternate pair with target set gets no splash at all.
    if (!target && from && to)
        showSwapSplash(*from, *to);
    if (primary)
        primary->bringToFront();
    if (target && !alternate && from && to)
        showSwapSplash(*from, *to);

    std::string primaryId;
    std::string secondaryId;
    if (alternate) {
        // The primary's kind comes first, so the order of the chips matters. Two "altmine" chips
        // with target and needSwap set give "AltComboTarget_altmine_altmine_reverse_primary" and
        // the same stem with "_reverse_secondary".
        const std::string stem = std::string(target ? "AltComboTarget_" : "AltComboBetween_") +
                                 KindId(*primaryChip) + "_" + KindId(*secondaryChip);
        primaryId = stem + (needSwap ? "_reverse_primary" : "_forward_primary");
        secondaryId = stem + (needSwap ? "_reverse_secondary" : "_forward_secondary");
    } else {
        // Swap and Stay are always split between the two chips. With target false and needSwap
        // true the ids are "ComboFuseBetweenPrimarySwap" and "ComboFuseBetweenSecondaryStay".
        const std::string stem = target ? "ComboFuseTarget" : "ComboFuseBetween";
        primaryId = stem + (needSwap ? "PrimarySwap" : "PrimaryStay");
        secondaryId = stem + (needSwap ? "SecondaryStay" : "SecondarySwap");
    }
    // Both effects run between the two cells' positions.
    if (!from || !to)
        return;
    const double fromX = from->x(), fromY = from->y(), toX = to->x(), toY = to->y();
    // With needSwap the primary gets the positions in the order from, to; without it, to, from.
    // The secondary below gets the opposite order in both cases, so the two orders must be changed
    // together.
    if (primary) {
        if (needSwap)
            primary->runFXWithTwoPos(primaryId, fromX, fromY, toX, toY);
        else
            primary->runFXWithTwoPos(primaryId, toX, toY, fromX, fromY);
    }
    // The secondary's effect is also set as its dying effect, which the primary's is not. If a
    // cell is not shown, the return above leaves the secondary's dying effect as it was.
    if (secondary) {
        if (needSwap)
            secondary->setDeadFX(secondary->runFXWithTwoPos(secondaryId, toX, toY, fromX, fromY));
        else
            secondary->setDeadFX(secondary->runFXWithTwoPos(secondaryId, fromX, fromY, toX, toY));
    }
}

// Falls.

void GameField::portalEffect(int32_t row, int32_t column, const Side* side, const char* id,
                             double seconds) {
    // Each miss is silent: no side, no portal node at that place and side, or no sprites mapped to
    // the node.
    if (!side)
        return;
    const PortalNode* node = requireEngine().field().portals().findPortal(row, column, *side);
    if (!node)
        return;
    // One node can have several sprites, and each of them runs the effect with the same duration.
    if (const ObjectMapping::PortalSprites* sprites = getObjectMapping(*node))
        for (SpriteFieldObject* sprite : *sprites)
            sprite->runFXWithNumber(id, seconds);
}

void GameField::chipFalls(Chip* chip, CellEdge* edge) {
    if (!chip || !edge)
        throw kestrel::Error("a fall reported without its chip or edge");
    // The fall is shown if either end is shown, so chips are seen entering and leaving the loaded
    // area. Either end of the edge may be null and then counts as not shown.
    const bool sourceShown = edge->source && getCellMapping(*edge->source);
    const bool targetShown = edge->target && getCellMapping(*edge->target);
    if (!sourceShown && !targetShown)
        return;
    ChipObject* object = getObjectMapping(*chip);
    // A chip coming from outside the loaded area may have no object yet, so one is made here. If
    // it lands outside again, chipFallEnds takes it away.
    if (!object)
        object = appearChip(chip->currentCell, *chip);
    if (edge->portal != CellEdge::PORTAL_NONE) {
        // The ticks become seconds in doubles, which keeps fractions: a fall lasting half of
        // TicksPerSecond gives 0.5.
        const double seconds = (static_cast<double>(chip->fallEndTimestamp) -
                                static_cast<double>(chip->fallBeginTimestamp)) /
                               TicksPerSecond;
        // The source portal is found by the side the chip leaves through, the target portal by the
        // side it enters through. Both effects last for the whole fall.
        if (edge->source)
            portalEffect(edge->source->row, edge->source->column, edge->outSide, "PortalSource",
                         seconds);
        if (edge->target)
            portalEffect(edge->target->row, edge->target->column, edge->inSide, "PortalTarget",
                         seconds);
    }
    // The sum in doubles: engine speeds are 32-bit and would wrap.
    const double begin = chip->velocityBegin;
    const double end = chip->velocityEnd;
    // The motion gets three moments, the start, the change of cell and the end, each as a delta
    // from getTimestampDelta rather than a raw engine timestamp.
    object->movement.fallOnEdge(
        requireEngine().field(), *edge, getTimestampDelta(chip->fallBeginTimestamp),
        getTimestampDelta(chip->changeCellTimestamp), getTimestampDelta(chip->fallEndTimestamp),
        convertVelocity(begin), convertVelocity(begin + end), convertVelocity(end));
}

void GameField::chipGeneratedOnEdge(Chip* chip, CellEdge* edge) {
    if (!chip || !edge)
        throw kestrel::Error("a generation reported without its chip or edge");
    if (edge->target && getCellMapping(*edge->target)) {
        // The object is made before the fall is started, because chipFalls would create a missing
        // one at chip->currentCell instead of the edge's target.
        appearChip(edge->target, *chip);
        chipFalls(chip, edge);
    }
    // The valve plays whether or not the chip is shown.
    chipGenerated(*chip, *edge);
}

void GameField::chipFallEnds(Chip* chip) {
    if (!chip)
        throw kestrel::Error("a landing reported without its chip");
    EngineCell* cell = chip->currentCell;
    // A landing on a shown cell needs no cleanup.
    if (cell && getCellMapping(*cell))
        return;
    // Landed outside the loaded area: the chip and the covers that ride on it go at once.
    if (ChipObject* object = removeChipEntity(*chip))
        VanishAtOnce(*object);
    // A chip without a current cell has lost its own object by now, but there is no cell whose
    // covers could be walked.
    if (!cell)
        return;
    // Covers that are not attachable belong to the cell and are left alone.
    for (Cover* cover = cell->covers.top; cover; cover = cover->next)
        if (cover->isAttachable())
            if (CellLayerObject* object = removeCoverEntity(*cover))
                VanishAtOnce(*object);
}

void GameField::chipMoved(Chip* chip, EngineCell* targetCell) {
    // Missing arguments are ignored here, unlike in the fall reports, which throw. A chip without
    // an object is skipped too.
    if (!chip || !targetCell)
        return;
    if (ChipObject* object = getObjectMapping(*chip))
        object->updateTile(targetCell->row, targetCell->column);
}

void GameField::subchipFalls(Subchip* subchip, SubchipEdge* edge) {
    // Both ends are required, whereas a chip's edge may lack one.
    if (!subchip || !edge || !edge->source || !edge->target)
        throw kestrel::Error("a subchip fall reported without its subchip or both ends");
    const EngineCell* source = edge->source->fieldCell;
    const EngineCell* target = edge->target->fieldCell;
    // A subchip cell may have no field cell behind it; that end then counts as not shown.
    const bool sourceShown = source && getCellMapping(*source);
    const bool targetShown = target && getCellMapping(*target);
    if (!sourceShown && !targetShown)
        return;
    FieldObject* object = getObjectMapping(*subchip);
    // No object is created on demand here, as chipFalls does for chips: a subchip falling in view
    // must already have one.
    if (!object)
        throw kestrel::Error(FallingInvisibleSubchip);
    if (edge->portal) {
        const double seconds = (static_cast<double>(subchip->fallEndTimestamp) -
                                static_cast<double>(subchip->fallBeginTimestamp)) /
                               TicksPerSecond;
        portalEffect(edge->source->row(), edge->source->column(), edge->outSide, "PortalSource",
                     seconds);
        portalEffect(edge->target->row(), edge->target->column(), edge->inSide, "PortalTarget",
                     seconds);
    }
    // The mapping gives a plain FieldObject, while the fall motion belongs to SubchipObject, hence
    // the checked cast.
    auto* moving = dynamic_cast<SubchipObject*>(object);
    if (!moving)
        throw kestrel::Error("a subchip fall reported for an object that is no subchip object");
    // The sum in doubles: engine speeds are 32-bit and would wrap.
    const double begin = subchip->velocityBegin;
    const double end = subchip->velocityEnd;
    moving->movement.fallOnSubedge(
        requireEngine().field(), *edge, getTimestampDelta(subchip->fallBeginTimestamp),
        getTimestampDelta(subchip->changeCellTimestamp),
        getTimestampDelta(subchip->fallEndTimestamp), convertVelocity(begin),
        convertVelocity(begin + end), convertVelocity(end));
}

// Bonus spawns.

void GameField::spawnBonus(BonusElement* bonus) {
    if (!bonus)
        throw kestrel::Error("a bonus spawn reported without its bonus");
    Chip* spawned = bonus->spawnChip;
    EngineCell* spawnCell = bonus->spawnCell;
    // The object needs both the chip and its cell. The quest event further down needs only the
    // chip, so it is submitted even when no object is made.
    if (spawned && spawnCell) {
        ChipObject* object = ChipFactory::createChipFromEngineChip(this, *spawned, &cellLookup_);
        addObject(*object);
        // An object the chip had before would stay on the board unmapped: it goes.
        FieldObject* before = mapping_.find(spawned);
        // The earlier object is looked up before this line, since afterwards the lookup would give
        // the new one.
        mapping_.enter(spawned, *object);
        if (before && before != object) {
            before->onEngineDropsRef();
            before->allowRemove();
        }
        // The object is placed on its cell before the spawn effect starts, so the effect runs at
        // the right position.
        object->placeAtCellPosition(spawnCell->row, spawnCell->column);
        object->runFXWithString("BonusSpawn", KindId(*spawned));
        // A new alternate omni shows its charge at once.
        if (auto* omni = dynamic_cast<AltOmniChipObject*>(object))
            omni->showCharge(false);
    }
    if (spawned)
        fillChipQuestProperties(raise("make_bonus"), *spawned).submit();
    // Cell indices become field positions by this factor: column 3, row 2 gives x = 3 * CellSize
    // and y = 2 * CellSize.
    const double cellSize = constants.CellSize;
    for (BonusCell* member = bonus->firstCell; member; member = member->next) {
        Chip* chip = member->chip;
        if (!chip || !member->cell)
            continue;
        ChipObject* object = getObjectMapping(*chip);
        // Only a decaying chip is consumed. One that stays on the board, or a bonus without a
        // spawn cell, leaves the chip's motion and dying effect unchanged.
        if (object && chip->isDecaying() && spawnCell) {
            // The chip flies into the new bonus.
            object->movement.finish();
            // The running motion is finished first, so that it does not compete with the flight.
            // The column gives x and the row gives y.
            object->setDeadFX(object->runFXWithPos(
                "ChipConsumeWithBonus", spawnCell->column * cellSize, spawnCell->row * cellSize));
        }
        // The cell effect does not depend on the flight: it appears on each shown member cell that
        // has a chip, even if that chip has no object.
        CellObject* anchor = getCellMapping(*member->cell);
        if (anchor && resources.bonusCell)
            createEffect(resources.bonusCell, SortLayer::OverTile)->attachToObject(*anchor);
    }
}

}  // namespace match3

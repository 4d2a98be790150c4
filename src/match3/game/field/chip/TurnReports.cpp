// What the field shows for the engine's reports of swaps, bonus combines, falls, generation,
// landings outside the loaded area and bonus spawns: the named effects on the objects of the
// pieces, the chip motions, the quest events and the causes the destruction handlers read.

#include "match3/game/field/chip/TurnReports.h"

#include <cmath>
#include <string>

#include "error/Error.h"
#include "fx/combinators/FXZero.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/FoodChip.h"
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
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/FieldCellLookup.h"
#include "match3/game/field/cell/ObjectMapping.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/chipObjects/AltOmniChipObject.h"
#include "match3/game/field/chip/chipObjects/FoodChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/decor/DecorObjectSet.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/subchip/SubchipObject.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

// The name that goes into effect ids: combines join two of them into one id, and a bonus spawn
// passes it along as a string. A chip without a kind goes by its own id.
std::string TurnReports::KindId(const Chip& chip) {
    if (const ChipKind* kind = chip.getKind())
        return std::string(kind->id);
    return chip.getID();
}

// Removal still goes through a death effect here, one that shows nothing, so the caller needs no
// allowRemove as it would for an object without one.
void TurnReports::VanishAtOnce(FieldObject& object) {
    object.setDeadFX(object.runCustomFX(&kestrel::FXZero::Instance));
}

void TurnReports::showSwapSplash(FieldObject& from, FieldObject& to) {
    // Without even the fallback picture there is nothing to show.
    if (!f_.resources.swapSplash)
        return;
    EffectObject* splash = f_.createEffect(f_.resources.swapSplash, SortLayer::Effect);
    splash->attachToObject(from);
    // The angle from the first object to the second, in radians. With the second straight along x,
    // the differences are y 0 and x positive, and the angle is 0; straight along positive y it is
    // pi/2.
    splash->setRotation(std::atan2(to.y() - from.y(), to.x() - from.x()));
}

// Swaps and combines.

void TurnReports::chipsSwap(EngineCell* fromCell, EngineCell* toCell, Chip* fromChip, Chip* toChip,
                            const SwapEvent* event) {
    // Both cells must be loaded even when a chip is missing, because the moves below take their
    // end points from the cell objects. A null cell counts as an unloaded one and raises the same
    // error.
    CellObject* from = fromCell ? f_.cells().getCellMapping(*fromCell) : nullptr;
    CellObject* to = toCell ? f_.cells().getCellMapping(*toCell) : nullptr;
    if (!from || !to)
        throw kestrel::Error(SwapInUnloadedArea);
    // Either chip may be null or have no object; the other one then moves alone.
    ChipObject* fromObject = fromChip ? f_.cells().getObjectMapping(*fromChip) : nullptr;
    ChipObject* toObject = toChip ? f_.cells().getObjectMapping(*toChip) : nullptr;
    if (fromObject)
        fromObject->bringToFront();
    // Events are told apart by address, against the named instances. Null, or an event other than
    // the two tested here, is shown as an ordinary swap with a splash.
    if (event == &SwapEvent::CharacterWalk) {
        if (fromObject)
            fromObject->runFXMovingTo("CharacterWalk", to->x(), to->y());
        if (toObject)
            toObject->runFXMovingTo("CharacterWalkOver", from->x(), from->y());
        // Raised even when neither chip has an object, since quests count the step and not its
        // picture.
        f_.raise("char_walk").submit();
        // The trap ahead of the character may be the one it now walks past.
        f_.decorSet.updateTraps();
    } else if (event == &SwapEvent::CharacterBacktrack) {
        if (fromObject)
            fromObject->runFXMovingTo("CharacterBacktrack", to->x(), to->y());
        if (toObject)
            toObject->runFXMovingTo("CharacterBacktrackOver", from->x(), from->y());
    } else {
        showSwapSplash(*from, *to);
        if (fromObject)
            fromObject->runFXMovingTo("SwapTop", to->x(), to->y());
        if (toObject)
            toObject->runFXMovingTo("SwapBottom", from->x(), from->y());
    }
}

void TurnReports::chipsCombineBegin(Chip* fromChip, Chip* toChip, const Combo* combo) {
    // Opened first, so that onChipsCombineEnd closes it whatever fails below.
    f_.eventContext.begin(EventContext::COMBINE);
    if (!fromChip || !toChip)
        throw kestrel::Error("a combine reported without both chips");
    // Each of the two chips counts as a used bonus, so one combine raises this event twice.
    fillChipQuestProperties(f_.raise("use_bonus"), *fromChip).submit();
    fillChipQuestProperties(f_.raise("use_bonus"), *toChip).submit();
    QuestEvent& combine = f_.raise("make_combo");
    // The ids are read only for an event that goes out.
    if (combine.bound()) {
        const std::string first = fromChip->getID();
        const std::string second = toChip->getID();
        combine.add("first", first).add("second", second).submit();
        // The pair is announced in both orders, so a listener need not know which chip was moved.
        // Ids A and B go out as A, B and then as B, A; two chips with id A go out once, as the
        // mirrored event would be identical.
        if (first != second)
            f_.raise("make_combo").add("first", second).add("second", first).submit();
    }
    if (combo == &Combo::MineMine)
        if (ChipObject* object = f_.cells().getObjectMapping(*fromChip))
            object->runFX("MineMineCombine");
}

// Plays one stage of a fuse. The target flag picks the family of effects and needSwap the variant,
// and the primary's object lives on while the secondary's effect is its death effect. Missing
// chips or cells raise nothing: whatever depends on them is left out.
void TurnReports::chipsCombineFuse(bool target, Chip* primaryChip, Chip* secondaryChip,
                                   EngineCell* fromCell, EngineCell* toCell, bool needSwap) {
    CellObject* from = fromCell ? f_.cells().getCellMapping(*fromCell) : nullptr;
    CellObject* to = toCell ? f_.cells().getCellMapping(*toCell) : nullptr;
    ChipObject* primary = primaryChip ? f_.cells().getObjectMapping(*primaryChip) : nullptr;
    ChipObject* secondary = secondaryChip ? f_.cells().getObjectMapping(*secondaryChip) : nullptr;
    // Both chips have to be alternate bonuses; a mixed pair uses the plain effect ids.
    const bool alternate = primaryChip && secondaryChip && primaryChip->isAlternateBonus() &&
                           secondaryChip->isAlternateBonus();
    if (!target && from && to)
        showSwapSplash(*from, *to);
    if (primary)
        primary->bringToFront();
    // Here the splash comes after the primary was brought to the front, and an alternate pair gets
    // none. The two splash conditions exclude each other through target, so one call shows one
    // splash at most.
    if (target && !alternate && from && to)
        showSwapSplash(*from, *to);

    std::string primaryId;
    std::string secondaryId;
    if (alternate) {
        // With target false, needSwap true and kinds K1 and K2, the ids are
        // AltComboBetween_K1_K2_reverse_primary and AltComboBetween_K1_K2_reverse_secondary. The
        // primary's kind comes first, so exchanging the chips names different effects.
        const std::string stem = std::string(target ? "AltComboTarget_" : "AltComboBetween_") +
                                 KindId(*primaryChip) + "_" + KindId(*secondaryChip);
        primaryId = stem + (needSwap ? "_reverse_primary" : "_forward_primary");
        secondaryId = stem + (needSwap ? "_reverse_secondary" : "_forward_secondary");
    } else {
        const std::string stem = target ? "ComboFuseTarget" : "ComboFuseBetween";
        // The endings are opposites, as one chip travels while the other stays: with needSwap the
        // ids end in PrimarySwap and SecondaryStay, without it in PrimaryStay and SecondarySwap.
        primaryId = stem + (needSwap ? "PrimarySwap" : "PrimaryStay");
        secondaryId = stem + (needSwap ? "SecondaryStay" : "SecondarySwap");
    }
    // Both effects run between the two cells' positions.
    if (!from || !to)
        return;
    // The two chips get the same two points in opposite order. With needSwap the primary runs with
    // from first and the secondary with to first; without it both orders turn round. An effect id
    // and its order of points must therefore be changed together.
    const double fromX = from->x(), fromY = from->y(), toX = to->x(), toY = to->y();
    if (primary) {
        if (needSwap)
            primary->runFXWithTwoPos(primaryId, fromX, fromY, toX, toY);
        else
            primary->runFXWithTwoPos(primaryId, toX, toY, fromX, fromY);
    }
    if (secondary) {
        // chipDestroyed replaces an earlier death effect only when it chooses one itself, so the
        // fuse effect set here survives a destruction report that makes no choice.
        if (needSwap)
            secondary->setDeadFX(secondary->runFXWithTwoPos(secondaryId, toX, toY, fromX, fromY));
        else
            secondary->setDeadFX(secondary->runFXWithTwoPos(secondaryId, fromX, fromY, toX, toY));
    }
}

// Falls.

void TurnReports::portalEffect(int32_t row, int32_t column, const Side* side, const char* id,
                               double seconds) {
    // No side, no portal on that side and a portal without sprites are ordinary cases and show
    // nothing. The sprites get the duration as a number, so the portal can keep time with the
    // fall.
    if (!side)
        return;
    const PortalNode* node = f_.requireEngine().field().portals().findPortal(row, column, *side);
    if (!node)
        return;
    if (const ObjectMapping::PortalSprites* sprites = f_.cells().getObjectMapping(*node))
        for (SpriteFieldObject* sprite : *sprites)
            sprite->runFXWithNumber(id, seconds);
}

void TurnReports::chipFalls(Chip* chip, CellEdge* edge) {
    if (!chip || !edge)
        throw kestrel::Error("a fall reported without its chip or edge");
    // A fall is shown when at least one of its ends is loaded. An edge may lack an end, and a
    // missing end counts as not shown. With neither shown, the report is dropped before an object
    // is made.
    const bool sourceShown = edge->source && f_.cells().getCellMapping(*edge->source);
    const bool targetShown = edge->target && f_.cells().getCellMapping(*edge->target);
    if (!sourceShown && !targetShown)
        return;
    ChipObject* object = f_.cells().getObjectMapping(*chip);
    // A chip that comes in from outside the loaded area has no object yet; it gets one at its
    // current cell, as the motion below needs something to move.
    if (!object)
        object = f_.cells().appearChip(chip->currentCell, *chip);
    if (edge->portal != CellEdge::PORTAL_NONE) {
        // The length of the fall in seconds: a fall of exactly TicksPerSecond ticks gives 1.0.
        // Both stamps are widened before the subtraction, so it is done in doubles.
        const double seconds = (static_cast<double>(chip->fallEndTimestamp) -
                                static_cast<double>(chip->fallBeginTimestamp)) /
                               FieldClock::TicksPerSecond;
        // The two ends are checked separately, each with its own side of the edge: the way out at
        // the source, the way in at the target. Both portals get the length of the whole fall.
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
    // The motion gets start, cell change and end as deltas from the field clock, then three
    // speeds: at the start, the sum of both, and at the end. For speeds 4 and 6 the middle one is
    // converted from 10.
    object->movement.fallOnEdge(
        f_.requireEngine().field(), *edge, f_.clock().getTimestampDelta(chip->fallBeginTimestamp),
        f_.clock().getTimestampDelta(chip->changeCellTimestamp),
        f_.clock().getTimestampDelta(chip->fallEndTimestamp), FieldClock::convertVelocity(begin),
        FieldClock::convertVelocity(begin + end), FieldClock::convertVelocity(end));
}

void TurnReports::chipGeneratedOnEdge(Chip* chip, CellEdge* edge) {
    if (!chip || !edge)
        throw kestrel::Error("a generation reported without its chip or edge");
    // The object is placed at the target before the fall is reported, because chipFalls on its own
    // would make a missing one at the chip's current cell. With an unloaded target neither call is
    // made.
    if (edge->target && f_.cells().getCellMapping(*edge->target)) {
        f_.cells().appearChip(edge->target, *chip);
        chipFalls(chip, edge);
    }
    // The valve plays whether or not the chip is shown.
    f_.cells().chipGenerated(*chip, *edge);
}

void TurnReports::chipFallEnds(Chip* chip) {
    if (!chip)
        throw kestrel::Error("a landing reported without its chip");
    EngineCell* cell = chip->currentCell;
    // On a loaded cell there is nothing to do, since the motion started by chipFalls brings the
    // object there.
    if (cell && f_.cells().getCellMapping(*cell))
        return;
    // Landed outside the loaded area: the chip and the covers that ride on it go at once.
    if (ChipObject* object = f_.cells().removeChipEntity(*chip))
        VanishAtOnce(*object);
    // The chip's own object is already gone at this point; without a cell there are no covers to
    // look through.
    if (!cell)
        return;
    for (Cover* cover = cell->covers.top; cover; cover = cover->next)
        if (cover->isAttachable())
            if (CellLayerObject* object = f_.cells().removeCoverEntity(*cover))
                VanishAtOnce(*object);
}

void TurnReports::chipMoved(Chip* chip, EngineCell* targetCell) {
    // Missing arguments are passed over here, whereas falls, generations and landings raise for
    // them.
    if (!chip || !targetCell)
        return;
    if (ChipObject* object = f_.cells().getObjectMapping(*chip))
        object->updateTile(targetCell->row, targetCell->column);
}

void TurnReports::subchipFalls(Subchip* subchip, SubchipEdge* edge) {
    // Stricter than chipFalls: both ends are required, which is why the code below reads them
    // without further tests.
    if (!subchip || !edge || !edge->source || !edge->target)
        throw kestrel::Error("a subchip fall reported without its subchip or both ends");
    // Whether an end is shown depends on the field cell that the subchip cell belongs to. That may
    // be null, and then the end counts as not shown.
    const EngineCell* source = edge->source->fieldCell;
    const EngineCell* target = edge->target->fieldCell;
    const bool sourceShown = source && f_.cells().getCellMapping(*source);
    const bool targetShown = target && f_.cells().getCellMapping(*target);
    if (!sourceShown && !targetShown)
        return;
    // Unlike a chip, a subchip gets no object on its way in: once either end is shown, a missing
    // object is an error.
    FieldObject* object = f_.cells().getObjectMapping(*subchip);
    if (!object)
        throw kestrel::Error(FallingInvisibleSubchip);
    if (edge->portal) {
        const double seconds = (static_cast<double>(subchip->fallEndTimestamp) -
                                static_cast<double>(subchip->fallBeginTimestamp)) /
                               FieldClock::TicksPerSecond;
        // The portal is looked up by the subchip cell's own row and column, not by those of its
        // field cell.
        portalEffect(edge->source->row(), edge->source->column(), edge->outSide, "PortalSource",
                     seconds);
        portalEffect(edge->target->row(), edge->target->column(), edge->inSide, "PortalTarget",
                     seconds);
    }
    // The mapping hands back a general field object, while the motion belongs to SubchipObject, so
    // the type is tested before movement is used.
    auto* moving = dynamic_cast<SubchipObject*>(object);
    if (!moving)
        throw kestrel::Error("a subchip fall reported for an object that is no subchip object");
    // The sum in doubles: engine speeds are 32-bit and would wrap.
    const double begin = subchip->velocityBegin;
    const double end = subchip->velocityEnd;
    moving->movement.fallOnSubedge(
        f_.requireEngine().field(), *edge,
        f_.clock().getTimestampDelta(subchip->fallBeginTimestamp),
        f_.clock().getTimestampDelta(subchip->changeCellTimestamp),
        f_.clock().getTimestampDelta(subchip->fallEndTimestamp), FieldClock::convertVelocity(begin),
        FieldClock::convertVelocity(begin + end), FieldClock::convertVelocity(end));
}

// Bonus spawns.

void TurnReports::spawnBonus(BonusElement* bonus) {
    if (!bonus)
        throw kestrel::Error("a bonus spawn reported without its bonus");
    // Two stages follow: the new chip gets its object, then the bonus's member chips fly into it.
    // Without a chip or a spawn cell no object is made, yet the quest event needs just the chip,
    // and the member cells are still walked.
    Chip* spawned = bonus->spawnChip;
    EngineCell* spawnCell = bonus->spawnCell;
    if (spawned && spawnCell) {
        ChipObject* object =
            ChipFactory::createChipFromEngineChip(&f_, *spawned, &f_.cells().cellLookup());
        f_.addObject(*object);
        // An object the chip had before would stay on the board unmapped: it goes.
        FieldObject* before = f_.cells().mapping().find(spawned);
        // The previous object has to be fetched before this entry, because afterwards the chip
        // leads to the new object and the old one could not be found through it.
        f_.cells().mapping().enter(spawned, *object);
        if (before && before != object) {
            before->onEngineDropsRef();
            before->allowRemove();
        }
        object->placeAtCellPosition(spawnCell->row, spawnCell->column);
        object->runFXWithString("BonusSpawn", KindId(*spawned));
        // A new alternate omni shows its charge at once.
        if (auto* omni = dynamic_cast<AltOmniChipObject*>(object))
            omni->showCharge(false);
    }
    if (spawned)
        fillChipQuestProperties(f_.raise("make_bonus"), *spawned).submit();
    const double cellSize = f_.constants.CellSize;
    for (BonusCell* member = bonus->firstCell; member; member = member->next) {
        Chip* chip = member->chip;
        if (!chip || !member->cell)
            continue;
        ChipObject* object = f_.cells().getObjectMapping(*chip);
        // Only decaying chips are consumed; a member that stays on the board keeps its object as
        // it is, though its cell still gets the effect below.
        if (object && chip->isDecaying() && spawnCell) {
            // The chip flies into the new bonus.
            object->movement.finish();
            // The flight's end is the spawn cell's index times the cell size, x from the column
            // and y from the row: column 3, row 2 with a cell size of 50 gives 150, 100.
            object->setDeadFX(object->runFXWithPos(
                "ChipConsumeWithBonus", spawnCell->column * cellSize, spawnCell->row * cellSize));
        }
        // Depends on the member's cell alone, so it is shown for a loaded cell even when the chip
        // has no object.
        CellObject* anchor = f_.cells().getCellMapping(*member->cell);
        if (anchor && f_.resources.bonusCell)
            f_.createEffect(f_.resources.bonusCell, SortLayer::OverTile)->attachToObject(*anchor);
    }
}

// Food.

void TurnReports::characterEats(CharacterChip& character, FoodChip& food, int32_t consumeTime) {
    // One delta is worked out from the stamp and used for both the eater and the particle, which
    // keeps the two effects in step.
    const double t = f_.clock().getTimestampDelta(consumeTime);
    // The cast to Chip selects the chip overload of getObjectMapping, which also has versions for
    // other pieces.
    ChipObject* eater = f_.cells().getObjectMapping(static_cast<const Chip&>(character));
    if (eater)
        eater->runFXWithNumber("CharacterEats", t);
    auto* eaten =
        dynamic_cast<FoodChipObject*>(f_.cells().getObjectMapping(static_cast<const Chip&>(food)));
    // Covers food without an object as well as an object of another class, as the cast gives null
    // for both. The eater's effect has already started by then.
    if (!eaten)
        return;
    // chipDestroyed reads this mark to choose FoodDestroyEaten over FoodDestroy, so it has to be
    // set before the food's destruction is reported.
    eaten->eaten = true;
    // Level 0 has a particle picture and an effect id of its own; the other levels share one pair.
    const bool first = food.level == 0;
    EffectObject* particle =
        f_.createEffect(first ? f_.resources.foodAcornParticle : f_.resources.foodParticle);
    particle->attachToObject(*eaten, BaseFieldObject::SNAP_TO_CONTAINER);
    if (eater)
        particle->runFXWithObjectAndNumber(
            first ? "CharacterConsumeFoodlvl0" : "CharacterConsumeFood", *eater, t);
}

void TurnReports::foodLevelDestroyed(FoodChip* food) {
    // Null food, food without an object and an object of another class all end as null here, and
    // the report is then ignored.
    auto* object = food ? dynamic_cast<FoodChipObject*>(
                              f_.cells().getObjectMapping(static_cast<const Chip&>(*food)))
                        : nullptr;
    if (object)
        object->animateLevelDestroyed(*food);
}

}  // namespace match3

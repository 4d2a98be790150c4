// What the field shows for the work of bonus chips: the chip events of bombs, mines, lines,
// omnis and tints, the super-chip effects, the line arrows' spawns, hits, disarming and
// decay, the singularities acting on chips, chip activation and procs, and the bubbles that
// raise a liquid. The handlers run named effects on the objects of the pieces, make effect
// objects from the field's templates, apply the blast patterns of the tunables and raise the
// quest events; the causes they open are read by the destruction handlers.

#include "match3/game/field/effect/ExplosionReports.h"

#include <cmath>
#include <numbers>
#include <string>

#include "data/Value.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3EnginePreset.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/MissileTrigger.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/callback/QuestProperties.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/FieldCellLookup.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/chip/ChipViewMundane.h"
#include "match3/game/field/chip/ChipViewStandard.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/FishFlyEffect.h"
#include "match3/game/field/effect/NukeEffect.h"
#include "match3/game/field/effect/SingularityEffect.h"
#include "match3/game/field/effect/missile/Missile.h"
#include "match3/game/field/liquid/LiquidRenderer.h"
#include "match3/game/field/object/BubbleObject.h"
#include "match3/game/field/object/SingularityObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/trigger/BlastPattern.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"

namespace match3 {

// The result can be null for two reasons: there is no engine colour, or the engine colour has no
// visual one. Callers must test it before they dereference it.
const Color* ExplosionReports::VisualColor(const EngineColor* color) {
    return color ? color->visualColor : nullptr;
}

// With no visual colour the effect keeps the look its template gave it.
void ExplosionReports::Paint(EffectObject& effect, const EngineColor* color) {
    if (const Color* shown = VisualColor(color))
        effect.paint(*shown);
}

// Two colours need both to be known. With just the first, the effect is painted in that one; with
// just the second, it stays unpainted.
void ExplosionReports::PaintAB(EffectObject& effect, const EngineColor* a, const EngineColor* b) {
    const Color* shownA = VisualColor(a);
    const Color* shownB = VisualColor(b);
    if (shownA && shownB)
        effect.paintAB(*shownA, *shownB);
    else if (shownA)
        effect.paint(*shownA);
}

// The callers decide what counts as a use: a normal bomb at its first explosion, a mine that is no
// supermine, a line of the normal type, and the omni and tint explosion events.
void ExplosionReports::useBonus(const Chip& chip) {
    fillChipQuestProperties(f_.raise("use_bonus"), chip).submit();
}

// Chip events.

NukeEffect* ExplosionReports::nukeOf(const Chip& chip) const {
    // Keys are compared by address and not dereferenced here, so an entry whose chip is gone does
    // no harm to the search, but a new chip at the same address would match it. That is why
    // reset() has to clear the list.
    for (const auto& [key, nuke] : nukes_)
        if (key == &chip)
            return nuke;
    return nullptr;
}

// Keeps at most one entry per chip. The nuke joins the field before its windup starts, and the
// list holds a plain pointer to it, through which the later explosion and self-destroy events of
// the same chip reach it.
void ExplosionReports::startNuke(Chip& chip, ChipObject& object, const Color& color,
                                 const char* type) {
    NukeEffect* nuke = NukeEffect::Make(object, color, type);
    f_.addObject(*nuke);
    nuke->startWindup();
    for (auto& entry : nukes_)
        if (entry.first == &chip) {
            // A nuke the chip started before would never end: it ends now.
            entry.second->startEnd();
            entry.second = nuke;
            return;
        }
    nukes_.emplace_back(&chip, nuke);
}

// Events are told apart by the address of their static ChipEvent objects, not by a value. A chip
// without an object still goes through the table: the two effect helpers then do nothing, while
// blasts and quest events go ahead.
void ExplosionReports::chipEventReaction(Chip* chip, const ChipEvent* event) {
    if (!chip || !event)
        return;
    ChipObject* object = f_.cells().getObjectMapping(*chip);
    // Runs the effect and also records it as the object's dead effect. superchipBurst and
    // mineBecomesRegular later test that record to tell a dying object from a living one.
    const auto dying = [object](const char* id) {
        if (object)
            object->setDeadFX(object->runFX(id));
    };
    // For effects the chip outlives, such as a windup: nothing is recorded as the dead effect.
    const auto run = [object](const char* id) {
        if (object)
            object->runFX(id);
    };
    const auto explodeNuke = [this, chip]() {
        if (NukeEffect* nuke = nukeOf(*chip))
            nuke->startExplosion();
    };
    // The nuke's pointer is copied out before the erase, which invalidates the iterator, and the
    // lambda returns at once so that the loop does not step on from it. A chip with no entry
    // changes nothing.
    const auto endNuke = [this, chip]() {
        for (auto it = nukes_.begin(); it != nukes_.end(); ++it)
            if (it->first == chip) {
                NukeEffect* nuke = it->second;
                nukes_.erase(it);
                nuke->startEnd();
                return;
            }
    };

    if (event == &ChipEvent::PreOmniOmniExplosion) {
        dying("OmniOmniExplode");
    } else if (event == &ChipEvent::PreTintOmniExplosion) {
        dying("TintOmniExplode");
    } else if (event == &ChipEvent::PreOmniExplosion) {
        // No dead effect is recorded here. The omni's singularity still has to act, and
        // singularityActs records "OmniDestroy" when that action ends.
        if (object) {
            object->runFX("OmniExplode");
            object->elevate();
        }
    } else if (event == &ChipEvent::PreTintExplosion) {
        dying("TintExplode");
    } else if (event == &ChipEvent::PreBombExplosion) {
        bombExplosion(*chip);
    } else if (event == &ChipEvent::PreMineExplosion) {
        mineExplosion(*chip);
    } else if (event == &ChipEvent::PreLineExplosion) {
        lineExplosion(*chip);
    } else if (event == &ChipEvent::PreAltMineExplosion) {
        altBonusEffect.preAltMineExplosion(*chip);
    } else if (event == &ChipEvent::PreAltLineExplosion) {
        altBonusEffect.preAltLineExplosion(*chip);
    } else if (event == &ChipEvent::PreAltBombExplosion) {
        altBonusEffect.preAltBombExplosion(*chip);
    } else if (event == &ChipEvent::PreAltOmniExplosion) {
        altBonusEffect.preAltOmniExplosion(*chip);
    } else if (event == &ChipEvent::PreAltOmniOmniExplosion) {
        dying("AltOmniOmniExplode");
    } else if (event == &ChipEvent::LineExplosion) {
        // The effect plays on the cell under the line chip, so a chip that is on no cell shows
        // nothing.
        if (chip->currentCell)
            if (CellObject* cell = f_.cells().getCellMapping(*chip->currentCell))
                cell->runFX("ExplosionHitsCell");
    } else if (event == &ChipEvent::OmniExplosion || event == &ChipEvent::TintExplosion) {
        // Omnis and tints raise their quest event here, at the explosion itself, while bombs,
        // mines and lines raise theirs in the handlers of their Pre events.
        useBonus(*chip);
    } else if (event == &ChipEvent::OmniOmniWindup) {
        // First of three steps tied together by the chip's entry in nukes_: the windup starts the
        // nuke, the explosion event sets it off and the self-destroy event ends it. Without an
        // object there is no nuke, and the two later steps find none.
        run("OmniOmniWindup");
        if (object)
            startNuke(*chip, *object, Color::Colorless, NukeEffect::Nuke);
    } else if (event == &ChipEvent::TintOmniWindup) {
        run("TintOmniWindup");
        if (object) {
            const auto* omni = dynamic_cast<const OmniChip*>(chip);
            // An omni brings its own colour mask, another chip the general one. The nuke takes the
            // first colour found in the mask, or Colorless when the mask gives none or that colour
            // has no visual one.
            const int32_t mask = omni ? omni->colorMask() : chip->getColorMask();
            const Color* color = VisualColor(f_.requireEngine().getFirstColorFromMask(mask));
            startNuke(*chip, *object, color ? *color : Color::Colorless, NukeEffect::Meganuke);
        }
    } else if (event == &ChipEvent::OmniOmniExplosion) {
        run("OmniOmniWindupEnd");
        explodeNuke();
    } else if (event == &ChipEvent::TintOmniExplosion) {
        run("TintOmniWindupEnd");
        explodeNuke();
    } else if (event == &ChipEvent::OmniOmniSelfDestroy) {
        // The entry goes before the dying effect runs, so nukeOf no longer reports a nuke for a
        // chip that is destroying itself.
        endNuke();
        dying("OmniOmniSelfDestroy");
    } else if (event == &ChipEvent::TintOmniSelfDestroy) {
        endNuke();
        dying("TintOmniSelfDestroy");
    }
}

void ExplosionReports::applyBlast(const std::shared_ptr<const BlastPattern>& pattern,
                                  const EngineCell* cell) {
    // The record stores the address of the caller's shared pointer, so callers must pass the
    // tunables' member itself. A temporary copy would leave a dangling address. The conditional
    // expressions at the calls keep this, since both branches are lvalues of the same type.
    if (recordingBlasts_ && cell)
        appliedBlasts_.push_back({&pattern, cell->row, cell->column});
    // Without a cell nothing is applied or recorded; without a pattern the request is recorded but
    // nothing is applied.
    if (pattern && cell)
        pattern->apply(f_, *cell, f_.requireEngine());
}

void ExplosionReports::applyDoubleBlast(const std::shared_ptr<const BlastPattern>& vertical,
                                        const std::shared_ptr<const BlastPattern>& horizontal,
                                        const EngineCell& fused, const EngineCell& cell) {
    // Relies on the two cells sharing a row or a column. Fused (3,4) with cell (5,4): the rows
    // differ, so the pattern is vertical, and 3 < 5 puts it at (5,4). Fused (3,6) with cell (3,4):
    // same row, so horizontal, and neither comparison holds, which leaves the origin at the fused
    // cell (3,6).
    const bool isVertical = fused.row != cell.row;
    const bool atCell = fused.row < cell.row || fused.column < cell.column;
    applyBlast(isVertical ? vertical : horizontal, atCell ? &cell : &fused);
}

void ExplosionReports::bombExplosion(Chip& chip) {
    const auto* bomb = dynamic_cast<const BombChip*>(&chip);
    // A chip that is no BombChip is handled as a normal bomb past its first explosion: no quest
    // event, the "Second" effect and the plain blast.
    const int32_t type = bomb ? bomb->type() : BombChip::TYPE_NORMAL;
    // The activated state marks the first explosion. It picks the effect's suffix and lets the use
    // count once: a bomb in another state explodes again without raising the event.
    const bool first = bomb && bomb->state() == BombChip::STATE_ACTIVATED;
    if (first && type == BombChip::TYPE_NORMAL)
        useBonus(chip);
    if (ChipObject* object = f_.cells().getObjectMapping(chip)) {
        object->deactivate();
        // The name is put together from type and turn: a winged bomb in the activated state runs
        // "BombMineExplodeFirst", a super bomb in its later explosion "BombBombExplodeSecond".
        const char* stem = type == BombChip::TYPE_SUPER    ? "BombBombExplode"
                           : type == BombChip::TYPE_WINGED ? "BombMineExplode"
                                                           : "BombExplode";
        object->setDeadFX(object->runFX(std::string(stem) + (first ? "First" : "Second")));
    }
    const bool super = type == BombChip::TYPE_SUPER;
    EngineCell* cell = chip.currentCell;
    // The explosion hangs on the cell's object, not the chip's, so it shows even when the chip has
    // no object.
    if (CellObject* anchor = cell ? f_.cells().getCellMapping(*cell) : nullptr) {
        EffectObject* effect =
            f_.createEffect(super ? f_.resources.bombBigExplosion : f_.resources.bombExplosion);
        effect->attachToObject(*anchor);
        Paint(*effect, chip.getColor());
    }
    // A winged bomb differs from a normal one just in its object effect; the blast and the
    // explosion template are the same. A null cell is left to applyBlast, which ignores it.
    applyBlast(super ? f_.constants.BlastBombBomb : f_.constants.BlastBomb, cell);
}

void ExplosionReports::mineExplosion(Chip& chip) {
    const auto* mine = dynamic_cast<const MineChip*>(&chip);
    const bool super = mine && mine->supermine();
    // Raised before the object is looked up, so the use counts even when there is nothing to show.
    if (!super)
        useBonus(chip);
    ChipObject* object = f_.cells().getObjectMapping(chip);
    if (!object)
        return;
    object->deactivate();
    object->setDeadFX(object->runFX(super ? "MineMineExplode" : "MineExplode"));
    EffectObject* effect =
        f_.createEffect(super ? f_.resources.supermineExplosion : f_.resources.mineExplosion);
    effect->attachToObject(*object);
    // super is true just when the cast to MineChip succeeded, which makes the use of mine below
    // valid.
    if (super)
        PaintAB(*effect, chip.getColor(), mine->secondColor());
    else
        Paint(*effect, chip.getColor());
}

void ExplosionReports::lineExplosion(Chip& chip) {
    const auto* line = dynamic_cast<const LineChip*>(&chip);
    const int32_t type = line ? line->type() : LineChip::TYPE_NORMAL;
    // A chip that is no LineChip falls back to a normal horizontal line.
    const bool horizontal = !line || line->direction() == &Direction::Horizontal;
    if (type == LineChip::TYPE_NORMAL)
        useBonus(chip);
    if (ChipObject* object = f_.cells().getObjectMapping(chip)) {
        object->deactivate();
        switch (type) {
            case LineChip::TYPE_WINGED:
                // The flag tells the effect which way the line runs. The cross and large types go
                // without it, since they fire along both axes.
                object->setDeadFX(object->runFXWithFlag("LineMineExplode", horizontal));
                break;
            case LineChip::TYPE_CROSS:
                object->setDeadFX(object->runFX("LineLineExplode"));
                break;
            case LineChip::TYPE_LARGE:
                object->setDeadFX(object->runFX("BombLineExplode"));
                break;
            default:
                object->setDeadFX(object->runFXWithFlag("LineExplode", horizontal));
                break;
        }
    }
    const bool large = type == LineChip::TYPE_LARGE;
    const bool twoAxes = large || type == LineChip::TYPE_CROSS;
    const kestrel::DisplayTemplatePtr& effect =
        large ? f_.resources.lineLargeExplosion : f_.resources.lineExplosion;
    // The first call fires along the line, the second, for two axes, across it. A horizontal line
    // gives an unturned effect and then one turned by a quarter; a vertical line gives the turned
    // one first. Either way the pair forms a cross.
    fireLineEffect(effect, chip, !horizontal, false, twoAxes);
    if (twoAxes)
        fireLineEffect(effect, chip, !horizontal, true, twoAxes);
    // The direction matters just for the types with one axis. Cross and large lines have one
    // pattern each, applied once although two effects were fired.
    applyBlast(large                          ? f_.constants.BlastLineBomb
               : type == LineChip::TYPE_CROSS ? f_.constants.BlastLineLine
               : horizontal                   ? f_.constants.BlastLineHor
                                              : f_.constants.BlastLineVer,
               chip.currentCell);
}

void ExplosionReports::fireLineEffect(const kestrel::DisplayTemplatePtr& effectTemplate, Chip& line,
                                      bool vertical, bool reverse, bool twoColors) {
    CellObject* anchor = line.currentCell ? f_.cells().getCellMapping(*line.currentCell) : nullptr;
    if (!anchor)
        return;
    EffectObject* effect = f_.createEffect(effectTemplate);
    effect->attachToObject(*anchor);
    // The first effect turns with the line, the reversed one stands across it.
    if (vertical != reverse)
        effect->setRotation(std::numbers::pi / 2);
    const auto* chip = dynamic_cast<const LineChip*>(&line);
    // The second colour is used for the two-axis types; a single line is painted in its own colour
    // alone.
    if (twoColors && chip)
        PaintAB(*effect, line.getColor(), chip->secondColor());
    else
        Paint(*effect, line.getColor());
}

// Super-chip effects.

void ExplosionReports::superchipBurst(EngineCell* cell, const char* effect) {
    // An empty cell, a null cell or a chip without an object ends the burst here, with no effect
    // shown.
    Chip* chip = cell ? cell->currentChip : nullptr;
    ChipObject* object = chip ? f_.cells().getObjectMapping(*chip) : nullptr;
    if (!object)
        return;
    // A dying object can carry the burst itself: the new effect takes the place of its recorded
    // dead effect.
    if (object->deadFX()) {
        object->setDeadFX(object->runFX(effect));
        return;
    }
    // The chip keeps its object; a second one plays the burst where it stands.
    ChipObject* burst = ChipFactory::createChipFromEngineChip(&f_, *chip, &f_.cells().cellLookup());
    f_.addObject(*burst);
    burst->inheritFrom(*object);
    burst->bringToFront();
    // The burst gives up its engine reference at once, because the chip's first object goes on
    // standing for the chip. The copy lives for its effect alone.
    burst->onEngineDropsRef();
    burst->setDeadFX(burst->runFX(effect));
}

void ExplosionReports::superchipBombExplodes(EngineCell* cell) {
    superchipBurst(cell, "SuperchipBombExplode");
    if (!cell)
        return;
    if (CellObject* anchor = f_.cells().getCellMapping(*cell))
        f_.createEffect(f_.resources.superchipBombExplosion)->attachToObject(*anchor);
    // Applied even when the cell has no object to show the explosion on, so the blast does not
    // depend on what is displayed.
    applyBlast(f_.constants.BlastSuperchipBomb, cell);
}

void ExplosionReports::superchipOmniSpawnsExplosion(EngineCell* cell) {
    CellObject* anchor = cell ? f_.cells().getCellMapping(*cell) : nullptr;
    if (!anchor)
        return;
    // In the alternate bonus mode an effect on the cell stands in for the nuke.
    if (f_.requireEngine().getBonusMode() == BonusMode::Alternate) {
        anchor->runFX("AltSuperOmniExplode");
        return;
    }
    NukeEffect* nuke = NukeEffect::Make(*anchor, Color::Super, NukeEffect::Supernuke);
    f_.addObject(*nuke);
    // All three phases are requested in a row, since no chip events will drive this nuke. For the
    // same reason it is not entered in nukes_, and nukeOf does not find it.
    nuke->startWindup();
    nuke->startExplosion();
    nuke->startEnd();
}

// Singularities.

void ExplosionReports::spawnSingularity(FieldObject* source, SingularityTrigger& singularity,
                                        bool tint, const Color* color) {
    if (!source)
        return;
    // The cast gives both branches a common type; the conditional could not otherwise join the two
    // effect classes.
    SingularityEffect* effect =
        tint ? static_cast<SingularityEffect*>(TintEffect::Make(*source, singularity, color))
             : OmniEffect::Make(*source, singularity, color);
    // The trigger is mapped to this holder, not to the effect, and singularityActs reaches the
    // effect through it. The holder gets its effect and both join the field before the effect
    // starts.
    SingularityObject* holder = SingularityObject::Make();
    holder->setEffect(*effect);
    f_.addObject(*effect);
    f_.addObject(*holder);
    effect->startEffect();
    // A holder the trigger had before (it was never reported decayed) ends now.
    if (FieldObject* before = f_.cells().mapping().remove(&singularity))
        f_.removeObject(*before);
    // Entered after the old mapping was removed, so the trigger has one holder at a time.
    f_.cells().mapping().enter(&singularity, *holder);
}

void ExplosionReports::singularityActs(SingularityTrigger* singularity,
                                       SingularityActionInstance* action, Chip* chip) {
    // An action is a link, a pre-end or an end; other types do nothing. Links and pre-ends are
    // purely visual, while an end also raises the quest event and applies the blast, even when the
    // singularity has no effect to show.
    if (!singularity || !action)
        return;
    auto* holder = dynamic_cast<SingularityObject*>(f_.cells().mapping().find(singularity));
    SingularityEffect* effect = holder ? holder->effect() : nullptr;
    // The chip named by the action wins; the reported chip is the fallback.
    Chip* target = action->chip ? action->chip : chip;
    ChipObject* targetObject = target ? f_.cells().getObjectMapping(*target) : nullptr;
    const int32_t type = action->actionType;
    if (type == SingularityActionInstance::ACTION_OMNI_LINK ||
        type == SingularityActionInstance::ACTION_TINT_LINK) {
        // The link needs both ends, the effect and the target's object. The tint's shot below
        // needs just the target and runs without the effect too.
        if (effect && targetObject)
            effect->startLink(*targetObject);
        if (type == SingularityActionInstance::ACTION_TINT_LINK && targetObject)
            targetObject->runFX("TintShotTo");
        return;
    }
    // A null target makes all three casts null, so the steps below treat it as a chip of no known
    // kind.
    const bool isOmni = dynamic_cast<const OmniChip*>(target) != nullptr;
    const bool isTint = dynamic_cast<const TintChip*>(target) != nullptr;
    const bool isAltOmni = dynamic_cast<const AltOmniChip*>(target) != nullptr;
    if (type == SingularityActionInstance::ACTION_PRE_END) {
        if (!targetObject)
            return;
        if (isOmni)
            targetObject->runFX("OmniPreDestroy");
        else if (isTint)
            targetObject->runFX("TintPreDestroy");
        else if (isAltOmni)
            targetObject->runFXWithViewAndContainer("AltOmniPreDestroy");
        return;
    }
    if (type != SingularityActionInstance::ACTION_END)
        return;
    if (effect) {
        // Both names are chosen by the same tests, so destroy is set whenever die is, and testing
        // die covers both.
        const char* die = isOmni      ? "OmniDie"
                          : isTint    ? "TintDie"
                          : isAltOmni ? "AltOmniDie"
                                      : nullptr;
        const char* destroy = isOmni      ? "OmniDestroy"
                              : isTint    ? "TintDestroy"
                              : isAltOmni ? "AltOmniDestroy"
                                          : nullptr;
        if (die) {
            effect->runFX(die);
            if (targetObject)
                targetObject->setDeadFX(targetObject->runFX(destroy));
        }
        // Runs for a target of an unknown kind as well, so the singularity's effect is finished in
        // each case where it exists.
        effect->finishEffect();
    }
    // An alternate omni stops here: its end has shown its effects, but raises no quest event and
    // applies no blast from this handler.
    if (!target || !(isOmni || isTint))
        return;
    fillChipQuestProperties(f_.quests.raise(isOmni ? "omni_acts" : "tint_acts", 1), *target)
        .submit();
    EngineCell* fused = nullptr;
    bool typed = false;
    if (const auto* omni = dynamic_cast<const OmniChip*>(target)) {
        fused = omni->fusedCell();
        typed = omni->type() != OmniChip::TYPE_NORMAL;
    } else if (const auto* tint = dynamic_cast<const TintChip*>(target)) {
        fused = tint->fusedCell();
        typed = tint->type() != TintChip::TYPE_NORMAL;
    }
    // The double blast needs a partner cell, a type other than normal and a cell under the chip.
    // If one is lacking, the single blast is asked for; with no cell under the chip that call does
    // nothing either.
    if (fused && typed && target->currentCell)
        applyDoubleBlast(isOmni ? f_.constants.BlastOmniDoubleVer : f_.constants.BlastTintDoubleVer,
                         isOmni ? f_.constants.BlastOmniDoubleHor : f_.constants.BlastTintDoubleHor,
                         *fused, *target->currentCell);
    else
        applyBlast(isOmni ? f_.constants.BlastOmni : f_.constants.BlastTint, target->currentCell);
}

// The mapping entry and the holder go together, so a second report of the same decay finds
// nothing, and the trigger's address is free to serve as a key again.
void ExplosionReports::singularityDecays(SingularityTrigger* singularity) {
    if (!singularity)
        return;
    // Removing the holder disposes it, which tells its effect that its owner ended.
    if (FieldObject* holder = f_.cells().mapping().remove(singularity))
        f_.removeObject(*holder);
}

// Activation, procs and liquid.

void ExplosionReports::chipActivated(Chip* chip, const ActivationEvent* reason) {
    ChipObject* object = chip ? f_.cells().getObjectMapping(*chip) : nullptr;
    if (!object)
        return;
    // The chip's class is tested before the reason. A bomb activated with OmniRegular therefore
    // runs "ActivateBombFirst"; the two omni reasons count just for chips that match none of the
    // bonus classes, and the rest keep this generic effect.
    const char* id = "ActivateGeneric";
    if (dynamic_cast<const MineChip*>(chip))
        id = "ActivateMine";
    else if (dynamic_cast<const LineChip*>(chip))
        id = "ActivateLine";
    else if (dynamic_cast<const BombChip*>(chip))
        id = reason == &ActivationEvent::BombAfterExplosion ? "ActivateBombSecond"
                                                            : "ActivateBombFirst";
    else if (dynamic_cast<const OmniChip*>(chip))
        id = "ActivateOmni";
    else if (dynamic_cast<const TintChip*>(chip))
        id = "ActivateTint";
    else if (reason == &ActivationEvent::AltOmniRegular)
        id = "ActivateRegularWithAltOmni";
    else if (reason == &ActivationEvent::OmniRegular)
        id = "ActivateRegularWithOmni";
    // The activation effect is handed to the object, which stays activated until a bomb, mine or
    // line explosion deactivates it.
    object->activate(object->runFX(id));
}

void ExplosionReports::chipProcs(Chip* chip) {
    if (!chip || !ChipViewMundane::UsesBubbles(&f_) || !dynamic_cast<const MundaneChip*>(chip))
        return;
    ChipObject* object = f_.cells().getObjectMapping(*chip);
    auto* view = object ? dynamic_cast<ChipViewMundane*>(object->view()) : nullptr;
    if (!view || !view->fishy)
        return;
    // The flag is spent before the effect runs, so a bubble bursts once: a later proc, or a rise
    // of the liquid, finds it cleared.
    view->fishy = false;
    object->runFX("ChipBubbleExplode");
}

void ExplosionReports::bubbleIncreasesLiquid(Chip* chip) {
    ChipObject* object = chip ? f_.cells().getObjectMapping(*chip) : nullptr;
    if (!object)
        return;
    const std::vector<LiquidTarget> targets = f_.liquidTargets();
    // A chip with the mundane view stays and sends one bubble to each target. Other chips fly off
    // themselves: with three targets, the first kind makes three bubbles, the second a single fish
    // effect with three points.
    if (auto* view = dynamic_cast<ChipViewMundane*>(object->view())) {
        // Just the burst depends on the bubble flag; the bubbles below rise without it too.
        if (ChipViewMundane::UsesBubbles(&f_) && view->fishy) {
            view->fishy = false;
            object->runFX("ChipBubbleLiquidBurst");
        }
        for (const LiquidTarget& target : targets)
            f_.addObject(*BubbleObject::Make(f_, *object, target.x, target.y));
        return;
    }
    // Tested after the mundane branch, which has to spend its bubble flag even when there is no
    // target. Here an empty list leaves the object visible and in place.
    if (targets.empty())
        return;
    object->fliesSomewhere = true;
    // Each point faces the edge side of its cell.
    std::vector<FishFlyEffect::Target> points;
    points.reserve(targets.size());
    // The side is dereferenced, so each target must have one. Positions go in as x and y, but the
    // facing as row and then column offset.
    for (const LiquidTarget& target : targets)
        points.push_back({target.x, target.y, target.side->offsetRow, target.side->offsetColumn});
    FishFlyEffect* fish = FishFlyEffect::Make(f_, *object, points);
    f_.addObject(*fish);
    fish->bringToBackground();
    // The fish now stands for the chip, so hiding the object is recorded as its dead effect.
    object->setDeadFX(object->runFX("HideObject"));
}

// Missiles.

void ExplosionReports::missileCreated(MissileTrigger* trigger) {
    if (!trigger)
        return;
    ChipObject* chip = trigger->source ? f_.cells().getObjectMapping(*trigger->source) : nullptr;
    FieldObject* launcher = chip;
    if (!launcher && trigger->sourceCell)
        launcher = f_.cells().getCellMapping(*trigger->sourceCell);
    if (!launcher)
        return;
    // The floating divisor keeps the fraction: a delayTime of 2500 becomes 0.25, where
    // whole-number division could give 0.
    Missile* missile = Missile::Make(f_, *trigger, *launcher, trigger->delayTime / 10000.0);
    f_.addObject(*missile);
    // A missile the trigger had before (never hit) leaves now.
    if (FieldObject* before = f_.cells().mapping().remove(trigger))
        f_.removeObject(*before);
    // From here missileLaunched and missileHitBegins find the missile by its trigger.
    f_.cells().mapping().enter(trigger, *missile);
    missile->runFX(trigger->type == MissileTrigger::TYPE_NORMAL ? "MissileStart"
                                                                : "AltMissileStart");
    // The launch effect is optional and needs the chip's own object; a missile that rises from a
    // cell shows none.
    if (chip && f_.resources.missileLaunch) {
        EffectObject* launch = f_.createEffect(f_.resources.missileLaunch);
        launch->attachToObject(*chip);
        Paint(*launch, trigger->color);
    }
    // The view is tested as well as the chip, so the change happens once. The chip remains a
    // MineChip, but after the swap its object no longer has the mine's view, and a further missile
    // from it skips this step.
    if (chip && dynamic_cast<const MineChip*>(trigger->source) &&
        dynamic_cast<ChipViewMine*>(chip->view()))
        mineBecomesRegular(*chip, *trigger->source);
}

// The mine's object stays with the mine chip and shows a plain chip of its colour; an object
// made from a look (no engine chip is taken for it) takes over the mine's view and leaves
// with it.
void ExplosionReports::mineBecomesRegular(ChipObject& mine, const Chip& chip) {
    // Just the kind is changed; the rest of the look, the colour included, stays as the mine had
    // it.
    ChipLook look = ChipLook::Of(chip);
    look.kind = ChipLook::Kind::Normal;
    ChipObject* leaving = ChipFactory::createChipFromLook(look, &f_.cells().cellLookup(), &f_);
    f_.addObject(*leaving);
    leaving->onEngineDropsRef();
    leaving->setDeadFX(leaving->runFX("MineBecomesRegular"));
    // A mine that is already dying keeps its dead effect and does not appear anew.
    if (!mine.deadFX())
        mine.runFX("RegularAppearFromMine");
    // The leaving object takes the mine's state before the views are swapped. After the swap
    // mine.view() is the plain chip's view, so the elevation at the end applies to that one and
    // not to the departing mine.
    leaving->inheritFrom(mine);
    leaving->swapViewWith(mine);
    mine.bringToFront();
    mine.view()->setElevated(true);
}

void ExplosionReports::missileLaunched(MissileTrigger* trigger) {
    if (auto* missile = dynamic_cast<Missile*>(f_.cells().mapping().find(trigger)))
        missile->launch();
}

void ExplosionReports::missileHitBegins(MissileTrigger* trigger, EngineCell* cell) {
    auto* missile = dynamic_cast<Missile*>(f_.cells().mapping().find(trigger));
    if (!missile)
        return;
    // Unmapped before the hit plays, so a second hit or a late launch for this trigger finds
    // nothing. The missile itself stays in the field to run its effects.
    f_.cells().mapping().remove(trigger);
    missile->onHitBegin(cell);
    missile->runFX("MineMissileHit");
    // The topmost cover alone picks the second hit effect, so gum beneath another cover does not
    // count. With no cell or no cover the generic one runs. "MineMissileHit" has run before it in
    // each case.
    const Cover* top = cell ? cell->covers.top : nullptr;
    const auto* bound = dynamic_cast<const CoverBound*>(top);
    if (dynamic_cast<const CoverSnakePiece*>(top))
        missile->runFX("MissileSnakeHit");
    else if (bound && bound->type == CoverBound::TYPE_GUM)
        missile->runFX("MissileGumHit");
    else
        missile->runFX("MissileHitGeneric");
    missile->onEngineDropsRef();
}

void ExplosionReports::superchipTintSpawnsSingularity(EngineCell* cell,
                                                      SingularityTrigger* singularity) {
    if (!cell || !singularity)
        return;
    // A tint singularity starts from the cell's object, for no chip is given here. The colour may
    // be null, and a cell without an object spawns nothing.
    spawnSingularity(
        f_.cells().getCellMapping(*cell), *singularity, true,
        singularity->activationColor ? singularity->activationColor->visualColor : nullptr);
}

void ExplosionReports::superchipLineExplodes() {
    f_.play_sound("line_use");
}

void ExplosionReports::chipSpawnsSingularity(Chip* chip, EngineCell* cell,
                                             SingularityTrigger* singularity) {
    if (!singularity)
        return;
    // The chip's object is preferred as the source; the cell's serves when the chip is null or has
    // no object. With neither, spawnSingularity does nothing.
    FieldObject* source = chip ? f_.cells().getObjectMapping(*chip) : nullptr;
    if (!source && cell)
        source = f_.cells().getCellMapping(*cell);
    const bool tint = singularity->type == SingularityTrigger::TYPE_TINT;
    // A tint has one activation colour. An omni may have several in its mask, of which the first
    // one found is shown.
    const EngineColor* color =
        tint ? singularity->activationColor
             : f_.requireEngine().getFirstColorFromMask(singularity->colorMask);
    spawnSingularity(source, *singularity, tint, color ? color->visualColor : nullptr);
}

void ExplosionReports::explosionHitsCell(EngineCell* cell) {
    if (CellObject* object = cell ? f_.cells().getCellMapping(*cell) : nullptr)
        object->runFX("ExplosionHitsCell");
}

}  // namespace match3

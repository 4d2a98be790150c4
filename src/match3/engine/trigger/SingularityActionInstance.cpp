/*
 * Carries out one step of a singularity schedule on the chip it holds. An action is taken from a
 * pool by Make and registers itself as a capture of its chip. Later process brackets the work with
 * listener calls, and act chooses between the single-purpose steps and the chain of convert,
 * paint, charge and destroy. Tag, hit flags and colours come from the parent trigger, so the
 * parent must outlive process. When convert or paint swaps the chip, rebind moves the capture, so
 * later steps in the same run work on the replacement.
 */
#include "match3/engine/trigger/SingularityActionInstance.h"

#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/level/Direction.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Conversions whose results are coloured chips, so convert can paint them or keep the old chip's
// colour.
constexpr int32_t DefaultConversions = SingularityActionInstance::ACTION_CONVERT_TO_BOMB |
                                       SingularityActionInstance::ACTION_CONVERT_TO_LINE |
                                       SingularityActionInstance::ACTION_CONVERT_TO_MINE;
constexpr int32_t AltConversions = SingularityActionInstance::ACTION_CONVERT_TO_ALTBOMB |
                                   SingularityActionInstance::ACTION_CONVERT_TO_ALTLINE |
                                   SingularityActionInstance::ACTION_CONVERT_TO_ALTMINE;

// The lowest colour of the mask, or none.
const EngineColor* LowestColor(Field& field, int32_t mask) {
    // Bit i stands for the colour at index i: a mask of 6 (binary 110) gives the colour at index
    // 1, and a mask of 0 gives null.
    for (int32_t i = 0; i < EngineColor::Count; ++i) {
        if (mask & (1 << i))
            return field.colorSet().atIndex(i);
    }
    return nullptr;
}

}  // namespace

SingularityActionInstance* SingularityActionInstance::Make(SingularityTrigger* parent, Chip* chip,
                                                           int32_t time, int32_t actionType,
                                                           int32_t delay) {
    SingularityActionInstance* action =
        kestrel::FreeList<SingularityActionInstance>::Immortal().Take();
    // Pooled objects are reused, so each field is written here, before the capture is registered.
    action->parent = parent;
    action->chip = chip;
    action->time = time;
    action->actionType = actionType;
    action->timeDelay = delay;
    if (chip)
        chip->addCapture(action);
    return action;
}

// The capture is withdrawn before the object goes back to the pool; otherwise the chip would go on
// notifying an action that may already be serving another schedule.
void SingularityActionInstance::dispose() {
    if (chip)
        chip->removeCapture(this);
    chip = nullptr;
    parent = nullptr;
    kestrel::FreeList<SingularityActionInstance>::Immortal().Give(this);
}

// Only the pointer is cleared, without removeCapture. From then on process returns early, unless
// the action is an end marker, and dispose has no capture to withdraw.
void SingularityActionInstance::onChipDestroyed(Chip* destroyed) {
    if (chip == destroyed)
        chip = nullptr;
}

void SingularityActionInstance::process(int32_t, Field& field) {
    const bool bracketOnly = actionType == ACTION_END || actionType == ACTION_PRE_END;
    // End markers may run without a chip, while other actions need one. A chip that is present
    // must lie in a cell in both cases, so act and its helpers can use chip and currentCell
    // without testing them first.
    if (chip ? chip->currentCell == nullptr : !bracketOnly)
        return;
    if (chip)
        field.invalidateCell(*chip->currentCell);
    IMatch3EngineListener& listener = field.listener();
    listener.onSignularityActsOnChipBegin(parent, this, chip);
    if (!bracketOnly)
        act(field);
    listener.onSingularityActsOnChipEnd();
}

void SingularityActionInstance::act(Field& field) {
    // These cases match the whole value, not a bit: a step combined with another flag falls
    // through to the bit tests below. A pure link action such as ACTION_TINT_LINK (1024) matches
    // nothing there either, so it only invalidates the cell and notifies the listener.
    switch (actionType) {
        case ACTION_FIRE_MISSILES:
            fireMissiles(field);
            return;
        case ACTION_ALT_OMNI_FIRE_FUSE:
            if (auto* omni = dynamic_cast<AltOmniChip*>(chip))
                omni->fireFusedBonus(field, parent->tag);
            return;
        case ACTION_BONUS_SCAN:
            bonusScan(field);
            return;
        case ACTION_SPREAD_JAM:
            spreadJam(field);
            return;
        default:
            break;
    }
    // The two flags choose the activation reason in charge. For example 145 = 128 + 16 + 1 on a
    // chip that may be converted makes a bomb in the activation colour, sets both flags, skips
    // paint and then charges the new bomb.
    bool painted = false;
    bool morphed = false;
    if ((actionType & (DefaultConversions | AltConversions)) && chip->isMorphedWithBonus())
        morphed = convert(field, painted);
    if (!morphed && (actionType & ACTION_PAINT_TO_SINGULARITY_COLOR_BIT) &&
        chip->getColor() != parent->activationColor) {
        morphed = paint(field);
        painted = true;
    }
    if (actionType & ACTION_CHARGE)
        charge(field, painted, morphed);
    // Compared as a whole value, so the source is destroyed only when the action carries no other
    // bit.
    if (actionType == ACTION_DESTROY)
        destroySource(field);
}

void SingularityActionInstance::fireMissiles(Field& field) {
    // The fused colour stands in when there is no activation colour; the result may still be null.
    const EngineColor* color =
        parent->activationColor ? parent->activationColor : parent->fusedColor;
    EngineCell* cell = chip->currentCell;
    HitSource* hit = HitSource::Make(HitSource::ID_MISSILE, 0, parent->tag, parent->hitFlags, cell);
    field.missileLauncher().launch2(cell, 0, color, color, *hit, true);
    // The hit belongs to this method and is given up as soon as the launch returns; each missile
    // carries its own copy.
    hit->dispose();
}

void SingularityActionInstance::bonusScan(Field& field) {
    MatchGroup* group = MatchGroup::Make(LowestColor(field, parent->colorMask));
    // Charged chips are found through the parent's own action list. Those destroyed since
    // scheduling have a null chip and are skipped, as are chips outside the field.
    for (SingularityActionInstance* action : parent->actions) {
        if ((action->actionType & ACTION_CHARGE) && action->chip && action->chip->currentCell)
            group->addCell(action->chip->currentCell);
    }
    field.giveBonusesAround(group);
    group->dispose();
}

void SingularityActionInstance::spreadJam(Field& field) {
    EngineCell& cell = *chip->currentCell;
    if (parent->hitFlags & HitSource::FLAG_JAM)
        field.trySpreadJam(cell);
    // The energycube spread is tried only when its flag is set, and the subchip is locked only
    // when the spread succeeds.
    if ((parent->hitFlags & HitSource::FLAG_ENERGYCUBE) && field.trySpreadEnergycube(cell))
        field.lockSubchipCell(cell, timeDelay);
}

bool SingularityActionInstance::convert(Field& field, bool& painted) {
    Chip* bonus = nullptr;
    ColorChip* colored = nullptr;
    // The first matching bit wins, in the order bomb, line, mine, then the alternate kinds, with
    // the alternate mine as the remainder. The random generator is drawn on only for a line, so
    // reordering these tests can change later random results.
    if (actionType & ACTION_CONVERT_TO_BOMB) {
        bonus = colored = BombChip::Make(field);
    } else if (actionType & ACTION_CONVERT_TO_LINE) {
        const Direction& direction =
            field.engine().rng().nextInt(2) == 0 ? Direction::Horizontal : Direction::Vertical;
        bonus = colored = LineChip::Make(field, direction);
    } else if (actionType & ACTION_CONVERT_TO_MINE) {
        bonus = colored = MineChip::Make(field);
    } else if (actionType & ACTION_CONVERT_TO_ALTBOMB) {
        bonus = AltBombChip::Make(field);
    } else if (actionType & ACTION_CONVERT_TO_ALTLINE) {
        bonus = AltLineChip::Make(
            field, (actionType & ACTION_TAG_ROW) ? Direction::Horizontal : Direction::Vertical);
    } else {
        bonus = AltMineChip::Make(field);
    }
    // An alternate bonus has no colour and no fish.
    if (colored) {
        if (actionType & ACTION_PAINT_TO_SINGULARITY_COLOR_BIT) {
            colored->withColor(parent->activationColor);
            painted = true;
        } else {
            colored->withColor(chip->getColor());
        }
        if (Chip::IsFishy(chip))
            colored->makeFishy();
    }
    Chip* old = chip;
    // The old chip must stay alive through the replacement, the listener call and rebind, which
    // still removes the capture from it. It is disposed only after that.
    old->onConverted(field, bonus);
    // The plain chip an alternate bonus replaces counts as destroyed.
    field.replaceChip(old, bonus, colored == nullptr);
    field.listener().onChipMorphs(old, bonus);
    // The goals of making bonuses ask what was made, so the event names the new bonus (the
    // old plain chip would never count for the goals of one bonus kind).
    field.goalWatcher().raiseChipEvent(GoalEventType::MakeBonus, bonus);
    rebind(bonus);
    old->dispose();
    return true;
}

// A chip that accepts the colour is recoloured in place and the result is false, although the
// caller still counts it as painted. Another chip is swapped for a normal chip of that colour,
// keeping its fish, and the result is true.
bool SingularityActionInstance::paint(Field& field) {
    const EngineColor* color = parent->activationColor;
    if (chip->willAcceptColor(color)) {
        // The listener is told before colorize, while the chip still has its old colour.
        field.listener().onChipRecolored(chip, color);
        chip->colorize(color);
        return false;
    }
    ColorChip* plain = NormalChip::Make(field)->withColor(color);
    if (Chip::IsFishy(chip))
        plain->makeFishy();
    Chip* old = chip;
    field.replaceChip(old, plain, false);
    field.listener().onChipMorphs(old, plain);
    rebind(plain);
    old->dispose();
    return true;
}

// Painted and replaced gives TintCombo, and painted in place gives no reason. An unpainted chip
// gets the combo reason when it was replaced and the regular one otherwise, in the alternate form
// for an alternate omni trigger.
void SingularityActionInstance::charge(Field& field, bool painted, bool morphed) {
    const bool alt = parent->type == SingularityTrigger::TYPE_ALT_OMNI;
    const ActivationEvent* reason = nullptr;
    if (painted) {
        if (morphed)
            reason = &ActivationEvent::TintCombo;
    } else if (morphed) {
        reason = alt ? &ActivationEvent::AltOmniCombo : &ActivationEvent::OmniCombo;
    } else {
        reason = alt ? &ActivationEvent::AltOmniRegular : &ActivationEvent::OmniRegular;
    }
    // The parent's tag is passed on only when the trigger shares it; otherwise the charge gets 0.
    chip->supercharge(field, timeDelay, reason, parent->shareSuperchargeTag ? parent->tag : 0,
                      parent->hitFlags);
    // The lock bit is read only here, so it has no effect without the charge bit. The cell is
    // tested again because supercharge has run since process checked it.
    if ((actionType & ACTION_LOCK) && chip->currentCell)
        field.lockCell(*chip->currentCell, timeDelay);
}

void SingularityActionInstance::destroySource(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    // Local copies keep the chip and cell usable to the end, since onChipDestroyed can clear the
    // member while the hits and the destruction run.
    Chip* source = chip;
    EngineCell* cell = source->currentCell;
    HitSource* hit = HitSource::Make(HitSource::ID_MULTICOLOR_SELF_EXPLODE, 0, parent->tag,
                                     parent->hitFlags, cell);
    listener.onChipTriggersEventBegin(source, &ChipEvent::SingularityDecays);
    field.doSingleHit(source, hit);
    const ChipKind* kind = source->getKind();
    int32_t fusedMask = 0;
    EngineCell* fusedCell = nullptr;
    int32_t ownType = 0;
    // The kind is compared before each static_cast, so the cast matches the real class. Other
    // kinds keep the zero values and receive just the single hit and the destruction.
    if (kind == &ChipKind::Omni) {
        const auto* omni = static_cast<const OmniChip*>(source);
        fusedMask = omni->get_fused_color_mask();
        fusedCell = omni->fusedCell();
        ownType = omni->type();
    } else if (kind == &ChipKind::Tint) {
        const auto* tint = static_cast<const TintChip*>(source);
        fusedMask = tint->get_fused_color_mask();
        fusedCell = tint->fusedCell();
        ownType = tint->type();
    } else if (kind == &ChipKind::AltOmni) {
        const auto* omni = static_cast<const AltOmniChip*>(source);
        fusedMask = omni->get_fused_color_mask();
        fusedCell = omni->fusedCell();
        ownType = omni->type();
    }
    if (kind == &ChipKind::Omni || kind == &ChipKind::Tint || kind == &ChipKind::AltOmni) {
        field.applyComboBonusSplash(cell, fusedMask, parent->tag);
        // The fused cell is hit and splashed only when the chip's own type is not 0. It shares the
        // hit and tag of the centre.
        if (fusedCell && ownType != 0) {
            field.doSingleCellHit(fusedCell, hit);
            field.applyComboBonusSplash(fusedCell, fusedMask, parent->tag);
        }
    }
    hit->dispose();
    // The alternate omni is the omni of its set.
    const bool omni = kind == &ChipKind::Omni || kind == &ChipKind::AltOmni;
    source->destroy(field, timeDelay, omni ? &ChipDestroyReason::Omni : &ChipDestroyReason::Tint);
    listener.onChipTriggersEventEnd();
}

// The capture must leave the old chip before the member is overwritten, or the old chip would
// still refer to this action. The replacement must not be null.
void SingularityActionInstance::rebind(Chip* replacement) {
    chip->removeCapture(this);
    chip = replacement;
    chip->addCapture(this);
}

}  // namespace match3

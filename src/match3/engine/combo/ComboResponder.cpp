/*
 * Finds the combo of two swapped chips and plays it out on the field. getCombo asks the table by
 * kind; processCombo then settles which chip is primary and which is donor, announces the combo,
 * brings the chips together according to the combo's type, locks cells and matching, and finally
 * melds and activates. The order matters: the goal event comes before any chip is moved or
 * destroyed, and the meld comes before the activation. Both chips are used until the meld is done.
 */
#include "match3/engine/combo/ComboResponder.h"

#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/combo/ComboInstance.h"
#include "match3/engine/combo/ComboTimes.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

namespace {

// The chip as the class its kind stands for; a chip of another class reporting that kind is
// a fault of that chip kind.
template <class T>
T& as(Chip& chip) {
    // The cast also catches mixed-up roles: for LineMine the primary must be a LineChip and the
    // donor a MineChip, so exchanging them ends in the assertion. For a combo of one kind with
    // itself it can't tell the two apart.
    T* typed = dynamic_cast<T*>(&chip);
    if (!typed)
        Match3Engine::Assert(false, "a combo chip is not of the class its kind names");
    return *typed;
}

}  // namespace

const ComboResponse* ComboResponder::getCombo(const Chip* moved, const Chip* other) const {
    if (!moved || !other)
        return nullptr;
    // The order of the arguments carries the direction. With LineMine registered, a Line moved
    // onto a Mine finds the canonical response, and a Mine moved onto a Line finds the inverse
    // one.
    return table_.find(moved->getKind(), other->getKind());
}

void ComboResponder::processCombo(EngineCell& fromCell, EngineCell& toCell, const Combo& combo,
                                  bool inverse) {
    Field& field = field_;
    IMatch3EngineListener& listener = field.listener();
    // Both chips are remembered before anything moves, because the swap and the destroy below can
    // change what the cells hold, while the locks at the end are still meant for these two.
    Chip* fromChip = fromCell.currentChip;
    Chip* toChip = toCell.currentChip;
    listener.onChipsCombineBegin(&fromCell, &toCell, fromChip, toChip, &combo, inverse);

    const bool needSwap = ComboTimes::NeedSwap(combo, inverse);
    // needSwap true makes the moved chip the primary, false the chip it was moved onto. For
    // LineMine the meld needs the Line as primary, so needSwap has to be true when the Line was
    // moved and false when the Mine was.
    Chip* primary = needSwap ? fromChip : toChip;
    Chip* donor = needSwap ? toChip : fromChip;
    // Raised while both chips still stand in their own cells and the donor is not yet destroyed.
    // The shared instance is valid only until the next combo refills it.
    field.goalWatcher().raiseComboEvent(GoalEventType::Combo,
                                        ComboInstance::Temp(primary, donor, &combo));

    const ComboTimes times = ComboTimes::Of(combo, needSwap, field.constants());
    switch (combo.comboType) {
        // Used by OmniRegular and TintRegular. The donor is not destroyed here, unlike in the two
        // fuse cases; it goes on to meldWithRegular together with the field.
        case Combo::TYPE_SWAP:
            field.lockCell(fromCell, times.fromCellLock);
            field.lockCell(toCell, times.toCellLock);
            field.startSwap(&fromCell, &toCell, true);
            listener.onChipsCombineSwap(primary, donor, &fromCell, &toCell, needSwap);
            break;
        case Combo::TYPE_FUSE_BETWEEN:
            // When the moved chip is the primary, the cells exchange chips first, so the primary
            // ends up in toCell in either case. This has to come before the move frame, which is
            // started in place.
            if (needSwap)
                fromCell.swapChipWith(field, toCell);
            primary->startMoveFrameInplace(field, times.time);
            // The donor is still needed after this call: its matching is locked and meld reads it
            // below, so destroy must leave the object alive until then.
            donor->destroy(field, times.donorDecay, &ChipDestroyReason::ComboFuse);
            listener.onChipsCombineFuseBetween(primary, donor, &fromCell, &toCell, needSwap);
            break;
        // Handles TYPE_FUSE_TARGET, and would take any other value as well. It differs from the
        // fuse between in that each cell first gets a lock time of its own.
        default:
            field.lockCell(fromCell, times.fromCellLock);
            field.lockCell(toCell, times.toCellLock);
            if (needSwap)
                fromCell.swapChipWith(field, toCell);
            primary->startMoveFrameInplace(field, times.time);
            donor->destroy(field, times.donorDecay, &ChipDestroyReason::ComboFuse);
            listener.onChipsCombineFuseTarget(primary, donor, &fromCell, &toCell, needSwap);
            break;
    }

    // Applies to all three types, on top of the separate cell locks of the swap and target cases;
    // for a fuse between these are the only cell locks set here.
    field.lockCell(fromCell, times.time);
    field.lockCell(toCell, times.time);
    fromChip->lockMatching(field, times.time);
    toChip->lockMatching(field, times.time);
    // The meld has to come first, so that the primary has already taken in the donor when it is
    // activated.
    meld(combo, *primary, *donor, fromCell, toCell, inverse);
    primary->activate(field, 0, HitSource::ID_COMBO, 0);
    listener.onChipsCombineEnd();
}

// Picks the meld by the combo's address; a combo without a branch would meld nothing, and the
// primary would still be activated. The casts must agree with the consume strategy in Combo.cpp:
// the primary is the kind that is not consumed.
void ComboResponder::meld(const Combo& combo, Chip& primary, Chip& donor, EngineCell& fromCell,
                          EngineCell& toCell, bool inverse) {
    Field& field = field_;
    const Combo* c = &combo;
    if (c == &Combo::MineMine) {
        as<MineChip>(primary).meldWithMine(as<MineChip>(donor));
    } else if (c == &Combo::LineMine) {
        as<LineChip>(primary).meldWithMine(as<MineChip>(donor));
    } else if (c == &Combo::LineLine) {
        as<LineChip>(primary).meldWithLine(as<LineChip>(donor));
    } else if (c == &Combo::BombMine) {
        as<BombChip>(primary).meldWithMine(as<MineChip>(donor));
    } else if (c == &Combo::BombLine) {
        // The Bomb is kind1 but is consumed, so the Line melds it; TintOmni is likewise reversed,
        // with the Omni as primary.
        as<LineChip>(primary).meldWithBomb(as<BombChip>(donor));
    } else if (c == &Combo::BombBomb) {
        as<BombChip>(primary).meldWithBomb(as<BombChip>(donor));
    } else if (c == &Combo::OmniRegular) {
        as<OmniChip>(primary).meldWithRegular(field, donor);
    } else if (c == &Combo::OmniMine) {
        as<OmniChip>(primary).meldWithMine(as<MineChip>(donor));
    } else if (c == &Combo::OmniLine) {
        as<OmniChip>(primary).meldWithLine(as<LineChip>(donor));
    } else if (c == &Combo::OmniBomb) {
        as<OmniChip>(primary).meldWithBomb(as<BombChip>(donor));
    } else if (c == &Combo::OmniOmni) {
        as<OmniChip>(primary).meldWithOmni(as<OmniChip>(donor));
    } else if (c == &Combo::TintRegular) {
        as<TintChip>(primary).meldWithRegular(field, donor);
    } else if (c == &Combo::TintMine) {
        as<TintChip>(primary).meldWithMine(as<MineChip>(donor));
    } else if (c == &Combo::TintLine) {
        as<TintChip>(primary).meldWithLine(as<LineChip>(donor));
    } else if (c == &Combo::TintBomb) {
        as<TintChip>(primary).meldWithBomb(as<BombChip>(donor));
    } else if (c == &Combo::TintOmni) {
        as<OmniChip>(primary).meldWithTint(as<TintChip>(donor));
    } else if (c == &Combo::TintTint) {
        as<TintChip>(primary).meldWithTint(as<TintChip>(donor));
    } else if (c == &Combo::AltMineMine) {
        // The three combos with an AltMineChip as primary pass it the two cells and the direction
        // before the meld; the other combos don't need this step.
        AltMineChip& mine = as<AltMineChip>(primary);
        mine.setCombo(fromCell, toCell, inverse);
        mine.meldWithMine(field, as<AltMineChip>(donor));
    } else if (c == &Combo::AltLineMine) {
        AltMineChip& mine = as<AltMineChip>(primary);
        mine.setCombo(fromCell, toCell, inverse);
        // The line's direction is read from the donor here and dereferenced, so it must be set by
        // this point.
        mine.meldWithLine(field, donor, *as<AltLineChip>(donor).direction());
    } else if (c == &Combo::AltBombMine) {
        AltMineChip& mine = as<AltMineChip>(primary);
        mine.setCombo(fromCell, toCell, inverse);
        mine.meldWithBomb(field, as<AltBombChip>(donor));
    } else if (c == &Combo::AltBombBomb) {
        as<AltBombChip>(primary).meldWithBomb(field, as<AltBombChip>(donor));
    } else if (c == &Combo::AltLineLine) {
        as<AltLineChip>(primary).meldWithLine(field, as<AltLineChip>(donor));
    } else if (c == &Combo::AltBombLine) {
        as<AltLineChip>(primary).meldWithBomb(field, as<AltBombChip>(donor));
    } else if (c == &Combo::AltOmniMine) {
        as<AltOmniChip>(primary).meldWithMine(field, as<AltMineChip>(donor));
    } else if (c == &Combo::AltOmniLine) {
        as<AltOmniChip>(primary).meldWithLine(field, as<AltLineChip>(donor));
    } else if (c == &Combo::AltOmniBomb) {
        as<AltOmniChip>(primary).meldWithBomb(field, as<AltBombChip>(donor));
    } else if (c == &Combo::AltOmniOmni) {
        as<AltOmniChip>(primary).meldWithOmni(field, as<AltOmniChip>(donor));
    }
}

}  // namespace match3

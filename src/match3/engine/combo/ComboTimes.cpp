/*
 * Works out how a combo is carried out in two steps: NeedSwap turns the lookup's inverse flag into
 * the primary's role, and Of takes that answer as needSwap and picks locks, combo time and donor
 * decay by combo type. Fields a type does not set stay 0. Kinds are compared by address, so a rule
 * fits only the shared ChipKind objects themselves.
 */
#include "match3/engine/combo/ComboTimes.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/field/chip/ChipKind.h"

namespace match3 {

bool ComboTimes::NeedSwap(const Combo& combo, bool inverse) {
    // With CONSUME_MOVING and inverse false this gives false; any other strategy gives true for
    // the same flag.
    return combo.consumeStrategy == Combo::CONSUME_MOVING ? inverse : !inverse;
}

namespace {

bool either(const Combo& combo, const ChipKind& kind) {
    return combo.kind1 == &kind || combo.kind2 == &kind;
}

bool both(const Combo& combo, const ChipKind& kind) {
    return combo.kind1 == &kind && combo.kind2 == &kind;
}

// Every alternate fuse-target combo has its own time; the first rule that fits wins.
int32_t fuseTargetTime(const Combo& combo, int32_t time, const EngineConstants& k) {
    // Order matters: a pair of AltOmni and AltMine stops here and never reaches the mine rules,
    // and two AltMine must be tested before the rule for one.
    if (either(combo, ChipKind::AltOmni))
        return k.ComboAltOmniAnyTime;
    if (both(combo, ChipKind::AltMine))
        return k.ComboAltMineMineTime;
    if (either(combo, ChipKind::AltMine))
        return k.ComboAltMineAnyTime;
    if (both(combo, ChipKind::AltLine))
        return k.ComboAltLineLineTime;
    if (both(combo, ChipKind::AltBomb))
        return k.ComboAltBombBombTime;
    // This rule depends on the order of the kinds; AltLine as kind1 with AltBomb as kind2 keeps
    // the time passed in.
    if (combo.kind1 == &ChipKind::AltBomb && combo.kind2 == &ChipKind::AltLine)
        return k.ComboAltBombLineTime;
    return time;
}

}  // namespace

ComboTimes ComboTimes::Of(const Combo& combo, bool needSwap, const EngineConstants& k) {
    ComboTimes t;
    switch (combo.comboType) {
        case Combo::TYPE_SWAP:
            t.fromCellLock = k.ComboSwapDonorLockTime;
            t.toCellLock = k.ComboSwapRecipientLockTime;
            break;
        case Combo::TYPE_FUSE_BETWEEN:
            t.time = needSwap ? k.ComboFuseBetweenPrimaryTime : k.ComboFuseBetweenSecondaryTime;
            // Two AltOmni override the time just chosen, whichever chip is the primary.
            if (both(combo, ChipKind::AltOmni))
                t.time = k.ComboAltOmniOmniTime;
            t.donorDecay = k.ComboFuseBetweenDonorDecayTime;
            break;
        // Every type other than the two above is timed as a fuse onto the target cell, and only
        // here do the alternate kinds' rules apply.
        default:
            t.fromCellLock = k.ComboFuseTargetDonorLockTime;
            t.toCellLock = k.ComboFuseTargetRecipientLockTime;
            t.time = fuseTargetTime(
                combo, needSwap ? k.ComboFuseTargetPrimaryTime : k.ComboFuseTargetSecondaryTime, k);
            t.donorDecay = k.ComboFuseTargetDonorDecayTime;
            break;
    }
    return t;
}

}  // namespace match3

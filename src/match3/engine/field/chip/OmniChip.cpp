/*
 * Carries the omni from a meld through activation to its own destruction, driven by chip events it
 * queues for itself. A meld has to come before activate, because type_ picks the fuse time there
 * and the kind of explosion later. The fuse leads either to a singularity, a timetable of actions
 * laid out in one go, or to a windup followed by a nuke and a separate self-destruction. A hit
 * during an ultimate lock takes a detour that queues the same two fuse events once the wait is
 * over.
 */
#include "match3/engine/field/chip/OmniChip.h"

#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/SingularityHelper.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/field/toggle/JewelManager.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/math/Sequence.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/engine/trigger/NukePattern.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "utils/FreeList.h"

namespace match3 {

// processTick tells these ids apart by address, not by their text, so events have to be queued
// with these very objects.
const ChipEventID OmniChip::PreExplodeID{"omniPreExplode"};
const ChipEventID OmniChip::ExplodeID{"omniExplode"};
const ChipEventID OmniChip::PlanRealExplosionID{"omniPlanRealExplosion"};
const ChipEventID OmniChip::WindupEndID{"windupEnd"};
const ChipEventID OmniChip::NukeSelfDestroyID{"nukeSelfDestroy"};
const ChipEventID OmniChip::MeganukeSecondWaveID{"meganukeSecondWave"};

OmniChip* OmniChip::Make(Field& field) {
    OmniChip* chip = kestrel::FreeList<OmniChip>::Shared().Take();
    chip->initialize(field);
    return chip;
}

void OmniChip::initialize(Field& field) {
    // A chip from the free list may still hold the meld of its previous life, so everything a meld
    // or an activation writes is reset here.
    MundaneChip::initialize(field);
    state_ = STATE_NORMAL;
    type_ = TYPE_NORMAL;
    colorMask_ = 0;
    fusedCell_ = nullptr;
    secondColor_ = nullptr;
}

void OmniChip::dispose() {
    releaseChip();
    fusedCell_ = nullptr;
    kestrel::FreeList<OmniChip>::Shared().Give(this);
}

const ChipKind* OmniChip::getKind() const {
    return &ChipKind::Omni;
}

// Melds

void OmniChip::meldWithRegular(Field& field, Chip& regular) {
    type_ = TYPE_NORMAL;
    fusedCell_ = regular.currentCell;
    regular.unlockMatching(field);
    touchWithColorMask(regular.getColorMask());
}

void OmniChip::meldWithMine(const MineChip& mine) {
    type_ = TYPE_PUT_MINE;
    fusedCell_ = mine.currentCell;
    // The mine's colour is kept apart from the mask, since a later hit may replace the mask;
    // buildSingularity passes it on as fusedColor.
    secondColor_ = mine.getColor();
    touchWithColorMask(mine.getColorMask());
}

void OmniChip::meldWithLine(const LineChip& line) {
    type_ = TYPE_PUT_LINE;
    fusedCell_ = line.currentCell;
    touchWithColorMask(line.getColorMask());
}

void OmniChip::meldWithBomb(const BombChip& bomb) {
    type_ = TYPE_PUT_BOMB;
    fusedCell_ = bomb.currentCell;
    touchWithColorMask(bomb.getColorMask());
}

void OmniChip::meldWithOmni(const OmniChip& omni) {
    // No mask is taken from the partner: the nuke path does not choose a colour.
    type_ = TYPE_NUKE;
    fusedCell_ = omni.currentCell;
}

void OmniChip::meldWithTint(const TintChip& tint) {
    type_ = TYPE_MEGANUKE;
    fusedCell_ = tint.currentCell;
    touchWithColorMask(tint.getColorMask());
}

// Activation

bool OmniChip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    const int32_t wait = field.adjustUltimateExplodeTime(0);
    if (wait != 0) {
        // A nuke's ultimate lock holds: wait for it without locking anything yet.
        if (state_ != STATE_NORMAL)
            return false;
        // Set before the wait, so that further hits are refused meanwhile. It also means activate
        // would refuse this chip later, which is why planRealExplosion queues the fuse events
        // itself.
        state_ = STATE_ACTIVATED;
        field.queueChipEventAfter(this, PlanRealExplosionID, wait);
        onProc(field);
        field.listener().onChipActivated(this, &ActivationEvent::UltimateDelay);
        touchWithColorMask(hitSource.colorMask);
        return true;
    }
    if (!activate(field, 0, hitSource.sourceId, hitSource.tag))
        return false;
    // Done only after activate has accepted, so a refused hit cannot change the colour of an omni
    // already under way. An accepted one replaces the mask left by a meld.
    touchWithColorMask(hitSource.colorMask);
    return true;
}

bool OmniChip::activate(Field& field, int32_t delay, int32_t, int32_t) {
    if (state_ != STATE_NORMAL)
        return false;
    state_ = STATE_ACTIVATED;
    // The delay shifts both fuse events alike: with a delay of 50 and an explode time of 300, the
    // pre-explosion is asked for at 50 and the explosion at 350.
    field.queueChipEventAfterFall(this, PreExplodeID, delay);
    const EngineConstants& constants = field.constants();
    int32_t explodeTime = constants.OmniExplodeTime;
    if (type_ == TYPE_NUKE)
        explodeTime = constants.OmniOmniExplodeTime;
    else if (type_ == TYPE_MEGANUKE)
        explodeTime = constants.TintOmniExplodeTime;
    onProc(field);
    if (currentCell)
        field.lockCellMatch(*currentCell, constants.OmniDelayTime);
    if (fusedCell_)
        field.lockCellMatch(*fusedCell_, constants.OmniDelayTime);
    EventChipTick* explosion = field.queueChipEventAfterFall(this, ExplodeID, explodeTime + delay);
    // A melded omni holds back the clams and jewels at least until it explodes; buildSingularity
    // then asks for a longer hold that covers its effects.
    if (fusedCell_) {
        field.clamManager().delayToggleUntil(explosion->getTimestamp());
        field.jewelManager().delayToggleUntil(explosion->getTimestamp());
    }
    return true;
}

void OmniChip::planRealExplosion(Field& field) {
    // The state change, the proc and the listener call already happened in applyHit, so only the
    // two fuse events remain to be queued.
    field.queueChipEventAfterFall(this, PreExplodeID, 0);
    field.queueChipEventAfterFall(this, ExplodeID, field.constants().OmniExplodeTime);
}

void OmniChip::valeSplash(Field& field, PostTurnQueue& queue) {
    activate(field, queue.takeNextDelay(), HitSource::ID_VALE_SPLASH, 0);
}

void OmniChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &PreExplodeID) {
        preExplode(field);
    } else if (&id == &ExplodeID) {
        if (type_ == TYPE_NUKE || type_ == TYPE_MEGANUKE)
            explodeNuke(field);
        else
            explodeSingularity(field);
    } else if (&id == &PlanRealExplosionID) {
        planRealExplosion(field);
    } else if (&id == &WindupEndID) {
        // Reached only by the two nuke types, as explodeNuke alone queues this event. A plain nuke
        // fires once, a meganuke fires now and again after the second wave delay.
        if (type_ == TYPE_NUKE) {
            fireNuke(field, ChipEvent::OmniOmniExplosion, *field.constants().OmniOmni);
        } else {
            fireNuke(field, ChipEvent::TintOmniExplosion, *field.constants().TintOmniFirst);
            field.queueChipEventAfter(this, MeganukeSecondWaveID,
                                      field.constants().TintOmniSecondWaveDelay);
        }
    } else if (&id == &MeganukeSecondWaveID) {
        fireNuke(field, ChipEvent::TintOmniSecondWave, *field.constants().TintOmniFirst);
    } else if (&id == &NukeSelfDestroyID) {
        selfDestroy(field);
    } else {
        MundaneChip::processTick(timestamp, field, id);
    }
}

void OmniChip::preExplode(Field& field) {
    // From here on isReadyToFall answers false, which holds the omni in place until it explodes.
    state_ = STATE_EXPLODING;
    const ChipEvent* event = &ChipEvent::PreOmniExplosion;
    if (type_ == TYPE_NUKE)
        event = &ChipEvent::PreOmniOmniExplosion;
    else if (type_ == TYPE_MEGANUKE)
        event = &ChipEvent::PreTintOmniExplosion;
    field.listener().onChipTriggersEventBegin(this, event);
    field.listener().onChipTriggersEventEnd();
}

int32_t OmniChip::hitFlags(Field& field) const {
    // Combines the flags of both cells, so the effect of a melded omni carries what either cell
    // contributes. Without a meld the second cell is null.
    return field.getHitFlags(currentCell) | field.getHitFlags(fusedCell_);
}

// The singularity of types 0 to 3

void OmniChip::explodeSingularity(Field& field) {
    SingularityTrigger::Explode(field, this, ChipEvent::OmniExplosion,
                                SingularityTrigger::TYPE_OMNI, hitFlags(field),
                                [&](SingularityTrigger& s) { buildSingularity(field, s); });
}

void OmniChip::buildSingularity(Field& field, SingularityTrigger& singularity) {
    using Action = SingularityActionInstance;
    const EngineConstants& constants = field.constants();
    // Line and bomb melds turn the captured chips into bonuses, and for them the super colour is
    // barred from the choice.
    const bool converting = type_ == TYPE_PUT_LINE || type_ == TYPE_PUT_BOMB;

    const int32_t forbidden = converting ? field.colorSet().getSuperColor()->colorMask : 0;
    const EngineColor* color = field.getMostCommonColorForCapture(colorMask_, forbidden, nullptr);
    // With no colour to capture, the first of the set stands in. The list of chips may then be
    // empty, and the timetable below still has to end properly.
    if (!color)
        color = field.colorSet().atIndex(0);
    field.clearCollectedChips();
    field.collectChipsWithColor(color, nullptr);
    // This is a reference to the field's own result list, so nothing may start another collection
    // before the last loop over chips is done.
    std::vector<Chip*>& chips = field.getCollectChipsResult();
    field.sortChipsScanline(chips, nullptr, nullptr);
    const auto n = static_cast<int32_t>(chips.size());

    singularity.fusedColor = secondColor_;
    singularity.colorMask = color->colorMask;
    field.onColorMaskUsedForOmniExplosion(color->colorMask);

    const int32_t delayTime = constants.OmniDelayTime;
    const int32_t link = constants.OmniLinkTime;
    const Sequence& activation = constants.OmniActivationSeq;
    // The sequence is sampled from index -1: chip 0 takes sample -1, chip 1 takes sample 0, and so
    // on. The sum is the unscaled time from the first link to the last, lead-in included.
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += activation.getSample(i - 1);
    // A budget below 0 would place the links before the explosion: it counts as 0. A sum
    // under 100 ticks gives q = 0, and is not scaled.
    int32_t budget = constants.OmniMaxActivationTime - delayTime - link;
    if (budget < 0)
        budget = 0;
    // The steps are scaled by p / q to fit the budget. A budget of 1000 and a sum of 2550 give 10
    // / 25, so a sample of 50 becomes 20. Dividing by 100 first drops remainders, so the total may
    // pass the budget slightly, here about 1020. A budget under 100 gives p = 0, and all links
    // start together.
    int32_t p = 1;
    int32_t q = 1;
    if (sum > budget && sum / 100 != 0) {
        p = budget / 100;
        q = sum / 100;
    }
    const auto step = [&](int32_t i) {
        // The product is formed in 64 bits so that a long sample times p cannot overflow.
        return static_cast<int32_t>(static_cast<int64_t>(activation.getSample(i - 1)) * p / q);
    };

    int32_t actionBits = Action::ACTION_CHARGE;
    // Stays null unless the chips are converted. Below, non-null means staggered explosions; null
    // means that all captured chips share explosionStart.
    const Sequence* explosion = nullptr;
    if (type_ == TYPE_PUT_LINE) {
        actionBits |= Action::ACTION_CONVERT_TO_LINE | Action::ACTION_LOCK;
        explosion = &constants.OmniLineExplosionSeq;
    } else if (type_ == TYPE_PUT_BOMB) {
        actionBits |= Action::ACTION_CONVERT_TO_BOMB | Action::ACTION_LOCK;
        explosion = &constants.OmniBombExplosionSeq;
    }

    singularity.tag = field.makeNextTag();
    SingularityHelper& helper = SingularityHelper::Instance;
    helper.begin();

    // Adds up the same truncated steps as the linking loop, so activationEnd equals the start of
    // the last link. Summing first and scaling afterwards could differ through rounding.
    int32_t activationEnd = delayTime;
    for (int32_t i = 0; i < n; ++i)
        activationEnd += step(i);
    const int32_t explosionStart =
        activationEnd + link + constants.OmniDelayAfterActivationBeforeExplosion;
    int32_t lastExplosion = explosionStart + link;
    if (explosion) {
        helper.reserveTimings(n);
        // Slots are cumulative: a start of 500 with samples 0, 40 and 30 gives 500, 540 and 570.
        // They belong to positions in the explosion order, not to chips.
        int32_t x = explosionStart;
        for (int32_t k = 0; k < n; ++k) {
            x += explosion->getSample(k - 1);
            helper.timings[static_cast<size_t>(k)] = x;
        }
        if (n > 0)
            lastExplosion = helper.timings[static_cast<size_t>(n - 1)] + link;
    }
    // Has to run before the loop below, which reads helper.index to find the slot of each chip.
    // Chips can thus explode in another order than they are linked.
    helper.sort(field.engine().rng(), chips, n, currentCell, explosion ? fusedCell_ : nullptr);

    int32_t linkTime = delayTime;
    int32_t explodeLast = 0;
    for (int32_t i = 0; i < n; ++i) {
        Chip* chip = chips[static_cast<size_t>(i)];
        linkTime += step(i);
        // All times in this method are offsets from now. If index[i] is 2, chip i explodes at the
        // third slot.
        const int32_t explodeAt =
            explosion ? helper.timings[static_cast<size_t>(helper.index[static_cast<size_t>(i)])]
                      : explosionStart;
        // The moment the link has reached the chip. With linkTime 200, link 30 and explodeAt 500,
        // the link runs from 200 to 230 and the charge from 230 for 270, ending exactly at the
        // explosion. The jam action outlasts it by OmniEnergycubeLockTime.
        const int32_t acting = linkTime + link;
        singularity.addAction(field, chip, acting, Action::ACTION_SPREAD_JAM,
                              explodeAt - acting + constants.OmniEnergycubeLockTime);
        singularity.addAction(field, chip, linkTime, Action::ACTION_OMNI_LINK, link);
        singularity.addAction(field, chip, acting, actionBits, explodeAt - acting);
        // In a meld each target cell is held until the whole group is finished, not just until its
        // own chip explodes.
        if ((explosion || fusedCell_) && chip->targetCell)
            field.lockCell(*chip->targetCell, lastExplosion);
        explodeLast = explodeAt;
    }
    // An empty capture still counts one link time, so the closing actions keep their usual
    // distance from the lead-in.
    const int32_t linksEnd = n > 0 ? linkTime + link : delayTime + link;

    // For a swap with a regular chip, only a captured chip still on the partner's cell gets the
    // bonus scan, at the shared explosion time.
    if (type_ == TYPE_NORMAL && fusedCell_) {
        for (Chip* chip : chips) {
            if (chip->currentCell == fusedCell_)
                singularity.addAction(field, chip, explodeLast, Action::ACTION_BONUS_SCAN, 0);
        }
    }

    field.lockSelectionForColor(color->colorMask,
                                (n > 0 ? explodeLast : explosionStart) + constants.OmniUnlockDelay);
    // Generation of the colour is tied to the end of the links, while selection above waits for
    // the explosions.
    field.lockGenerationForColor(color->colorMask, linksEnd + constants.OmniUnlockDelay);

    singularity.addAction(field, nullptr, linksEnd + constants.OmniPreEndDelay,
                          Action::ACTION_PRE_END, 0);
    singularity.addAction(field, nullptr, linksEnd + constants.OmniEndDelay, Action::ACTION_END, 0);
    // The omni outlives its last link and goes only after the end action. For a mine meld the
    // missiles share this time and are added before the destruction.
    const int32_t selfTime = linksEnd + constants.OmniSelfExplosionDelay + constants.OmniEndDelay;
    if (type_ == TYPE_PUT_MINE)
        singularity.addAction(field, this, selfTime, Action::ACTION_FIRE_MISSILES, 0);
    singularity.addAction(field, this, selfTime, Action::ACTION_DESTROY, constants.OmniDecayTime);

    // Both match locks run through the decay, so neither cell can match while the omni is still
    // disappearing.
    if (currentCell)
        field.lockCellMatch(*currentCell, selfTime + constants.OmniDecayTime);
    if (fusedCell_)
        field.lockCellMatch(*fusedCell_, selfTime + constants.OmniDecayTime);

    if (!fusedCell_)
        return;
    // The toggles take an absolute timestamp, unlike the offsets used so far.
    const int32_t now = field.engine().timestamp();
    int32_t clamDelay = explodeLast;
    // The hold covers what the converted chips set off: the longest arrow flight for lines, the
    // latest bomb hit for bombs. A mine meld counts from selfTime instead, because its missiles
    // leave only then.
    if (type_ == TYPE_PUT_LINE)
        clamDelay = explodeLast + ArrowTrigger::ComputeMaxFlightTime(field) +
                    constants.ClamLineExtraLockTime;
    else if (type_ == TYPE_PUT_BOMB)
        clamDelay = explodeLast + BombTrigger::ComputeMaxHitTime(field, *constants.Bomb);
    else if (type_ == TYPE_PUT_MINE)
        clamDelay = selfTime + constants.ClamMineExtraLockTime;
    field.clamManager().delayToggleUntil(now + clamDelay);
    field.jewelManager().delayToggleUntil(now + clamDelay);
}

// The nukes of types 4 and 5

void OmniChip::explodeNuke(Field& field) {
    const EngineConstants& constants = field.constants();
    const bool nuke = type_ == TYPE_NUKE;
    const int32_t windup = nuke ? constants.OmniOmniWindupTime : constants.TintOmniWindupTime;
    const int32_t propagation =
        nuke ? constants.OmniOmniPropagationTime : constants.TintOmniPropagationTime;
    const int32_t unlock = nuke ? constants.OmniOmniUnlockDelay : constants.TintOmniUnlockDelay;
    const int32_t selfDelay =
        nuke ? constants.OmniOmniSelfExplosionDelay : constants.TintOmniSelfExplosionDelay;
    const int32_t ultimateDelay =
        nuke ? constants.OmniOmniUltimateUnlockDelay : constants.TintOmniUltimateUnlockDelay;

    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(
        this, nuke ? &ChipEvent::OmniOmniWindup : &ChipEvent::TintOmniWindup);
    // Both events are planned from the same moment: a windup of 1000 and a self delay of 500 ask
    // for the nuke at 1000 and the omni's end at 1500.
    field.queueChipEventAfterFall(this, WindupEndID, windup);
    field.queueChipEventAfterFall(this, NukeSelfDestroyID, windup + selfDelay);
    field.lockHitChains(windup + propagation);
    // The locks are nested. With windup 1000, propagation 600, unlock 200 and an ultimate delay of
    // 100, hit chains are locked for 1600, the active cells for 1800 and ultimates for 1900. That
    // last lock is what makes applyHit wait.
    const int32_t nukeLock = windup + propagation + unlock;
    field.lockUltimate(nukeLock + ultimateDelay);
    for (EngineCell* cell : field.activeCells)
        field.lockCell(*cell, nukeLock);
    listener.onChipTriggersEventEnd();
}

void OmniChip::fireNuke(Field& field, const ChipEvent& event, const NukePattern& nuke) {
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(this, &event);
    EngineCell* cell = currentCell;
    // Without a partner the omni's own cell is used twice, so the pattern can still be selected by
    // two positions. currentCell itself must be set.
    const EngineCell* partner = fusedCell_ ? fusedCell_ : cell;
    const ExplosionPattern& pattern =
        nuke.select(cell->row, cell->column, partner->row, partner->column);
    // Each call makes a new tag, so the two waves of a meganuke do not share one.
    BombTrigger* explosion =
        BombTrigger::Make(cell, 0, &pattern, field.makeNextTag(),
                          hitFlags(field) | HitSource::FLAG_SEPARATE_MULTIHIT, HitSource::ID_NUKE);
    // The listener hears of the explosion before the field receives it as a trigger.
    listener.onChipSpawnsExplosion(this, cell, explosion);
    field.addTrigger(explosion);
    listener.onChipTriggersEventEnd();
}

void OmniChip::selfDestroy(Field& field) {
    const bool nuke = type_ == TYPE_NUKE;
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(
        this, nuke ? &ChipEvent::OmniOmniSelfDestroy : &ChipEvent::TintOmniSelfDestroy);
    // The nuke is a trigger of its own by now; this removes only the omni, with the decay time and
    // reason of its type.
    destroy(field, nuke ? field.constants().OmniOmniDecayTime : field.constants().TintOmniDecayTime,
            nuke ? &ChipDestroyReason::Omni : &ChipDestroyReason::Tint);
    listener.onChipTriggersEventEnd();
}

}  // namespace match3

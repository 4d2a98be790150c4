/*
 * Plays out an omni in one of two ways, chosen by type_ when the explode event arrives. As a
 * singularity it picks a colour, collects the chips of that colour and writes one complete
 * timetable of links, charges, conversions and its own end into the trigger. As a nuke, after a
 * meld with another omni, it winds up, fires a pattern over the field and destroys itself in
 * separate events. Melds come before activation and leave behind the type, the partner's cell and
 * the preferred colours. The timetable is built in static scratch lists and the shared
 * SingularityHelper, so two builds must not overlap.
 */
#include "match3/engine/field/chip/alt/AltOmniChip.h"

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EngineRNG.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/SingularityHelper.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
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
#include "match3/engine/trigger/BombTriggerSpawner.h"
#include "match3/engine/trigger/EventExplosion.h"
#include "match3/engine/trigger/NukePattern.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

const ChipEventID AltOmniChip::PreExplodeID{"omniPreExplode"};
const ChipEventID AltOmniChip::ExplodeID{"omniExplode"};
const ChipEventID AltOmniChip::WindupEndID{"windupEnd"};
const ChipEventID AltOmniChip::NukeSelfDestroyID{"nukeSelfDestroy"};
const ChipEventID AltOmniChip::PlanRealExplosionID{"omniPlanRealExplosion"};

// Scratch space shared by all omnis to avoid allocating on each explosion. The contents hold only
// from one tagRowsAndColumns call to the next.
std::vector<int32_t> AltOmniChip::RowCounts;
std::vector<int32_t> AltOmniChip::ColumnCounts;
std::vector<int32_t> AltOmniChip::Tags;

AltOmniChip* AltOmniChip::Make(Field& field) {
    AltOmniChip* chip = kestrel::FreeList<AltOmniChip>::Shared().Take();
    chip->initialize(field);
    return chip;
}

void AltOmniChip::initialize(Field& field) {
    AltBonusChip::initialize(field);
    state_ = STATE_NORMAL;
    type_ = TYPE_NORMAL;
    colorMask_ = 0;
    fusedCell_ = nullptr;
    willLockClams_ = false;
    dir_ = &Direction::Horizontal;
}

void AltOmniChip::dispose() {
    releaseChip();
    fusedCell_ = nullptr;
    kestrel::FreeList<AltOmniChip>::Shared().Give(this);
}

const ChipKind* AltOmniChip::getKind() const {
    return &ChipKind::AltOmni;
}

// Melds

void AltOmniChip::meld(Field& field, const Chip& partner, int32_t type) {
    type_ = type;
    fusedCell_ = partner.currentCell;
    // Adds the partner's colours to the mask that buildSingularity later uses to choose its
    // colour.
    touchWithColorMask(partner.getColorMask());
    meldWithChip(field, partner);
}

void AltOmniChip::meldWithRegular(Field& field, Chip& regular) {
    regular.unlockMatching(field);
    // The type stays normal, so only fusedCell_ tells an omni swapped with a regular chip from one
    // set off by a hit.
    type_ = TYPE_NORMAL;
    fusedCell_ = regular.currentCell;
    // Only a chip with a colour says which colour to prefer.
    if (regular.getColor())
        touchWithColorMask(regular.getColorMask());
    meldWithChip(field, regular);
}

void AltOmniChip::meldWithMine(Field& field, const Chip& mine) {
    meld(field, mine, TYPE_PUT_MINE);
}

void AltOmniChip::meldWithLine(Field& field, const AltLineChip& line) {
    meld(field, line, TYPE_PUT_LINE);
    // Kept for fireFusedBonus, which fires the omni's own arrows along the direction of the melded
    // line.
    dir_ = line.direction();
}

void AltOmniChip::meldWithBomb(Field& field, const Chip& bomb) {
    meld(field, bomb, TYPE_PUT_BOMB);
}

void AltOmniChip::meldWithOmni(Field& field, const AltOmniChip& omni) {
    meld(field, omni, TYPE_NUKE);
}

// Activation

void AltOmniChip::onStartSwap(Field& field, EngineCell* fromCell, EngineCell* toCell,
                              Chip* otherChip, bool activate, int32_t delay) {
    if (!activate)
        return;
    if (otherChip) {
        meldWithRegular(field, *otherChip);
        if (fromCell)
            field.lockCell(*fromCell, delay);
        if (toCell)
            field.lockCell(*toCell, delay);
        // Has to follow the meld, because meldWithRegular unlocks the matching of this same chip.
        otherChip->lockMatching(field, delay);
    }
    this->activate(field, delay, HitSource::ID_SWAP_MATCH, 0);
}

// Leaves the given tag unused: the singularity and the nuke each draw a fresh one when they fire.
bool AltOmniChip::activate(Field& field, int32_t delay, int32_t sourceId, int32_t) {
    if (state_ != STATE_NORMAL)
        return false;
    state_ = STATE_ACTIVATED;
    field.queueChipEventAfterFall(this, PreExplodeID, delay);
    const EngineConstants& constants = field.constants();
    const int32_t explodeTime =
        type_ == TYPE_NUKE ? constants.OmniOmniExplodeTime : constants.OmniExplodeTime;
    onProc(field);
    EventChipTick* explosion = field.queueChipEventAfterFall(this, ExplodeID, explodeTime + delay);
    // A meld or a swap makes the omni hold clams and jewels; one set off by a plain hit does not.
    // The hold up to the explosion is provisional, and buildSingularity prolongs it once it knows
    // its timetable.
    willLockClams_ = fusedCell_ != nullptr || sourceId == HitSource::ID_SWAP_MATCH;
    if (willLockClams_) {
        field.clamManager().delayToggleUntil(explosion->getTimestamp());
        field.jewelManager().delayToggleUntil(explosion->getTimestamp());
    }
    return true;
}

bool AltOmniChip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    const int32_t wait = field.adjustUltimateExplodeTime(0);
    if (wait > 0) {
        // A nuke's ultimate lock holds: wait for it without locking anything yet.
        if (state_ != STATE_NORMAL)
            return false;
        // Marks the chip as taken without going through activate, so further hits are refused
        // during the wait. willLockClams_ keeps its initial false on this path.
        state_ = STATE_ACTIVATED;
        field.queueChipEventAfter(this, PlanRealExplosionID, wait);
        onProc(field);
        field.listener().onChipActivated(this, &ActivationEvent::UltimateDelay);
        touchWithColorMask(hitSource.colorMask);
        return true;
    }
    if (!activate(field, 0, hitSource.sourceId, hitSource.tag))
        return false;
    // The mask is not read before the explode event, so the colours of the hit still count
    // although activate has already run.
    touchWithColorMask(hitSource.colorMask);
    return true;
}

void AltOmniChip::valeSplash(Field& field, PostTurnQueue& queue) {
    activate(field, queue.takeNextDelay(), HitSource::ID_VALE_SPLASH, 0);
}

void AltOmniChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &PreExplodeID) {
        preExplode(field);
    } else if (&id == &ExplodeID) {
        if (type_ == TYPE_NUKE)
            explodeNuke(field);
        else
            explodeSingularity(field);
    } else if (&id == &PlanRealExplosionID) {
        // The state is already STATE_ACTIVATED, so activate would refuse here; the two events are
        // queued directly instead.
        field.queueChipEventAfterFall(this, PreExplodeID, 0);
        field.queueChipEventAfterFall(this, ExplodeID, field.constants().OmniExplodeTime);
    } else if (&id == &WindupEndID) {
        fireNuke(field);
    } else if (&id == &NukeSelfDestroyID) {
        selfDestroy(field);
    } else {
        AltBonusChip::processTick(timestamp, field, id);
    }
}

void AltOmniChip::preExplode(Field& field) {
    state_ = STATE_EXPLODING;
    field.listener().onChipTriggersEventBegin(this, type_ == TYPE_NUKE
                                                        ? &ChipEvent::PreAltOmniOmniExplosion
                                                        : &ChipEvent::PreAltOmniExplosion);
    field.listener().onChipTriggersEventEnd();
}

// The singularity

void AltOmniChip::explodeSingularity(Field& field) {
    SingularityTrigger::Explode(field, this, ChipEvent::AltOmniExplosion,
                                SingularityTrigger::TYPE_ALT_OMNI, getHitFlags(field),
                                [&](SingularityTrigger& s) { buildSingularity(field, s); });
}

// Works in ticks counted from now. It first finds the colour and the targets, then the time at
// which the links are done, then the explosion times, and only after that adds the actions and
// locks. An empty target list is allowed: the loops do nothing and the omni still ends and
// destroys itself.
void AltOmniChip::buildSingularity(Field& field, SingularityTrigger& singularity) {
    using Action = SingularityActionInstance;
    const EngineConstants& constants = field.constants();

    const bool melded = type_ == TYPE_PUT_MINE || type_ == TYPE_PUT_LINE || type_ == TYPE_PUT_BOMB;
    // The super colour is ruled out only when the targets are to be turned into bonuses; a plain
    // omni may choose it.
    const int32_t forbidden = melded ? field.colorSet().getSuperColor()->colorMask : 0;
    const EngineColor* color = field.getMostCommonColorForCapture(colorMask_, forbidden, nullptr);
    if (!color)
        color = field.colorSet().atIndex(0);
    // The field keeps a single result list, and chips below refers to it directly. It must be
    // emptied first, and nothing may collect again until the last action has been added.
    field.clearCollectedChips();
    field.collectChipsWithColor(color, nullptr);
    std::vector<Chip*>& chips = field.getCollectChipsResult();
    field.sortChipsScanline(chips, currentCell, fusedCell_);
    const auto n = static_cast<int32_t>(chips.size());
    singularity.colorMask = color->colorMask;
    field.onColorMaskUsedForOmniExplosion(color->colorMask);

    // Charging is common to all types. A melded bonus adds its conversion and a lock, and a
    // sequence that spreads the explosions out; without a sequence all targets explode at the same
    // tick.
    int32_t actionBits = Action::ACTION_CHARGE;
    const Sequence* explosion = nullptr;
    if (type_ == TYPE_PUT_MINE) {
        actionBits |= Action::ACTION_CONVERT_TO_ALTMINE | Action::ACTION_LOCK;
        explosion = &constants.OmniMineExplosionSeq;
    } else if (type_ == TYPE_PUT_LINE) {
        actionBits |= Action::ACTION_CONVERT_TO_ALTLINE | Action::ACTION_LOCK;
        explosion = &constants.AltOmniLineExplosionSeq;
        singularity.shareSuperchargeTag = true;
    } else if (type_ == TYPE_PUT_BOMB) {
        actionBits |= Action::ACTION_CONVERT_TO_ALTBOMB | Action::ACTION_LOCK;
        explosion = &constants.OmniBombExplosionSeq;
        singularity.shareSuperchargeTag = true;
    }

    const int32_t base = explosion ? constants.AltOmniComboDelayTime : constants.AltOmniDelayTime;
    const int32_t link = constants.OmniLinkTime;
    const Sequence& activation = constants.AltOmniActivationSeq;
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += activation.getSample(i - 1);
    // A budget below 0 would place the links before the explosion: it counts as 0. A sum
    // under 100 ticks gives q = 0, and is not scaled.
    int32_t budget = constants.OmniMaxActivationTime - base - link;
    if (budget < 0)
        budget = 0;
    int32_t p = 1;
    int32_t q = 1;
    // Shrinks the steps by the ratio p / q, both counted in whole hundreds. With a budget of 1000
    // and a sum of 2500, p is 10 and q is 25, so a step of 50 becomes 20. A budget under 100 gives
    // p = 0, and all links then start at the base time. Because of the rounding to hundreds the
    // total meets the budget only roughly.
    if (sum > budget && sum / 100 != 0) {
        p = budget / 100;
        q = sum / 100;
    }
    // A running sum takes the scaled step as a real number and is cut toward zero after it.
    const auto addStep = [&](int32_t running, int32_t i) {
        // The product is taken in floating point, so p / q is not cut to a whole number. With p =
        // 1, q = 2 and steps of 7, a running 10 becomes 13 and then 16, as the fraction is dropped
        // after each step.
        const double scaled = static_cast<double>(activation.getSample(i - 1)) * p / q;
        return static_cast<int32_t>(static_cast<double>(running) + scaled);
    };

    singularity.tag = field.makeNextTag();
    SingularityHelper& helper = SingularityHelper::Instance;
    helper.begin();

    // Repeats the very steps of the link loop below, so that it ends on the start of the last
    // link. Both must use addStep, or explosions could fall before the links have arrived.
    int32_t explosionBase = base;
    for (int32_t i = 0; i < n; ++i)
        explosionBase = addStep(explosionBase, i);
    explosionBase += link + constants.OmniDelayAfterActivationBeforeExplosion;
    int32_t unlock = explosionBase + link;
    if (explosion) {
        helper.reserveTimings(n);
        // The times accumulate: from a base of 100, samples of 0, 6 and 4 give 100, 106 and 110,
        // and the cells unlock one link time after the last of these.
        int32_t x = explosionBase;
        for (int32_t k = 0; k < n; ++k) {
            x += explosion->getSample(k - 1);
            helper.timings[static_cast<size_t>(k)] = x;
        }
        if (n > 0)
            unlock = helper.timings[static_cast<size_t>(n - 1)] + link;
    }
    // Must precede the tagging, which walks helper.index. Both use the engine's generator, so
    // swapping them would also change the order of the random draws.
    helper.sort(field.engine().rng(), chips, n, currentCell, fusedCell_);
    tagRowsAndColumns(field, chips, n);

    int32_t linkTime = base;
    int32_t lastExplosion = 0;
    for (int32_t i = 0; i < n; ++i) {
        Chip* chip = chips[static_cast<size_t>(i)];
        linkTime = addStep(linkTime, i);
        // The index maps the i-th link to a slot of the timings, so the targets need not explode
        // in the order in which they were linked.
        const int32_t explodeAt =
            explosion ? helper.timings[static_cast<size_t>(helper.index[static_cast<size_t>(i)])]
                      : explosionBase;
        // A target is acted on when its link arrives and stays charged until it explodes. With a
        // link starting at 40 and taking 12, and an explosion at 90, the charge begins at 52 and
        // lasts 38 ticks.
        const int32_t acting = linkTime + link;
        singularity.addAction(field, chip, acting, Action::ACTION_SPREAD_JAM,
                              explodeAt - acting + constants.OmniEnergycubeLockTime);
        singularity.addAction(field, chip, linkTime, Action::ACTION_OMNI_LINK, link);
        singularity.addAction(field, chip, acting, actionBits | Tags[static_cast<size_t>(i)],
                              explodeAt - acting);
        // Cells are held for a meld or a swap only, and a chip without a target cell has none to
        // hold.
        if ((explosion || fusedCell_) && chip->targetCell)
            field.lockCell(*chip->targetCell, unlock);
        lastExplosion = explodeAt;
    }
    const int32_t linksEnd = linkTime + link;

    // Concerns an omni swapped with a regular chip: the scan is added only if that chip is itself
    // among the targets.
    if (type_ == TYPE_NORMAL && fusedCell_) {
        for (Chip* chip : chips) {
            if (chip->currentCell == fusedCell_)
                singularity.addAction(field, chip, lastExplosion, Action::ACTION_BONUS_SCAN, 0);
        }
    }

    // With no targets lastExplosion is still 0, so the computed base stands in for it.
    field.lockSelectionForColor(
        color->colorMask, (n > 0 ? lastExplosion : explosionBase) + constants.OmniUnlockDelay);
    field.lockGenerationForColor(color->colorMask, linksEnd + constants.OmniUnlockDelay);

    singularity.addAction(field, nullptr, linksEnd + constants.OmniPreEndDelay,
                          Action::ACTION_PRE_END, 0);
    singularity.addAction(field, nullptr, linksEnd + constants.OmniEndDelay, Action::ACTION_END, 0);
    const int32_t selfTime = linksEnd + constants.OmniSelfExplosionDelay + constants.OmniEndDelay;
    // The fuse burns AltOmniFireDelay ahead of the omni's destruction, the same delay that
    // fireFusedBonus hands to the spawner of its bomb.
    singularity.addAction(field, this, selfTime - constants.AltOmniFireDelay,
                          Action::ACTION_ALT_OMNI_FIRE_FUSE, 0);
    singularity.addAction(field, this, selfTime, Action::ACTION_DESTROY, constants.OmniDecayTime);

    // Matching on the omni's cell, and below on the partner's, stays locked until the omni has
    // finished decaying.
    if (currentCell)
        field.lockCellMatch(*currentCell, selfTime + constants.OmniDecayTime);
    if (fusedCell_)
        field.lockCellMatch(*fusedCell_, selfTime + constants.OmniDecayTime);
    if (explosion)
        field.lockUltimate(lastExplosion + constants.AltOmniComboUnlockDelay);

    if (!willLockClams_)
        return;
    // Clams and jewels wait for the slowest effect of the converted bonuses: the longest arrow
    // flight for lines, the latest bomb hit for bombs. For mines the time counts from the omni's
    // own destruction.
    int32_t clamDelay = lastExplosion;
    if (type_ == TYPE_PUT_LINE)
        clamDelay = lastExplosion + ArrowTrigger::ComputeMaxFlightTime(field) +
                    constants.ClamLineExtraLockTime;
    else if (type_ == TYPE_PUT_BOMB)
        clamDelay = lastExplosion + BombTrigger::ComputeMaxHitTime(field, *constants.Bomb);
    else if (type_ == TYPE_PUT_MINE)
        clamDelay = selfTime + constants.ClamMineExtraLockTime;
    // The managers expect an absolute tick, whereas the timetable is relative: at tick 500 a delay
    // of 90 becomes 590.
    const int32_t now = field.engine().timestamp();
    field.clamManager().delayToggleUntil(now + clamDelay);
    field.jewelManager().delayToggleUntil(now + clamDelay);
}

// Gives each target a row or a column tag. A coin toss sets the first choice; then targets are
// switched over wherever their row holds clearly more row tags than their column holds column
// tags, or the reverse, until nothing changes.
void AltOmniChip::tagRowsAndColumns(Field& field, const std::vector<Chip*>& chips, int32_t n) {
    using Action = SingularityActionInstance;
    const FieldFrame& frame = field.activeFrame;
    RowCounts.assign(static_cast<size_t>(frame.empty ? 0 : frame.rows()), 0);
    ColumnCounts.assign(static_cast<size_t>(frame.empty ? 0 : frame.columns()), 0);
    // The list only grows, so entries from n on may be left over from an earlier omni.
    if (Tags.size() < static_cast<size_t>(n))
        Tags.resize(static_cast<size_t>(n));
    // The counters of a target's row and column; none for a target outside the frame.
    const auto counters = [&](int32_t k, int32_t*& row, int32_t*& column) {
        const Chip* chip = chips[static_cast<size_t>(k)];
        // A chip on its way counts at the cell it is heading for.
        const EngineCell* cell = chip->targetCell ? chip->targetCell : chip->currentCell;
        row = column = nullptr;
        if (!cell || !frame.contains(cell->row, cell->column))
            return false;
        row = &RowCounts[static_cast<size_t>(cell->row - frame.minRow)];
        column = &ColumnCounts[static_cast<size_t>(cell->column - frame.minColumn)];
        return true;
    };
    const SingularityHelper& helper = SingularityHelper::Instance;
    EngineRNG& rng = field.engine().rng();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = helper.index[static_cast<size_t>(i)];
        // Drawn for each target, even one outside the frame, so the number of draws depends on n
        // alone. A target outside keeps the tossed tag, as the passes below skip it.
        const bool asRow = rng.nextInt(2) == 0;
        Tags[static_cast<size_t>(k)] = asRow ? Action::ACTION_TAG_ROW : Action::ACTION_TAG_COL;
        int32_t* row = nullptr;
        int32_t* column = nullptr;
        if (counters(k, row, column))
            ++*(asRow ? row : column);
    }
    // Each change lowers the sum of the squared counts, so the passes end.
    for (bool changed = true; changed;) {
        changed = false;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t k = helper.index[static_cast<size_t>(i)];
            int32_t* row = nullptr;
            int32_t* column = nullptr;
            if (!counters(k, row, column))
                continue;
            int32_t& tag = Tags[static_cast<size_t>(k)];
            // A switch needs a lead of at least 2. Counts of 4 and 1 become 3 and 2, and the sum
            // of squares falls from 17 to 13; at 3 and 2 the tag stays. Switching at a lead of 1
            // would merely swap the two counts, and the passes might never end.
            if (tag == Action::ACTION_TAG_ROW && *row - 1 > *column) {
                tag = Action::ACTION_TAG_COL;
                --*row;
                ++*column;
                changed = true;
            } else if (tag == Action::ACTION_TAG_COL && *column - 1 > *row) {
                tag = Action::ACTION_TAG_ROW;
                --*column;
                ++*row;
                changed = true;
            }
        }
    }
}

// Fires the melded bonus from the omni's own cell: two opposite arrows for a line, an explosion
// for a bomb. The other types leave without an effect.
void AltOmniChip::fireFusedBonus(Field& field, int32_t tag) {
    if (!fusedCell_)
        return;
    EngineCell* cell = currentCell;
    if (type_ == TYPE_PUT_LINE) {
        const bool horizontal = dir_ == &Direction::Horizontal;
        for (const Side* side :
             {horizontal ? &Side::Left : &Side::Top, horizontal ? &Side::Right : &Side::Bottom}) {
            ArrowTrigger* arrow =
                ArrowTrigger::Make(cell, colorMask_, *side, ArrowTrigger::Alt, tag, false, 0);
            field.listener().onChipSpawnsArrow(this, cell, arrow);
            field.addTrigger(arrow);
        }
    } else if (type_ == TYPE_PUT_BOMB) {
        BombTriggerSpawner::Run(field, cell, this, EventExplosion::KIND_ALT_OMNI_FUSED_BOMB,
                                field.constants().AltOmniFireDelay, colorMask_, getHitFlags(field),
                                field.constants().AltBomb.get(), tag, HitSource::ID_ALT_BOMB);
    }
}

// The nuke

void AltOmniChip::explodeNuke(Field& field) {
    const EngineConstants& constants = field.constants();
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(this, &ChipEvent::AltOmniOmniWindup);
    const int32_t windup = constants.AltOmniOmniWindupTime;
    field.queueChipEventAfterFall(this, WindupEndID, windup);
    field.queueChipEventAfterFall(this, NukeSelfDestroyID,
                                  windup + constants.OmniOmniSelfExplosionDelay);
    field.lockHitChains(windup + constants.OmniOmniPropagationTime);
    const int32_t nukeLock =
        windup + constants.OmniOmniPropagationTime + constants.OmniOmniUnlockDelay;
    field.lockUltimate(nukeLock + constants.OmniOmniUltimateUnlockDelay);
    for (EngineCell* cell : field.activeCells)
        field.lockCell(*cell, nukeLock);
    listener.onChipTriggersEventEnd();
}

void AltOmniChip::fireNuke(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(this, &ChipEvent::AltOmniOmniExplosion);
    EngineCell* cell = currentCell;
    // The pattern is chosen by the positions of both omnis; without a partner's cell the own cell
    // stands for both.
    const EngineCell* partner = fusedCell_ ? fusedCell_ : cell;
    const ExplosionPattern& pattern = field.constants().AltOmniOmni->select(
        cell->row, cell->column, partner->row, partner->column);
    const int32_t flags =
        field.getHitFlags(cell) | field.getHitFlags(fusedCell_) | HitSource::FLAG_NUCLEAR;
    BombTrigger* explosion =
        BombTrigger::Make(cell, 0, &pattern, field.makeNextTag(), flags, HitSource::ID_NUKE);
    listener.onChipSpawnsExplosion(this, cell, explosion);
    field.addTrigger(explosion);
    listener.onChipTriggersEventEnd();
}

// Runs as an event of its own, OmniOmniSelfExplosionDelay after the one that fires the nuke, so
// fireNuke still finds the chip on its cell.
void AltOmniChip::selfDestroy(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(this, &ChipEvent::AltOmniOmniSelfDestroy);
    destroy(field, field.constants().OmniOmniDecayTime, &ChipDestroyReason::Omni);
    listener.onChipTriggersEventEnd();
}

}  // namespace match3

/*
 * Runs a queue of pre-level boosts as a small state machine and carries out their effects on the
 * board. Each call of process takes one step and reports it to the engine's listener; a boost step
 * goes through apply, which either sets a flag or has applyChipBoost pick a chip by score and swap
 * in what makeBonus builds. The queue, state, delay, hold and flag are what save writes and read
 * restores, so a run can resume between steps.
 */
#include "match3/engine/prelevel/PrelevelBoosterManager.h"

#include <optional>
#include <string>
#include <string_view>

#include "match3/engine/ColorSet.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/prelevel/PrelevelBoost.h"
#include "match3/level/Direction.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

constexpr int32_t ScoreFishy = 10;
constexpr int32_t ScoreOrdinary = 20;

}  // namespace

std::vector<EngineCell*> PrelevelBoosterManager::Candidates;

void PrelevelBoosterManager::add(const PrelevelBoost* boost) {
    activeBoosters_.push_back(boost);
}

bool PrelevelBoosterManager::canUseNow() const {
    return !onHold_ && delay <= engine_.turn();
}

// With two boosts queued, five calls return true: begin, start report, first boost, second boost,
// finish report. The sixth finds the state inactive and the queue empty and returns false.
bool PrelevelBoosterManager::process() {
    IMatch3EngineListener& listener = engine_.listener();
    switch (state_) {
        case STATE_INACTIVE:
            // The only place that checks hold and delay; later states skip it, which is why a
            // begun run can't be stopped by them.
            if (activeBoosters_.empty() || !canUseNow())
                return false;
            state_ = STATE_BEGIN;
            return true;
        case STATE_BEGIN:
            state_ = STATE_PROCESSING;
            listener.onPrelevelBoostersStart();
            return true;
        default:
            break;
    }
    if (activeBoosters_.empty()) {
        listener.onPrelevelBoostersFinish();
        state_ = STATE_INACTIVE;
        return true;
    }
    const PrelevelBoost* boost = activeBoosters_.front();
    // Removed before the reports and the effect, so code that looks at the queue during them sees
    // only the boosts still to come.
    activeBoosters_.pop_front();
    listener.onPrelevelBoosterActivateBegin(boost);
    apply(*boost);
    listener.onPrelevelBoosterActivateEnd(boost);
    return true;
}

void PrelevelBoosterManager::apply(const PrelevelBoost& boost) {
    if (&boost == &PrelevelBoost::DoubleFly)
        doubledFlies = true;
    else
        applyChipBoost(boost);
}

// The null test must stay first, since the later ones use the chip. Chips of the super colour
// score 0 like chips that are not plain.
int32_t PrelevelBoosterManager::score(EngineCell& cell) const {
    Chip* chip = cell.currentChip;
    if (!chip || !dynamic_cast<NormalChip*>(chip) || chip->getKind() != &ChipKind::Regular ||
        chip->getColor() == engine_.colors().getSuperColor() || !cell.canSwap(engine_.field()))
        return 0;
    return Chip::IsFishy(chip) ? ScoreFishy : ScoreOrdinary;
}

void PrelevelBoosterManager::applyChipBoost(const PrelevelBoost& boost) {
    Field& field = engine_.field();
    Candidates.clear();
    // Starting at 1 keeps cells that score 0 out of the list. Scores 0, 10, 20, 10, 20 first keep
    // the 10, drop it for the first 20, pass over the second 10 and add the last 20, leaving two
    // cells to draw from. A fishy chip is thus chosen only when no ordinary one qualifies.
    int32_t best = 1;
    for (EngineCell* cell : field.activeCells) {
        const int32_t value = score(*cell);
        if (value > best) {
            Candidates.clear();
            best = value;
        }
        if (value == best)
            Candidates.push_back(cell);
    }
    if (Candidates.empty())
        return;
    // Drawn before makeBonus, which may draw again for a line's direction; swapping the two would
    // change the outcome of the same random sequence.
    const int32_t pick = engine_.rng().nextInt(static_cast<int32_t>(Candidates.size()));
    Chip* old = Candidates[static_cast<size_t>(pick)]->currentChip;
    Candidates.clear();
    Chip* made = makeBonus(boost);
    const bool colored = dynamic_cast<ColorChip*>(made) != nullptr;
    // Colour and fish are carried over before the conversion and replacement calls, so those
    // already receive the finished chip. A bonus that is not a ColorChip loses the old colour.
    if (auto* chip = dynamic_cast<ColorChip*>(made))
        chip->withColor(old->getColor());
    if (auto* chip = dynamic_cast<MundaneChip*>(made); chip && Chip::IsFishy(old))
        chip->makeFishy();
    old->onConverted(field, made);
    field.replaceChip(old, made, colored);
    engine_.listener().onPrelevelBoosterChangesChip(&boost, old, made);
    // Comes last because the colour, the fish test, the replacement and the listener's report all
    // still use the old chip.
    old->dispose();
}

Chip* PrelevelBoosterManager::makeBonus(const PrelevelBoost& boost) {
    Field& field = engine_.field();
    const bool alternate = engine_.getBonusMode() == BonusMode::Alternate;
    if (&boost == &PrelevelBoost::AddBomb) {
        if (alternate)
            return AltBombChip::Make(field);
        return BombChip::Make(field);
    }
    if (&boost == &PrelevelBoost::AddLine) {
        // Drawn ahead of the mode test, so both bonus modes take one random number for a line.
        const Direction& direction =
            engine_.rng().nextInt(2) == 0 ? Direction::Horizontal : Direction::Vertical;
        if (alternate)
            return AltLineChip::Make(field, direction);
        return LineChip::Make(field, direction);
    }
    // The alternate omni stands for both the omni and the tint.
    if (alternate)
        return AltOmniChip::Make(field);
    if (&boost == &PrelevelBoost::AddOmni)
        return OmniChip::Make(field);
    // Reached only by AddTint, as apply keeps DoubleFly away from here.
    return TintChip::Make(field);
}

// Also clears doubledFlies, which the finish step of a run leaves set.
void PrelevelBoosterManager::reset() {
    doubledFlies = false;
    activeBoosters_.clear();
    state_ = STATE_INACTIVE;
    delay = 0;
    onHold_ = false;
}

void PrelevelBoosterManager::save(kestrel::IStore& store) const {
    store.storeInt("state", state_);
    store.storeInt("delay", delay);
    if (onHold_)
        store.storeBoolean("hold", true);
    if (doubledFlies)
        store.storeBoolean("doubled_flies", true);
    if (!activeBoosters_.empty()) {
        store.storeListBegin("active_boosters");
        for (const PrelevelBoost* boost : activeBoosters_) {
            store.storeListElementBegin();
            store.storeText("id", boost->id());
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
}

void PrelevelBoosterManager::read(kestrel::IRead& read) {
    const int32_t state = read.readInt("state", STATE_INACTIVE);
    // Checked before any member is assigned, so a rejected state leaves the manager as it was.
    if (state < STATE_INACTIVE || state > STATE_PROCESSING)
        throw EngineExternalError(
            "invalid_prelevel_state",
            "Pre-level boost state " + std::to_string(state) + " is not 0, 1 or 2");
    state_ = state;
    delay = read.readInt("delay", 0);
    onHold_ = read.readBoolean("hold", false);
    doubledFlies = read.readBoolean("doubled_flies", false);
    // Replaces the queue instead of adding to it; boosts keep their saved order, and repeated ids
    // stay repeated.
    activeBoosters_.clear();
    if (read.beginReadList("active_boosters")) {
        while (read.beginReadListElement()) {
            const std::optional<std::string> id = read.readString("id", std::nullopt);
            if (id)
                if (const PrelevelBoost* boost = PrelevelBoost::Find(*id))
                    activeBoosters_.push_back(boost);
            read.endReadListElement();
        }
        read.endReadList();
    }
}

}  // namespace match3

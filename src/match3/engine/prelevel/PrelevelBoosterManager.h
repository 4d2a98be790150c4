#pragma once
// The pre-level boosts a play brought along, played one step at a time at the end of a
// settled turn once the engine's turn has reached `delay` and no level script holds them: a
// first step only marks the run begun, the next opens the boost bracket, each further step
// plays one boost, and the step that finds none left closes the bracket. Once begun, a run
// goes on to its end even when the boosts are put on hold meanwhile.

#include <cstdint>
#include <deque>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Chip;
class EngineCell;
class Match3Engine;
class PrelevelBoost;

class PrelevelBoosterManager {
public:
    static constexpr int32_t STATE_INACTIVE = 0;
    static constexpr int32_t STATE_BEGIN = 1;
    static constexpr int32_t STATE_PROCESSING = 2;

    explicit PrelevelBoosterManager(Match3Engine& engine) : engine_(engine) {}
    PrelevelBoosterManager(const PrelevelBoosterManager&) = delete;
    PrelevelBoosterManager& operator=(const PrelevelBoosterManager&) = delete;

    void add(const PrelevelBoost* boost);
    void setOnHold(bool value) { onHold_ = value; }
    bool isOnHold() const { return onHold_; }
    // Not on hold, and the engine's turn has reached the delay.
    bool canUseNow() const;
    // Boosts remain and could be used now; the player may not move mid-cascade meanwhile.
    bool isActivelyPending() const { return !activeBoosters_.empty() && canUseNow(); }
    // One step of the run; false when there was nothing to do.
    bool process();
    void reset();

    // "state", "delay", then "hold", "doubled_flies" and "active_boosters" only when set.
    void save(kestrel::IStore& store) const;
    // Absent keys read as 0 or false; boost ids that are not known are skipped. A state
    // outside 0 to 2 raises EngineExternalError "invalid_prelevel_state".
    void read(kestrel::IRead& read);

    int32_t state() const { return state_; }
    const std::deque<const PrelevelBoost*>& activeBoosters() const { return activeBoosters_; }

    // The engine turn from which the boosts may be played.
    int32_t delay = 0;
    // Set once the double-fly boost has been played: every missile then launches twice.
    bool doubledFlies = false;

private:
    // What a boost does to the board.
    void apply(const PrelevelBoost& boost);
    // Turns the best plain chip on the board into the boost's bonus chip; nothing when no
    // chip qualifies.
    void applyChipBoost(const PrelevelBoost& boost);
    // 20 for an ordinary plain chip on a cell that can swap, 10 for a fishy one, else 0.
    int32_t score(EngineCell& cell) const;
    // The boost's bonus chip in the engine's bonus mode, without colour or fish.
    Chip* makeBonus(const PrelevelBoost& boost);

    // The candidate cells of one chip boost, kept between calls for its capacity.
    static std::vector<EngineCell*> Candidates;

    Match3Engine& engine_;
    std::deque<const PrelevelBoost*> activeBoosters_;
    int32_t state_ = STATE_INACTIVE;
    bool onHold_ = false;
};

}  // namespace match3

#pragma once
// The goal provider of the hint scheduler: the goal pieces still on the board (diamonds,
// fishy chips and golden tiles that count for the level's goals) pulse in a wave from the
// top-left corner, one group number per diagonal. A piece under a cover that keeps actions
// out runs the covered variant of its effect. The hint lasts at least GoalHintMinShowTime and
// as long as a pulse still runs.

#include <cstdint>
#include <vector>

#include "fx/FXHold.h"
#include "match3/game/field/hint/HintProvider.h"

namespace kestrel {
class FXWrap;
}

namespace match3 {

class GoalElement;

class GoalHinter final : public HintProvider {
public:
    explicit GoalHinter(Hinter& owner) : HintProvider(owner) {}
    ~GoalHinter() override;
    GoalHinter(const GoalHinter&) = delete;
    GoalHinter& operator=(const GoalHinter&) = delete;

    // Collects the counting goal pieces of the active cells, in display order. The scheduler
    // always discards before it initialises again.
    void initialize() override;
    bool hasHint() const override { return !elements_.empty(); }
    double getFirstDelay() const override;
    double getPostDelay() const override;
    void start(bool first) override;
    bool update(double dt) override;
    // The running pulses play to their end; the pieces go back to the pool.
    void discard() override;
    // Finishes the running pulses at once, then discards.
    void reset() override;

    const std::vector<GoalElement*>& elements() const { return elements_; }
    // The pulses still running.
    size_t runningPulses() const;

private:
    // Lets go of the pulses (their handles); they play on by themselves.
    void forgetPulses();
    // Drops the pulses that have ended.
    void pruneEnded();

    double delay_ = 0;
    std::vector<GoalElement*> elements_;
    // The pulses, held by handles: the piece's object keeps the wrap's completion for its own
    // bookkeeping, so the provider tells a running pulse by the wrap's generation instead.
    std::vector<kestrel::FXHold<kestrel::FXWrap>> hintFXes_;
};

}  // namespace match3

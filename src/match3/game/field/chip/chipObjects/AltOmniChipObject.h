#pragma once
// The chip object of the alternate bonus set's omni chip: its view draws the running idle
// particles ("AltOmni_idle" of the field resources), and every few seconds it shows a charge
// ("AltOmniCharge" on its view and container). After a charge the next one waits ChargeDelay
// seconds; an idle nudge shows it once the pause is over and then asks the presenter to wait
// ChargeNudgeDelay more, and a forced charge (a new omni spawned by a bonus) runs at once and
// restarts the pause. Pooled: dispose of an object already disposed raises "double dispose".

#include "match3/game/field/chip/ChipObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Chip;
class GameField;
struct ChipLook;

class AltOmniChipObject final : public ChipObject {
public:
    static constexpr double ChargeDelay = 3;
    static constexpr double ChargeNudgeDelay = 2.5;
    static constexpr const char* ChargeEffect = "AltOmniCharge";

    // The field gives the idle template; without one the view draws nothing.
    static AltOmniChipObject* Make(GameField* field, const Chip& chip);
    static AltOmniChipObject* Make(GameField* field, const ChipLook& look);

    void update(double dt) override;
    // Shows the charge and answers ChargeNudgeDelay once the pause is over; otherwise NaN.
    double nudge() override;
    // Runs the charge when the pause is over or when forced, and restarts the pause.
    void showCharge(bool force);
    void dispose() override;
    std::string className() const override { return "match3::AltOmniChipObject"; }

    // Seconds until the next charge may run; 0 when made, counting on below 0.
    double nextChargeDelay = 0;

private:
    friend class kestrel::FreeList<AltOmniChipObject>;
    AltOmniChipObject() = default;
    ~AltOmniChipObject() override = default;

    bool disposed_ = true;
};

}  // namespace match3

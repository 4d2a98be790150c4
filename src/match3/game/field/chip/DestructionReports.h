#pragma once
// The reports of the end and the transformation of chips: the death effect a destroyed chip
// gets by the innermost cause and its kind, recolouring and morphs (the old object leaves, a
// new one made by the chip factory stays), the instant decay into a bonus, supercharged chips
// and the chip a magic box's shot replaces. Each raises for a report without its chip (or
// colour). Owns the flag of a recolouring shown through the morph path.

#include <cstdint>

namespace match3 {

class ActivationEvent;
class Chip;
class ChipDestroyReason;
class ChipObject;
class EngineColor;
class GameField;

class DestructionReports {
public:
    // The field's mapping of pieces to objects, its causes, chip factory and quest events.
    explicit DestructionReports(GameField& field) : f_(field) {}
    DestructionReports(const DestructionReports&) = delete;
    DestructionReports& operator=(const DestructionReports&) = delete;

    // The chip's death effect by the innermost cause and the chip's kind, and its
    // "chip_destroy" quest event.
    void chipDestroyed(Chip* chip, const ChipDestroyReason* reason);
    // The chip shown in a new colour through the morph path; the engine chip keeps its own.
    void chipRecolored(Chip* chip, const EngineColor* color, bool raiseEvent);
    // The old chip's object leaves and the new chip's object (made by the factory, or `made`
    // when given) stays, with the cause's effects. Nothing for an old chip without an object.
    void chipMorphs(Chip* oldChip, Chip* newChip, ChipObject* made = nullptr);
    void chipInstantlyDecaysForBonus(Chip* chip);
    // A supercharged chip shows the lightnings of its omni (or alternate omni) through its
    // activation; any other reason is shown as the chip's activation report.
    void chipSupercharged(Chip* chip, const ActivationEvent* reason);
    void chipSuperchargeHitBegin(Chip* chip);
    // A magic box's shot replaced the chip: its object (if any) leaves as eaten by the box,
    // inside the MAGIC_BOX cause, and is unmapped.
    void magicBoxReplacesChip(Chip& oldChip);

    // True only while a recolouring is shown through the morph path.
    bool morphRecoloring = false;
    static constexpr double VolcanoDestroyDelay = 0.8;

    // The decayed chip goes back to the engine's pool, and a chip made next may have its
    // address: its mapping must go now, or that chip would take this one's object.
    void chipDecays(Chip* chip);
    void applyHitBegins(Chip* chip);
    void applyHitEnds(Chip* chip);

private:
    void attachLightnings(ChipObject& object);
    void attachAltLightnings(ChipObject& object);

    GameField& f_;
};

}  // namespace match3

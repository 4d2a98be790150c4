#pragma once
// The reports of bonus chips at work: the chip-event table (bomb, mine and line explosions,
// with the alternate set's visuals, the nukes by chip, which the field's reset ends), super-chip
// bursts, singularity links and the double blast of a fused pair, activations, procs, the
// bubbles that raise a liquid and the missiles. A looked-up object that is missing (a piece
// outside the loaded area, a missile or singularity never announced) skips the steps that need
// it; quest events, blasts and causes still follow. Owns the nukes, the alternate set's
// visuals and the record of applied blasts.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "match3/game/field/effect/AltBonusEffect.h"

namespace kestrel {
class DisplayTemplate;
}  // namespace kestrel

namespace match3 {

class ActivationEvent;
class BlastPattern;
class Chip;
class ChipEvent;
class ChipObject;
class Color;
class EffectObject;
class EngineCell;
class EngineColor;
class FieldObject;
class GameField;
class MissileTrigger;
class NukeEffect;
class SingularityActionInstance;
class SingularityTrigger;

class ExplosionReports {
public:
    // The field's mapping of pieces to objects, its effects, sounds, tunables, the engine's
    // colours and quest events.
    explicit ExplosionReports(GameField& field) : altBonusEffect(field), f_(field) {}
    ExplosionReports(const ExplosionReports&) = delete;
    ExplosionReports& operator=(const ExplosionReports&) = delete;

    void chipEventReaction(Chip* chip, const ChipEvent* event);
    void superchipBurst(EngineCell* cell, const char* effect);
    void superchipBombExplodes(EngineCell* cell);
    void superchipOmniSpawnsExplosion(EngineCell* cell);
    void spawnSingularity(FieldObject* source, SingularityTrigger& singularity, bool tint,
                          const Color* color);
    void singularityActs(SingularityTrigger* singularity, SingularityActionInstance* action,
                         Chip* chip);
    void singularityDecays(SingularityTrigger* singularity);
    void chipActivated(Chip* chip, const ActivationEvent* reason);
    void chipProcs(Chip* chip);
    void bubbleIncreasesLiquid(Chip* chip);

    // A created missile rises from its launching chip's object (the source cell's object when
    // the chip has none; none without either), runs "MissileStart" or "AltMissileStart" and
    // shows the launch effect on the chip in its colour; a launching mine turns into a plain
    // chip (its object shows a plain chip of its colour, elevated, while an object made from a
    // look shows the mine leaving with "MineBecomesRegular"); each launch (again at every
    // re-aim) binds its target; at the hit it keeps the cell, runs its hit effects and loses
    // its engine reference and mapping.
    void missileCreated(MissileTrigger* trigger);
    void missileLaunched(MissileTrigger* trigger);
    void missileHitBegins(MissileTrigger* trigger, EngineCell* cell);

    // The nuke an omni-omni or tint-omni windup of the chip started and its self-destroy has
    // not ended yet; null for none.
    NukeEffect* nukeOf(const Chip& chip) const;
    size_t nukeCount() const { return nukes_.size(); }
    // Their chips' keys may come back as new chips: the nukes go with every other object.
    void reset() { nukes_.clear(); }

    // Applies the pattern at the cell; a pattern the configuration lacks pushes nothing. Also
    // for the alternate bonus set's visuals.
    void applyBlast(const std::shared_ptr<const BlastPattern>& pattern, const EngineCell* cell);
    // The blasts applied while recording is on, each as the tunables' pattern slot (the
    // address of its member of GameConstants, so that a pattern the configuration lacks still
    // shows which one was asked for) and the origin cell.
    struct AppliedBlast {
        const std::shared_ptr<const BlastPattern>* pattern;
        int32_t row;
        int32_t column;
    };
    void recordBlasts(bool on) { recordingBlasts_ = on; }
    std::vector<AppliedBlast> takeBlasts() { return std::exchange(appliedBlasts_, {}); }

    // The visuals of the alternate bonus set's explosions.
    AltBonusEffect altBonusEffect;

    void superchipTintSpawnsSingularity(EngineCell* cell, SingularityTrigger* singularity);
    void superchipLineExplodes();
    void chipSpawnsSingularity(Chip* chip, EngineCell* cell, SingularityTrigger* singularity);
    void explosionHitsCell(EngineCell* cell);

private:
    void bombExplosion(Chip& chip);
    void mineExplosion(Chip& chip);
    void lineExplosion(Chip& chip);
    void fireLineEffect(const std::shared_ptr<const kestrel::DisplayTemplate>& effectTemplate,
                        Chip& line, bool vertical, bool reverse, bool twoColors);
    void startNuke(Chip& chip, ChipObject& object, const Color& color, const char* type);
    // The double blast of a fused pair: vertical when the rows differ, at the lower or the
    // right cell.
    void applyDoubleBlast(const std::shared_ptr<const BlastPattern>& vertical,
                          const std::shared_ptr<const BlastPattern>& horizontal,
                          const EngineCell& fused, const EngineCell& cell);
    void mineBecomesRegular(ChipObject& mine, const Chip& chip);
    // The "use_bonus" quest event of the chip.
    void useBonus(const Chip& chip);
    static const Color* VisualColor(const EngineColor* color);
    static void Paint(EffectObject& effect, const EngineColor* color);
    static void PaintAB(EffectObject& effect, const EngineColor* a, const EngineColor* b);

    GameField& f_;
    std::vector<std::pair<const Chip*, NukeEffect*>> nukes_;
    bool recordingBlasts_ = false;
    std::vector<AppliedBlast> appliedBlasts_;
};

}  // namespace match3
